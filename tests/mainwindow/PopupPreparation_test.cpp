/*
 * Checks what opening a pop-up menu does to its tools and entries, depending on the element that
 * is current in the memo window. A Scene describes that element and its editors through fakes;
 * apply() hands it to the main window, prepare() runs the window's pop-up handler, and the tests
 * then read tools and entries back from the dock. Most states are listed in a table that one
 * parameterised test walks through. The tests after it cover what a table cannot show, such as
 * suggestions, shortcuts, a menu that closes itself and pop-ups that must stay untouched.
 */
#include "FakeMemoWindow.h"
#include "MainWindowFixture.h"

#include <mainwindow/PopupPreparation.h>

#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/commandbars/CommandTool.h>
#include <tree/NodeColours.h>

#include <support/MsgBoxAnswers.h>

#include <QCoreApplication>
#include <QMenu>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;

namespace {

// A thesaurus with a fixed answer that records the words it was asked.
struct FakeThesaurus
{
    // The answer to every look-up, whatever the word is.
    QStringList synonyms;
    // Grows over all look-ups of a test, in order, until the test clears it.
    QStringList asked;

    // Each call of the factory makes a new source, but all of them write into this one object, so
    // the words are kept when a source is destroyed. The object has to outlive the factory and its
    // sources.
    SynonymSourceFactory factory()
    {
        struct Source final : SynonymSource
        {
            FakeThesaurus &owner;
            explicit Source(FakeThesaurus &o)
                : owner(o)
            {}
            QStringList SuchSyn(const QString &word) override
            {
                owner.asked << word;
                return owner.synonyms;
            }
        };
        return [this] {
            return std::make_unique<Source>(*this);
        };
    }
};

// The current element and its editors, as one case sets them up.
struct Scene
{
    // The memo window points to the three editor states below once the fixture's SetUp has
    // connected them, so a case can change their fields at any time without connecting them again.
    FakeMemoWindow memo;
    FakeTextState text;
    FakeCodeState code;
    FakeGridState grid;
    bool open = true; // a memo database is open
    // Reaches the main window as the checked state of the DokLock tool.
    bool locked = false;
    // The answer that the password service gives for the memo window.
    bool noPassword = true;
    bool sortUpEnabled = false; // the grid's selection enabled sorting
};

// Extends the main window fixture by a scene, a thesaurus and recorded template calls. A test
// changes the scene and calls prepare() for a pop-up; it needs apply() in between only for the
// fields that apply() copies.
class PopupPreparing : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // The main window has to be loaded before the scene is applied, because apply() reaches
        // for its tools.
        load();
        // All three editors are connected whatever the element's type is, so it is up to the
        // preparation to read the right one.
        scene.memo.text = &scene.text;
        scene.memo.code = &scene.code;
        scene.memo.grid = &scene.grid;
        apply();
    }

    // Makes the window see the scene: the memo window (or none), the lock and the services.
    void apply()
    {
        // Emptying the list first keeps a second call from adding the memo window twice. The
        // fields open, locked and sortUpEnabled are copied to the window here, so a change to them
        // counts only after another call. The memo and its editors are read through pointers, and
        // the password and clipboard answers through lambdas, so those take effect at once.
        memoWindows.windows.clear();
        memoWindows.currentWindow = nullptr;
        if (scene.open) {
            memoWindows.windows << &scene.memo;
            memoWindows.currentWindow = &scene.memo;
        }
        window->setMemoWindowAccess(memoWindows.access());
        tool(u"DokLock"_s)->setChecked(scene.locked ? 1 : 0);
        tool(u"TSortUp"_s)->setEnabled(scene.sortUpEnabled);
        PopupServices services;
        // Captures the fixture, so the value is read when a pop-up opens and not when the service
        // is set.
        services.hasNoDatabasePassword = [this](IMemoWindow &) {
            return scene.noPassword;
        };
        services.openThesaurus = thesaurus.factory();
        services.clipboardHasText = [this] {
            return clipboardHasText;
        };
        // Records the pop-up's key and which kind of template menu was asked for, such as "SubVLO2
        // group", and builds no entries.
        services.templateMenu = [this](platform::CommandTool &popup, bool newMemoMenu) {
            templateCalls << popup.key() + (newMemoMenu ? u" new"_s : u" group"_s);
        };
        window->setPopupServices(std::move(services));
    }

    // Calls the handler directly, so no menu appears on the screen.
    void prepare(const QString &key) { window->Dock_PopupOpening(tool(key)); }
    // Gives null for a key that the dock does not have; one test relies on this to see that a tool
    // was removed.
    platform::CommandTool *tool(const QString &key) const { return window->Dock->tool(key); }
    // An entry belongs to one pop-up, while its tool is shared by all pop-ups that contain it.
    // Hiding the entry therefore leaves the tool visible elsewhere.
    platform::CommandEntry *item(const QString &popup, const QString &key) const
    {
        return tool(popup)->item(key);
    }
    // Keeps the order of the pop-up and includes hidden entries.
    QStringList itemKeys(const QString &popup) const
    {
        QStringList keys;
        for (const platform::CommandEntry *entry : tool(popup)->items())
            keys << entry->key();
        return keys;
    }

    Scene scene;
    FakeMemoWindows memoWindows;
    FakeThesaurus thesaurus;
    bool clipboardHasText = true;
    QStringList templateCalls;
};

// Every pop-up that the preparation knows.
const QStringList PreparedPopups{u"Research"_s,       u"Synonyms"_s,    u"hisBack"_s,
                                 u"hisForw"_s,        u"mnuDatei"_s,    u"mnuBearbeiten"_s,
                                 u"mnuInsert"_s,      u"mnuAnsicht"_s,  u"mnuFormat"_s,
                                 u"mnuExtras"_s,      u"mnuTabelle"_s,  u"Table"_s,
                                 u"RowFormat"_s,      u"ColFormat"_s,   u"SubExport"_s,
                                 u"SubRowOrColDel"_s, u"DeleteSplit"_s, u"SubAttach"_s,
                                 u"SubArchiv"_s,      u"SubLink"_s,     u"Insert"_s,
                                 u"NodeTag"_s,        u"NodeColor"_s,   u"SendMemoAsMailMSG"_s,
                                 u"ktxGridPopup"_s};

// ToolShown and ItemShown differ: the first reads the tool itself, the second the entry within the
// one pop-up. The same holds for Caption and ItemCaption.
enum class What { ToolShown, ItemShown, Enabled, Checked, Caption, ItemCaption };

// One state that a pop-up leaves: the item key of the pop-up, or the tool's own state.
struct Expect
{
    // The pop-up that is prepared right before the state is read.
    const char16_t *popup;
    // Names the tool and also the entry, since an entry is found by the key of its tool.
    const char16_t *key;
    What what;
    // Has to be of the type that stateOf returns for "what": a bool for shown and enabled, a
    // number for checked, a string for captions.
    QVariant value;
};

// One row of the table: a change to a fresh scene and the states expected after it. States that
// are not listed are not checked, so a row names just what is telling for its element.
struct StateCase
{
    // Becomes the last part of the test's name, so it may hold only letters and digits and must be
    // unique.
    const char *name;
    // Changes the default scene; what it leaves alone keeps the values of the fakes and of Scene.
    std::function<void(Scene &)> setUp;
    QList<Expect> expected;
};

// Shared by the rows that vary one thing about a text memo.
void textMemo(Scene &s)
{
    s.memo.type = 10;
}

// The type numbers go with the row names: 1 for the root, 2 a folder, 10 text, 15 calculation, 18
// PDF and 21 code. Rows next to each other often differ in one respect, so that a failure points
// to the condition behind it.
const StateCase StateCases[] = {
        {"NoDatabaseOpen",
         [](Scene &s) { s.open = false; },
         {{u"mnuDatei", u"PrintSetting", What::ToolShown, false},
          {u"mnuDatei", u"SubExport", What::ToolShown, false},
          {u"mnuDatei", u"PrintPreview", What::ToolShown, false},
          {u"mnuDatei", u"SubImport", What::ToolShown, true},
          {u"mnuBearbeiten", u"Undo", What::ItemShown, false},
          {u"mnuBearbeiten", u"Cut", What::ItemShown, false},
          {u"mnuBearbeiten", u"Delete", What::ItemShown, false},
          {u"mnuBearbeiten", u"Rename", What::ItemShown, true},
          {u"mnuAnsicht", u"SubNodeSort", What::Enabled, true},
          {u"SubExport", u"ExportAssist", What::Enabled, true},
          {u"mnuExtras", u"PasswortSet", What::ToolShown, false},
          {u"mnuExtras", u"PasswortDel", What::ToolShown, false},
          {u"SubRowOrColDel", u"RowsDel", What::ToolShown, false},
          {u"mnuFormat", u"Chars", What::Enabled, false},
          {u"mnuTabelle", u"TableIns", What::Enabled, false}}},
        {"LockedTextMemo",
         [](Scene &s) {
             // Text is selected on purpose: without the lock, Cut and Copy would have something to
             // work on, so it is the lock that hides them.
             textMemo(s);
             s.locked = true;
             s.text.selected = u"Wort"_s;
         },
         {{u"mnuBearbeiten", u"Undo", What::ItemShown, false},
          {u"mnuBearbeiten", u"Redo", What::ItemShown, false},
          {u"mnuBearbeiten", u"TextReplace", What::ItemShown, false},
          {u"mnuBearbeiten", u"Cut", What::ItemShown, false},
          {u"mnuBearbeiten", u"Copy", What::ItemShown, false},
          {u"mnuBearbeiten", u"Insert", What::ItemShown, false},
          {u"mnuBearbeiten", u"SelectAll", What::ToolShown, false},
          {u"mnuBearbeiten", u"SelectNone", What::ToolShown, false},
          {u"mnuAnsicht", u"HeadFoot", What::ItemShown, false},
          {u"mnuDatei", u"SubExport", What::ToolShown, false},
          {u"mnuDatei", u"PrintSetting", What::ToolShown, true},
          {u"mnuDatei", u"PrintSetting", What::Enabled, false}}},
        {"PdfMemo",
         [](Scene &s) { s.memo.type = 18; },
         {{u"mnuBearbeiten", u"Undo", What::ItemShown, false},
          {u"mnuBearbeiten", u"Redo", What::ItemShown, false},
          {u"mnuBearbeiten", u"TextReplace", What::ItemShown, false},
          {u"mnuBearbeiten", u"Cut", What::ItemShown, true},
          {u"mnuDatei", u"PrintSetting", What::ToolShown, false},
          {u"mnuDatei", u"PrintPreview", What::ToolShown, false},
          {u"SubExport", u"ExportPDF", What::ToolShown, true},
          {u"SubExport", u"ExportImg", What::ToolShown, true},
          {u"SubExport", u"ExportMemo", What::ToolShown, true},
          {u"SubExport", u"ExportWord", What::ToolShown, false},
          {u"SubExport", u"ExportRTF", What::ToolShown, false},
          {u"SubExport", u"ExportWeb", What::ToolShown, false},
          {u"SubLink", u"LinkURL", What::ItemShown, false},
          {u"SubLink", u"LinkDelete", What::ItemShown, false},
          {u"SubLink", u"SetBookmarkKtx", What::ItemShown, true},
          {u"SendMemoAsMailMSG", u"SendMemoAsMailPDF", What::ToolShown, true},
          {u"SendMemoAsMailMSG", u"SendMemoAsMailDOC", What::ToolShown, false}}},
        {"Root",
         [](Scene &s) {
             // The root has both its own type and the mark of the first node; it cannot be
             // deleted, moved or copied, but it can be renamed.
             s.memo.type = 1;
             s.memo.node.isFirstNode = true;
         },
         {{u"mnuBearbeiten", u"Delete", What::ItemShown, false},
          {u"mnuBearbeiten", u"NodeMove", What::ItemShown, false},
          {u"mnuBearbeiten", u"NodeCopy", What::ItemShown, false},
          {u"mnuBearbeiten", u"Rename", What::ItemShown, true},
          {u"mnuExtras", u"MerkeLastMemo", What::Checked, 1},
          {u"mnuExtras", u"Synonyms", What::ItemShown, false},
          {u"mnuExtras", u"QXPass", What::ToolShown, false},
          {u"SubExport", u"ExportAssist", What::Enabled, true}}},
        {"FolderThatIsNotTheStartElement",
         [](Scene &s) {
             // The two keys differ in their last digit only, so this folder is not the start
             // element and MerkeLastMemo stays unchecked.
             s.memo.type = 2;
             s.memo.startElement = u"{AAAAAAAA-0000-0000-0000-000000000001}"_s;
             s.memo.node.dataKey = u"{AAAAAAAA-0000-0000-0000-000000000002}"_s;
         },
         {{u"mnuExtras", u"MerkeLastMemo", What::Checked, 0},
          {u"mnuBearbeiten", u"Delete", What::ItemShown, true},
          {u"mnuBearbeiten", u"Expire", What::ItemShown, false},
          {u"mnuAnsicht", u"SubNodeSort", What::Enabled, true}}},
        {"CalculationMemoWithWholeColumnsSelected",
         [](Scene &s) {
             // A block row of -1 with a real column means whole columns: deleting rows is hidden
             // and the row format disabled, while the column commands stay.
             s.memo.type = 15;
             s.grid.blockRow = -1;
             s.grid.blockColumn = 2;
             s.grid.pageBreak = true;
         },
         {{u"mnuInsert", u"PageBreak", What::ItemCaption, u"Remove Page &Break"_s},
          {u"mnuInsert", u"RowsInsOben", What::ItemShown, true},
          {u"mnuInsert", u"CellTipAdd", What::ToolShown, true},
          {u"mnuInsert", u"CellTipEdit", What::ToolShown, false},
          {u"SubRowOrColDel", u"RowsDel", What::ToolShown, false},
          {u"SubRowOrColDel", u"ColsDel", What::ToolShown, true},
          {u"SubRowOrColDel", u"CellContentDel", What::ToolShown, true},
          {u"SubRowOrColDel", u"CellFullDel", What::ToolShown, true},
          {u"mnuFormat", u"RowFormat", What::Enabled, false},
          {u"mnuFormat", u"ColFormat", What::Enabled, true},
          {u"mnuBearbeiten", u"Undo", What::Caption, u"Undo"_s},
          {u"mnuBearbeiten", u"SubRowOrColDel", What::ItemShown, true},
          {u"mnuAnsicht", u"GridH", What::Checked, 1},
          {u"mnuAnsicht", u"GridV", What::Checked, 0},
          {u"SendMemoAsMailMSG", u"SendMemoAsMailXLS", What::ToolShown, true},
          {u"SendMemoAsMailMSG", u"SendMemoAsMailQXO", What::ToolShown, true},
          {u"SendMemoAsMailMSG", u"SendMemoAsMailPDF", What::ToolShown, false},
          {u"SendMemoAsMailMSG", u"SendMemoAsMailRTF", What::ToolShown, false},
          {u"SubExport", u"ExportExcel", What::ToolShown, true},
          {u"SubExport", u"ExportPDF", What::ToolShown, false}}},
        {"CalculationMemoWithTheWholeSheetSelected",
         [](Scene &s) {
             // With -1 for both row and column the whole sheet is selected, and of the delete
             // commands only the one for the format remains.
             s.memo.type = 15;
             s.grid.blockRow = -1;
             s.grid.blockColumn = -1;
             // Only rows are frozen, so RowFix offers to unfreeze while ColFix still offers to
             // freeze.
             s.grid.rowsFrozen = 2;
             // The blanks around the number do not count as an empty cell: searching and synonyms
             // are enabled.
             s.grid.activeText = u" 42 "_s;
             // A cell that has a comment offers to edit or delete it in place of adding one.
             s.grid.activeComment = u"geprüft"_s;
         },
         {{u"DeleteSplit", u"RowsDel", What::ToolShown, false},
          {u"DeleteSplit", u"ColsDel", What::ToolShown, false},
          {u"DeleteSplit", u"CellContentDel", What::ToolShown, false},
          {u"DeleteSplit", u"CellFullDel", What::ToolShown, false},
          {u"DeleteSplit", u"CellFormatDel", What::ToolShown, true},
          {u"RowFormat", u"RowFix", What::Caption, u"Unfreeze Panes"_s},
          {u"ColFormat", u"ColFix", What::Caption, u"Freeze Panes"_s},
          {u"mnuExtras", u"Synonyms", What::Enabled, true},
          {u"mnuExtras", u"Research", What::Enabled, true},
          {u"ktxGridPopup", u"CellTipAdd", What::ToolShown, false},
          {u"ktxGridPopup", u"CellTipEdit", What::ToolShown, true},
          {u"ktxGridPopup", u"CellTipDel", What::ToolShown, true},
          {u"ktxGridPopup", u"SubRowOrColDel", What::ToolShown, false},
          {u"ktxGridPopup", u"RowsInsOben", What::ToolShown, false},
          {u"ktxGridPopup", u"ColsInsLinks", What::ToolShown, false},
          {u"ktxGridPopup", u"GoogleSuche", What::Enabled, true},
          {u"ktxGridPopup", u"Synonyms", What::Enabled, true}}},
        {"CalculationMemoWithWholeColumnsSelectedOnAnEmptyCell",
         [](Scene &s) {
             // Like the whole columns above, but the active cell has no text, so the searches and
             // the synonyms are disabled.
             s.memo.type = 15;
             s.grid.blockRow = -1;
             s.grid.blockColumn = 3;
         },
         {{u"ktxGridPopup", u"SubRowOrColDel", What::ToolShown, true},
          {u"ktxGridPopup", u"RowsInsOben", What::ToolShown, false},
          {u"ktxGridPopup", u"ColsInsLinks", What::ToolShown, true},
          {u"ktxGridPopup", u"GoogleSuche", What::Enabled, false},
          {u"ktxGridPopup", u"WikiSuche", What::Enabled, false},
          {u"ktxGridPopup", u"WoertbSuche", What::Enabled, false},
          {u"ktxGridPopup", u"Synonyms", What::Enabled, false}}},
        {"CalculationMemoWithACellSelectedAndSortingOn",
         [](Scene &s) {
             // A real row and a real column mean a cell selection, where the row and the column
             // commands both show.
             s.memo.type = 15;
             s.grid.blockRow = 4;
             s.grid.blockColumn = 2;
             s.grid.activeText = u"Miete"_s;
             // Enables TSortUp through apply(); the context menu takes from it that the TSorts
             // entry is to show.
             s.sortUpEnabled = true;
         },
         {{u"ktxGridPopup", u"SubRowOrColDel", What::ToolShown, true},
          {u"ktxGridPopup", u"RowsInsOben", What::ToolShown, true},
          {u"ktxGridPopup", u"ColsInsLinks", What::ToolShown, true},
          {u"ktxGridPopup", u"TSorts", What::ToolShown, true},
          {u"ktxGridPopup", u"GoogleSuche", What::Enabled, true}}},
        {"TextMemoWithASelection",
         [](Scene &s) {
             // The undo step has a known number and gives "Undo: Input"; the redo step is left at
             // its default and reads "Redo: not possible". Because text is selected, SelectNone
             // shows in place of SelectAll, and the text can be converted to a table.
             textMemo(s);
             s.text.selected = u"Haus"_s;
             s.text.undoAction = 1;
         },
         {{u"mnuBearbeiten", u"Undo", What::Caption, u"Undo: Input"_s},
          {u"mnuBearbeiten", u"Redo", What::Caption, u"Redo: not possible"_s},
          {u"mnuBearbeiten", u"SelectNone", What::ToolShown, true},
          {u"mnuBearbeiten", u"SelectAll", What::ToolShown, false},
          {u"mnuInsert", u"PageBreak", What::ItemCaption, u"Page &Break"_s},
          {u"mnuInsert", u"InsertLine", What::ItemShown, true},
          {u"mnuInsert", u"CellTipAdd", What::ToolShown, false},
          {u"mnuExtras", u"Synonyms", What::Enabled, true},
          {u"mnuExtras", u"WordCount", What::ItemShown, true},
          {u"mnuFormat", u"Paragraph", What::Enabled, true},
          {u"mnuFormat", u"PageColor", What::ToolShown, true},
          {u"mnuTabelle", u"TableIns", What::Enabled, true},
          {u"mnuTabelle", u"TableSplit", What::Enabled, false},
          {u"mnuTabelle", u"ConvertText2Table", What::Enabled, true}}},
        {"TextMemoWithAnUnnamedUndoStepInATable",
         [](Scene &s) {
             // A step without a known name leaves the plain caption "Undo", with no colon. Inside
             // a table the table commands are enabled, but converting text to a table is not.
             textMemo(s);
             s.text.undoAction = TextMenuState::UnknownAction;
             s.text.inTable = true;
         },
         {{u"mnuBearbeiten", u"Undo", What::Caption, u"Undo"_s},
          {u"mnuInsert", u"InsertLine", What::ItemShown, false},
          {u"Table", u"TableSplit", What::Enabled, true},
          {u"Table", u"TableRowUnten", What::Enabled, true},
          {u"Table", u"TableSelCell", What::Enabled, true},
          {u"Table", u"ConvertText2Table", What::Enabled, false}}},
        {"TextMemoOpenedReadOnly",
         [](Scene &s) {
             // The cursor is in a table, so TableSplit would be enabled if the memo could be
             // edited.
             textMemo(s);
             s.memo.canEdit = false;
             s.text.mode = 2;
             s.text.inTable = true;
         },
         {{u"mnuFormat", u"Paragraph", What::Enabled, false},
          {u"mnuFormat", u"ListFormat", What::Enabled, false},
          {u"mnuFormat", u"Chars", What::Enabled, false},
          {u"mnuFormat", u"TabsSetting", What::Enabled, false},
          {u"mnuFormat", u"PageColor", What::ToolShown, false},
          {u"mnuTabelle", u"TableSplit", What::Enabled, false},
          {u"mnuTabelle", u"TableAttrDialog", What::Enabled, false},
          {u"mnuExtras", u"Synonyms", What::ItemShown, false},
          {u"mnuExtras", u"MwStCalc", What::ItemShown, false},
          {u"mnuExtras", u"SpellCheck", What::ToolShown, false},
          {u"mnuExtras", u"Research", What::ItemShown, true}}},
        {"TextMemoWithOnlySelectingAllowed",
         [](Scene &s) {
             // The counterpart of the read-only row: also in a table, but with mode 1 and the
             // right to edit left in place, and formatting stays enabled.
             textMemo(s);
             s.text.mode = 1;
             s.text.inTable = true;
         },
         {{u"mnuFormat", u"Chars", What::Enabled, true},
          {u"mnuTabelle", u"TableSplit", What::Enabled, true}}},
        {"UserWithoutReadRight",
         [](Scene &s) {
             // Without the right to read, even commands that change nothing, such as counting
             // words or printing, disappear.
             textMemo(s);
             s.memo.canRead = false;
         },
         {{u"mnuExtras", u"PasswortSet", What::ToolShown, false},
          {u"mnuExtras", u"PasswortDel", What::ToolShown, false},
          {u"mnuExtras", u"SendMemoAsMailMSG", What::ItemShown, false},
          {u"mnuExtras", u"OutlookElement", What::ItemShown, false},
          {u"mnuExtras", u"Research", What::ItemShown, false},
          {u"mnuExtras", u"WordCount", What::ItemShown, false},
          {u"mnuDatei", u"PrintSetting", What::ToolShown, false}}},
        {"MemoFileWithoutPassword",
         [](Scene &s) { textMemo(s); },
         {{u"mnuExtras", u"PasswortSet", What::ToolShown, true},
          {u"mnuExtras", u"PasswortDel", What::ToolShown, false},
          {u"mnuExtras", u"Rights", What::ToolShown, false},
          {u"mnuExtras", u"Reorg", What::ToolShown, true}}},
        {"ServerDatabaseWithPassword",
         [](Scene &s) {
             // The reverse of the row before: a password exists, so it can be deleted but not set,
             // and a server database has Rights where a file has Reorg.
             textMemo(s);
             s.memo.isSql = true;
             s.noPassword = false;
         },
         {{u"mnuExtras", u"PasswortSet", What::ToolShown, false},
          {u"mnuExtras", u"PasswortDel", What::ToolShown, true},
          {u"mnuExtras", u"Rights", What::ToolShown, true},
          {u"mnuExtras", u"Reorg", What::ToolShown, false}}},
        {"CodeMemoWithOnlyBlanksSelected",
         [](Scene &s) {
             // Three blanks are a selection, so SelectNone shows, but no word is left of them to
             // look up, so Synonyms and Research are disabled.
             s.memo.type = 21;
             s.code.selected = u"   "_s;
             // Taking away the right to export also disables sending the memo by mail and hides
             // the export formats.
             s.memo.canExport = false;
         },
         {{u"mnuExtras", u"Synonyms", What::Enabled, false},
          {u"mnuExtras", u"Research", What::Enabled, false},
          {u"mnuExtras", u"MwStCalc", What::ItemShown, false},
          {u"mnuExtras", u"SendMemoAsMailMSG", What::Enabled, false},
          {u"mnuBearbeiten", u"SelectNone", What::ToolShown, true},
          {u"mnuInsert", u"PageBreak", What::ItemShown, false},
          {u"SubExport", u"ExportPDF", What::ToolShown, false},
          {u"SubExport", u"ExportWeb", What::ToolShown, false},
          {u"SendMemoAsMailMSG", u"SendMemoAsMailPDF", What::ToolShown, false}}},
};

// GoogleTest finds this function by the type of its argument, so it has to stay in the namespace
// of StateCase. Without it a failing test would print the raw bytes of the row.
void PrintTo(const StateCase &c, std::ostream *os)
{
    *os << c.name;
}

// Reads one state as a QVariant, so that a single comparison serves shown, enabled, checked and
// caption alike.
QVariant stateOf(platform::CommandTool &popup, platform::CommandTool &tool, What what)
{
    // Null when the pop-up has no such entry. The item cases then return an invalid QVariant,
    // which equals neither true nor false, so a missing entry fails the test and does not pass as
    // hidden.
    const platform::CommandEntry *item = popup.item(tool.key());
    switch (what) {
    case What::ToolShown:
        return tool.Visible();
    case What::ItemShown:
        return item ? QVariant(item->Visible()) : QVariant();
    case What::Enabled:
        return tool.Enabled();
    case What::Checked:
        return tool.Checked();
    case What::Caption:
        return tool.Caption();
    case What::ItemCaption:
        return item ? QVariant(item->effectiveCaption()) : QVariant();
    }
    // Reached only by a value outside the enumerators; every listed one returns above.
    return {};
}

// Joins the fixture with the table, so that each row runs as a test with a window and a scene of
// its own.
class PopupStates
    : public PopupPreparing
    , public testing::WithParamInterface<StateCase>
{};

} // namespace

TEST_P(PopupStates, EveryPopupOpensWithTheStatesOfTheElement)
{
    // SetUp has already applied the default scene, so the row's changes need a second apply() to
    // reach the window.
    GetParam().setUp(scene);
    apply();
    // Made visible beforehand, so that the row without a database can tell that the preparation
    // leaves it showing.
    tool(u"SubImport"_s)->setVisible(true);
    MsgBoxAnswers noBox;
    // Opens every pop-up once before anything is checked. Many tools sit in several pop-ups, as
    // CellTipAdd does in mnuInsert and ktxGridPopup, so each may have been left in a state that
    // suits another one.
    for (const QString &key : PreparedPopups) {
        SCOPED_TRACE(key.toStdString());
        prepare(key);
    }
    for (const Expect &e : GetParam().expected) {
        const QString popupKey = QString::fromUtf16(e.popup);
        const QString key = QString::fromUtf16(e.key);
        SCOPED_TRACE((popupKey + u" / "_s + key).toStdString());
        platform::CommandTool *popup = tool(popupKey);
        platform::CommandTool *shown = tool(key);
        // Stops here on a key the dock does not know, because stateOf takes references.
        ASSERT_TRUE(popup && shown);
        // Each state is the one its own pop-up left, whichever other pop-up opened last.
        prepare(popupKey);
        EXPECT_EQ(stateOf(*popup, *shown, e.what), e.value);
    }
}

// Runs the test above once for each row of the table.
INSTANTIATE_TEST_SUITE_P(Elements,
                         PopupStates,
                         testing::ValuesIn(StateCases),
                         [](const testing::TestParamInfo<StateCase> &info) {
                             // Gives names such as
                             // Elements/PopupStates.EveryPopupOpensWithTheStatesOfTheElement/PdfMemo,
                             // so a single row can be picked with a filter.
                             return std::string(info.param.name);
                         });

TEST_F(PopupPreparing, SynonymsShowTheLastEightInListOrderAndGiveWayToTheNextLookUp)
{
    scene.memo.type = 10;
    // The blanks and the full stop have to go before the look-up: the word asked for is "Haus".
    scene.text.selected = u"  Haus. "_s;
    // Twelve suggestions, numbered 0 to 11, are four more than the menu shows.
    for (int i = 0; i < 12; ++i)
        thesaurus.synonyms << u"Gebäude "_s + QString::number(i);
    prepare(u"Synonyms"_s);

    EXPECT_EQ(thesaurus.asked, QStringList{u"Haus"_s});
    EXPECT_EQ(tool(u"Thesaurus"_s)->Parameter().toString(), u"Haus"_s);
    QStringList expected;
    // The last eight of twelve are 4 to 11. The keys keep the index in the full list, so the first
    // entry is thes4 and not thes0.
    for (int i = 4; i <= 11; ++i)
        expected << u"thes"_s + QString::number(i);
    // The pop-up's own two entries stay behind the suggestions. KeinVorschlag is still listed when
    // there are suggestions, only hidden.
    expected << u"KeinVorschlag"_s << u"Thesaurus"_s;
    EXPECT_EQ(itemKeys(u"Synonyms"_s), expected);
    EXPECT_EQ(tool(u"thes4"_s)->Caption(), u"Gebäude 4"_s);
    EXPECT_FALSE(tool(u"KeinVorschlag"_s)->Visible());

    // Nothing found: the old suggestions are gone, only the pop-up's own two items remain.
    thesaurus.synonyms.clear();
    scene.text.selected = u"xyz"_s;
    prepare(u"Synonyms"_s);
    EXPECT_EQ(itemKeys(u"Synonyms"_s), (QStringList{u"KeinVorschlag"_s, u"Thesaurus"_s}));
    EXPECT_TRUE(tool(u"KeinVorschlag"_s)->Visible());
    // The old suggestion has left the dock as well, not just the menu, so its key is free for the
    // next look-up.
    EXPECT_EQ(tool(u"thes4"_s), nullptr);

    // A short list shows whole, in its order.
    thesaurus.synonyms = {u"Heim"_s, u"Bau"_s};
    // The selected word is still the one that found nothing; the fake answers with its list for
    // any word.
    prepare(u"Synonyms"_s);
    EXPECT_EQ(itemKeys(u"Synonyms"_s),
              (QStringList{u"thes0"_s, u"thes1"_s, u"KeinVorschlag"_s, u"Thesaurus"_s}));
}

TEST_F(PopupPreparing, TheLookedUpWordComesFromTheEditorOfTheElement)
{
    // A text selection of two characters is treated differently from a longer one: blank and tab
    // become a blank, as only the tab goes, while the three digits are cleaned down to nothing. In
    // a grid the selection within the edited cell wins over the cell's text and keeps its blanks,
    // so " Pacht " is looked up and not "x".
    const struct
    {
        const char *name;
        int type;
        QString textSelection, codeSelection, cellEdit, cellText, word;
    } cases[] = {
            {"text: blanks and a full stop go", 10, u"  Wort. "_s, {}, {}, {}, u"Wort"_s},
            {"text: two characters keep all but breaks", 10, u" \t"_s, {}, {}, {}, u" "_s},
            {"text: three digits leave nothing", 10, u"123"_s, {}, {}, {}, QString()},
            {"text: umlauts stay", 10, u"Größe!"_s, {}, {}, {}, u"Größe"_s},
            {"code memo", 21, {}, u"(Zähler)"_s, {}, {}, u"Zähler"_s},
            {"grid: cell text without breaks", 15, {}, {}, {}, u"Mie\nte"_s, u"Miete"_s},
            {"grid: edited selection unchanged", 15, {}, {}, u" Pacht "_s, u"x"_s, u" Pacht "_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        scene.memo.type = c.type;
        // All editors are set in each case, so nothing is left over from the case before.
        scene.text.selected = c.textSelection;
        scene.code.selected = c.codeSelection;
        scene.grid.editSelection = c.cellEdit;
        scene.grid.activeText = c.cellText;
        thesaurus.asked.clear();
        prepare(u"Synonyms"_s);
        EXPECT_EQ(tool(u"Thesaurus"_s)->Parameter().toString(), c.word);
        // One look-up is made even when the word is empty.
        EXPECT_EQ(thesaurus.asked, QStringList{c.word});
    }
}

TEST_F(PopupPreparing, TagAndColourMenusCheckTheElementsOwn)
{
    // The test puts the tag entries into the menu itself; the number after the T is the tag
    // picture that the entry stands for.
    platform::CommandTool *tags = tool(u"NodeTag"_s);
    for (const QString &key : {u"T3"_s, u"T7"_s, u"T0"_s, u"KennEdit"_s})
        tags->addItem(window->Dock->addTool(key, platform::ToolKind::Button));
    // Collects every checked entry, so a mark left behind by an earlier opening would show up as a
    // second key.
    const auto checkedIn = [this](const QString &popup) {
        QStringList keys;
        for (const platform::CommandEntry *entry : tool(popup)->items())
            if (entry->tool()->Checked() == 1)
                keys << entry->key();
        return keys;
    };

    scene.memo.node.tagPicture = 3;
    prepare(u"NodeTag"_s);
    EXPECT_EQ(checkedIn(u"NodeTag"_s), QStringList{u"T3"_s});
    // Zero is a choice of its own: T0 is checked, and the mark on T3 has to go.
    scene.memo.node.tagPicture = 0;
    prepare(u"NodeTag"_s);
    EXPECT_EQ(checkedIn(u"NodeTag"_s), QStringList{u"T0"_s});

    // No colour reads as white, the colour of "No Color".
    scene.memo.node.backColor = -1;
    prepare(u"NodeColor"_s);
    EXPECT_EQ(checkedIn(u"NodeColor"_s), QStringList{u"TreC1"_s});
    // 16777215 is 0xFFFFFF, with red, green and blue all at 255.
    EXPECT_EQ(tool(u"TreC1"_s)->Parameter().toInt(), 16777215);
    // Takes the colour from the swatch table itself, so the test holds when the colours there
    // change.
    const NodeColours::Swatch &named = NodeColours::Swatches()[3];
    scene.memo.node.backColor = named.colour;
    prepare(u"NodeColor"_s);
    EXPECT_EQ(checkedIn(u"NodeColor"_s), QStringList{QString::fromUtf16(named.key)});
    // A colour that no swatch is expected to have: nothing is checked, not even the nearest one.
    scene.memo.node.backColor = 0x123456;
    prepare(u"NodeColor"_s);
    EXPECT_TRUE(checkedIn(u"NodeColor"_s).isEmpty());
}

TEST_F(PopupPreparing, CtrlAMovesToTheSelectToolThatShows)
{
    scene.memo.type = 10;
    const QKeySequence ctrlA(Qt::CTRL | Qt::Key_A);
    // Lists every one of the two tools that holds the shortcut. If both kept it, Qt would treat
    // the key as ambiguous and trigger neither.
    const auto owner = [&] {
        QStringList keys;
        for (const QString &key : {u"SelectAll"_s, u"SelectNone"_s})
            if (tool(key)->Shortcuts().contains(ctrlA))
                keys << key;
        return keys;
    };
    scene.text.selected = u"Satz"_s;
    prepare(u"mnuBearbeiten"_s);
    EXPECT_EQ(owner(), QStringList{u"SelectNone"_s});
    scene.text.selected.clear();
    prepare(u"mnuBearbeiten"_s);
    EXPECT_EQ(owner(), QStringList{u"SelectAll"_s});
    // Opening the menu again with nothing changed must not add the shortcut a second time.
    prepare(u"mnuBearbeiten"_s);
    EXPECT_EQ(tool(u"SelectAll"_s)->Shortcuts().count(ctrlA), 1);
}

TEST_F(PopupPreparing, ArchiveDropDownClosesWhenItsDocumentVanished)
{
    FakeAttachmentPane pane;
    scene.memo.attachments = &pane;
    // This test needs the real menu and not just the handler, because it checks whether the menu
    // remains on the screen.
    QMenu *menu = window->Dock->popupMenu(u"SubArchiv"_s);
    ASSERT_TRUE(menu);
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "document there" : "document gone");
        pane.documentExists = exists;
        // popup() returns at once, unlike exec(), so the test can go on while the menu is open.
        menu->popup(QPoint(40, 40));
        // Lets a close that was only queued take effect before the menu is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(menu->isVisible(), exists);
        // Closes the menu that stayed open, so that the second round opens it anew.
        menu->hide();
    }
    // One check for each opening, in both rounds: the document is looked for every time and the
    // result is not remembered.
    EXPECT_EQ(pane.calls, (QStringList{u"CheckArchivGridRow"_s, u"CheckArchivGridRow"_s}));
}

TEST_F(PopupPreparing, WithoutTheAttachmentPaneItsRowCommandsAreOff)
{
    // A memo window may have no attachment pane. Preparing the two pop-ups must cope with the null
    // pointer and disable the commands that need a row.
    scene.memo.attachments = nullptr;
    prepare(u"SubAttach"_s);
    prepare(u"SubArchiv"_s);
    for (const QString &key : {u"AttachOpen"_s, u"AttachDel"_s, u"archOpen"_s, u"archCheckIn"_s}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(tool(key)->Enabled());
    }
    FakeAttachmentPane pane;
    scene.memo.attachments = &pane;
    // The attachments have a row check of their own; the archive's check is not called for this
    // pop-up.
    prepare(u"SubAttach"_s);
    EXPECT_EQ(pane.calls, QStringList{u"CheckAnhangGridRow"_s});
}

TEST_F(PopupPreparing, PasteAsTextNeedsTextAndNoCutCells)
{
    // The middle case is the telling one: there is text on the clipboard, yet cells marked as cut
    // still disable pasting as text.
    const struct
    {
        const char *name;
        bool text, cutMarked, enabled;
    } cases[] = {{"text on the clipboard", true, false, true},
                 {"cells marked as cut", true, true, false},
                 {"no text", false, false, false}};
    scene.memo.type = 15;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // No apply() is needed, since the service and the grid are read when the pop-up opens.
        clipboardHasText = c.text;
        scene.grid.cutMarked = c.cutMarked;
        prepare(u"Insert"_s);
        EXPECT_EQ(tool(u"InsertText"_s)->Enabled(), c.enabled);
    }
}

TEST_F(PopupPreparing, UnpreparedPopupsOpenAsTheyWere)
{
    // The keys are exact: the tree's context menu, the window menu and look-alike keys.
    platform::CommandTool *bare = window->Dock->addTool(u"mnudatei"_s, platform::ToolKind::Popup);
    // The look-alike gets a tool that the real mnuDatei hides when no database is open, so wrong
    // handling would be visible on it.
    bare->addItem(tool(u"PrintSetting"_s));
    tool(u"PrintSetting"_s)->setVisible(true);
    scene.open = false;
    // Needed for the closed database to reach the window.
    apply();
    for (const QString &key : {u"mnuFenster"_s, u"mnuHilfe"_s, u"ktxTreePopup"_s, u"mnudatei"_s})
        prepare(key);
    // Still visible, so none of the four keys was taken for mnuDatei.
    EXPECT_TRUE(tool(u"PrintSetting"_s)->Visible());

    // Template sub-menus: the new-memo menu builds its groups, a group lists its templates.
    for (const QString &key : {u"SubVLNeuMemo"_s, u"SubVLO2"_s, u"subVLx"_s}) {
        // The third key begins with a small letter. It is not taken for a template menu, which is
        // why only two calls are recorded.
        window->Dock->addTool(key, platform::ToolKind::Popup);
        prepare(key);
    }
    EXPECT_EQ(templateCalls, (QStringList{u"SubVLNeuMemo new"_s, u"SubVLO2 group"_s}));
}

TEST_F(PopupPreparing, InsertMenuFollowsTheTreeBar)
{
    // Disabled comes first, so the second round also shows that the tools are enabled again and do
    // not stay off.
    for (const bool enabled : {false, true}) {
        window->Dock->bar(u"tbTree"_s)->setEnabled(enabled);
        prepare(u"mnuInsert"_s);
        EXPECT_EQ(tool(u"NeuOrdner"_s)->Enabled(), enabled);
        EXPECT_EQ(tool(u"NeuMemoSplit"_s)->Enabled(), enabled);
    }
}
