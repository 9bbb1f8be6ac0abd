// The menus of the running program as a user opens them: which items a text memo, a code memo,
// a folder, the root and a memo without the edit right show, and what Ctrl+A does after the
// Edit menu was open.
#include <database/MemoSchema.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTreeNodes.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QMenu>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Brings the running program to an element, pops up its menus and compares the items with a table
// of expectations. Each row of the table pairs a function that makes the element current with the
// item states that must follow, and the parameterised test starts a fresh program for each row.
// Two further tests follow Ctrl+A through two openings of the Edit menu and open the menus with no
// memo window. Where a changed memo may be left, the answer No is queued before the program ends,
// because its closing question would otherwise have no answer.
enum { AnswerYes = 6, AnswerNo = 7 };

// A copy of an action's state, taken while its menu is open. The defaults are also what
// QHash::value() returns for an unknown name: hidden, disabled, unchecked and without texts.
struct ShownItem
{
    bool shown = false;
    bool enabled = false;
    bool checked = false;
    QString caption; // without the shortcut the menu shows behind a tab
    // Empty when the action's text has no tab.
    QString shortcut;
};

// Opens the menu as a click on its title does, reads its items and closes it again.
QHash<QString, ShownItem> openMenu(test::RunningProgram &program, const QString &menuKey)
{
    QHash<QString, ShownItem> items;
    QMenu *menu = program.mainBars().popupMenu(menuKey);
    if (!menu) {
        // Fails the test without stopping it; the empty result lets the caller decide whether it
        // can go on.
        ADD_FAILURE() << "no menu " << menuKey.toStdString();
        return items;
    }
    // popup() returns at once, unlike exec(), so the items can be read while the menu is open. It
    // also emits aboutToShow, on which a menu can be adapted, and the events handled next let
    // follow-up work finish before the reading.
    menu->popup(program.mainWindow().mapToGlobal(QPoint(40, 40)));
    QCoreApplication::processEvents();
    for (const QAction *action : menu->actions()) {
        // The result is keyed by object name, so actions without one, as separators often are,
        // would overwrite each other under the empty key.
        if (action->objectName().isEmpty())
            continue;
        // The text is split at its first tab: "Select\tCtrl+A" gives the caption "Select" and the
        // shortcut "Ctrl+A". An ampersand that marks the access key stays in the caption, as in
        // the expected "Page &Break".
        items.insert(action->objectName(),
                     {action->isVisible(),
                      action->isEnabled(),
                      action->isChecked(),
                      action->text().section(u'\t', 0, 0),
                      action->text().section(u'\t', 1)});
    }
    // Closed again before returning, so that the next call starts from a closed menu and the keys
    // pressed later reach the window.
    menu->hide();
    QCoreApplication::processEvents();
    return items;
}

// Selects the field of ShownItem that an expectation looks at.
enum class What { Shown, Enabled, Checked, Caption };

// One row to check. The value must have the type that valueOf() returns for the chosen field, a
// bool for the three states and a QString for Caption. The pointers refer to string literals,
// which live as long as the process.
struct Expect
{
    const char16_t *menu;
    const char16_t *item;
    What what;
    QVariant value;
};

// Wraps the field in a QVariant so that a single comparison serves both the flags and the
// captions.
QVariant valueOf(const ShownItem &item, What what)
{
    switch (what) {
    case What::Shown:
        return item.shown;
    case What::Enabled:
        return item.enabled;
    case What::Checked:
        return item.checked;
    case What::Caption:
        return item.caption;
    }
    // Reached for a value outside the enumeration; the invalid variant equals neither a bool nor a
    // text.
    return {};
}

// One parameter of the test. Since the function is stored and not run here, building the table
// needs no running program.
struct ElementCase
{
    // Becomes part of the test's name, so it must be unique in the table and consist of letters
    // and digits.
    const char *name;
    // Makes the element current as a user would; leaves the program ready to open menus.
    std::function<void(test::RunningProgram &)> open;
    QList<Expect> expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in its
// messages in place of the object's raw bytes.
void PrintTo(const ElementCase &c, std::ostream *os)
{
    *os << c.name;
}

const ElementCase ElementCases[] = {
        {"TextMemoWithASelection",
         [](test::RunningProgram &p) {
             p.newTextMemo();
             p.typeText(u"Haus und Gärten"_s);
             // Selects "Haus", the first four characters. That is why this row expects SelectNone
             // in place of SelectAll, and a Synonyms menu without its KeinVorschlag item.
             p.dragText(0, 4);
         },
         {{u"mnuBearbeiten", u"SelectNone", What::Shown, true},
          {u"mnuBearbeiten", u"SelectAll", What::Shown, false},
          {u"mnuBearbeiten", u"Undo", What::Shown, true},
          {u"mnuBearbeiten", u"Undo", What::Caption, u"Undo"_s},
          {u"mnuBearbeiten", u"Cut", What::Shown, true},
          {u"mnuBearbeiten", u"SubRowOrColDel", What::Shown, false},
          {u"mnuBearbeiten", u"Expire", What::Shown, true},
          {u"mnuInsert", u"PageBreak", What::Caption, u"Page &Break"_s},
          {u"mnuInsert", u"InsertTextframe", What::Shown, true},
          {u"mnuInsert", u"RowsInsOben", What::Shown, false},
          {u"mnuAnsicht", u"PageLayout", What::Shown, true},
          {u"mnuAnsicht", u"GridH", What::Shown, false},
          {u"mnuAnsicht", u"HeadFoot", What::Shown, true},
          {u"mnuFormat", u"Paragraph", What::Enabled, true},
          {u"mnuFormat", u"RowFormat", What::Shown, false},
          {u"mnuFormat", u"PageColor", What::Shown, true},
          {u"mnuExtras", u"Synonyms", What::Shown, true},
          {u"mnuExtras", u"Synonyms", What::Enabled, true},
          {u"mnuExtras", u"WordCount", What::Shown, true},
          {u"mnuExtras", u"PasswortSet", What::Shown, true},
          {u"mnuExtras", u"PasswortDel", What::Shown, false},
          {u"mnuExtras", u"Rights", What::Shown, false},
          {u"mnuExtras", u"Reorg", What::Shown, true},
          {u"mnuExtras", u"MerkeLastMemo", What::Checked, false},
          {u"mnuTabelle", u"TableIns", What::Enabled, true},
          {u"mnuTabelle", u"TableSplit", What::Enabled, false},
          {u"mnuTabelle", u"ConvertText2Table", What::Enabled, true},
          // "Haus" is in the German thesaurus that the program reads.
          {u"Synonyms", u"KeinVorschlag", What::Shown, false},
          {u"SubExport", u"ExportWord", What::Shown, true},
          {u"SubExport", u"ExportExcel", What::Shown, false}}},
        {"CodeMemo",
         [](test::RunningProgram &p) {
             p.newCodeMemo(u"Skript"_s);
             // Typing leaves no selection, so here SelectAll is the one expected of the pair.
             p.typeCode(u"zähler = 1"_s);
         },
         {{u"mnuBearbeiten", u"SelectAll", What::Shown, true},
          {u"mnuBearbeiten", u"SelectNone", What::Shown, false},
          {u"mnuBearbeiten", u"Undo", What::Shown, true},
          {u"mnuInsert", u"PageBreak", What::Shown, false},
          {u"mnuInsert", u"InsertTextframe", What::Shown, false},
          {u"mnuAnsicht", u"PageLayout", What::Shown, false},
          {u"mnuAnsicht", u"AnhangSplitter", What::Shown, true},
          {u"mnuExtras", u"Synonyms", What::Shown, true},
          {u"mnuExtras", u"Synonyms", What::Enabled, false},
          {u"mnuExtras", u"Research", What::Enabled, false},
          {u"mnuExtras", u"MwStCalc", What::Shown, false},
          {u"mnuExtras", u"WordCount", What::Shown, false},
          {u"SubExport", u"ExportPDF", What::Shown, false},
          {u"SubExport", u"ExportWeb", What::Shown, false},
          {u"SubExport", u"ExportMemo", What::Shown, true},
          {u"SendMemoAsMailMSG", u"SendMemoAsMailPDF", What::Shown, false}}},
        {"Folder",
         [](test::RunningProgram &p) { p.newFolder(); },
         {{u"mnuBearbeiten", u"Undo", What::Shown, false},
          {u"mnuBearbeiten", u"Cut", What::Shown, false},
          {u"mnuBearbeiten", u"SelectAll", What::Shown, false},
          {u"mnuBearbeiten", u"Delete", What::Shown, true},
          {u"mnuBearbeiten", u"Expire", What::Shown, false},
          {u"mnuAnsicht", u"SubNodeSort", What::Enabled, true},
          {u"mnuAnsicht", u"PageLayout", What::Shown, false},
          {u"mnuAnsicht", u"AnhangSplitter", What::Shown, false},
          {u"mnuExtras", u"Synonyms", What::Shown, false},
          {u"mnuExtras", u"QXPass", What::Shown, false},
          {u"mnuExtras", u"SendMemoAsMailMSG", What::Shown, true},
          {u"SubExport", u"ExportAssist", What::Enabled, true},
          {u"SubExport", u"ExportMemo", What::Shown, false}}},
        {"Root",
         [](test::RunningProgram &p) { p.clickNode(MemoSchema::RootID); },
         {{u"mnuBearbeiten", u"Delete", What::Shown, false},
          {u"mnuBearbeiten", u"NodeMove", What::Shown, false},
          {u"mnuBearbeiten", u"Rename", What::Shown, true},
          // No start element remembered: the root counts as the start element.
          {u"mnuExtras", u"MerkeLastMemo", What::Checked, true}}},
        {"TextMemoWithoutTheEditRight",
         [](test::RunningProgram &p) {
             // The key is kept because it still finds the memo after its node has moved into the
             // bin.
             const QString memo = p.newTextMemo();
             p.typeText(u"Altpapier"_s);
             // Deleting moves it into the recycle bin, where nothing may be edited.
             p.answers().answer(AnswerYes);
             // The answer Yes is queued before this click, since the question comes up while the
             // click is still being handled.
             p.clickMenuItem(p.mainBars(), u"mnuBearbeiten"_s, u"Delete"_s);
             // The bin has to be open before the memo's node in it can be clicked; handling the
             // events lets the tree catch up first.
             p.tree().node(MemoTreeNodes::BinKey).setExpanded(true);
             QCoreApplication::processEvents();
             p.clickNode(memo);
             // These two check the starting point of the row: the deleted memo is the current
             // element again, and editing is off. A failed ASSERT leaves just this lambda, so the
             // menu checks still run after it.
             ASSERT_EQ(p.memoWindow().aktNode.DataKey, memo);
             ASSERT_FALSE(p.memoWindow().rEdit);
         },
         {{u"mnuExtras", u"Synonyms", What::Shown, false},
          {u"mnuExtras", u"MwStCalc", What::Shown, false},
          {u"mnuExtras", u"SpellCheck", What::Shown, false},
          {u"mnuExtras", u"Research", What::Shown, true},
          {u"mnuFormat", u"PageColor", What::Shown, false},
          {u"mnuFormat", u"TabsSetting", What::Enabled, false},
          {u"mnuDatei", u"SubImport", What::Shown, false},
          {u"mnuTabelle", u"TableIns", What::Enabled, false}}},
};

// Carries the parameter and no state. Its tests run under the suite name Elements/MenuStates,
// apart from the plain tests named MenuStates further down.
class MenuStates : public testing::TestWithParam<ElementCase>
{};

} // namespace

TEST_P(MenuStates, MenusShowWhatFitsTheElement)
{
    test::RunningProgram program;
    GetParam().open(program);
    for (const Expect &e : GetParam().expected) {
        const QString menu = QString::fromUtf16(e.menu);
        const QString item = QString::fromUtf16(e.item);
        // Names the menu and item in a failure message, which would otherwise point at the same
        // line for the whole table.
        SCOPED_TRACE((menu + u" / "_s + item).toStdString());
        const QHash<QString, ShownItem> items = openMenu(program, menu);
        // Without this, a missing or misspelt item would read as a default ShownItem and satisfy
        // the rows that expect Shown to be false.
        ASSERT_TRUE(items.contains(item));
        // For the row Undo, Caption, "Undo", valueOf() picks the caption read from the menu and
        // compares it as text.
        EXPECT_EQ(valueOf(items.value(item), e.what), e.value);
    }
    // The program's end asks about a changed memo even with automatic saving.
    if (program.saveEnabled())
        program.answers().answer(AnswerNo);
}

INSTANTIATE_TEST_SUITE_P(Elements,
                         MenuStates,
                         testing::ValuesIn(ElementCases),
                         [](const testing::TestParamInfo<ElementCase> &info) {
                             // Replaces GoogleTest's running number, so that a test can be picked
                             // by name, for example
                             // Elements/MenuStates.MenusShowWhatFitsTheElement/Folder.
                             return std::string(info.param.name);
                         });

TEST(MenuStates, CtrlAWorksTheSelectCommandThatTheEditMenuShowed)
{
    test::RunningProgram program;
    // Shortcuts closer than a quarter second to the one before are ignored: a clock that moves.
    qint64 now = 0;
    // Each reading is 1000 more than the last, so two key presses lie far enough apart however
    // fast the test runs.
    program.mainWindow().setShortcutClock([&now] { return now += 1000; });
    program.newTextMemo();
    program.typeText(u"Grüße aus Köln"_s);
    program.dragText(0, 5);

    // Opened while "Grüße" is selected, so the Edit menu shows SelectNone and gives it the
    // shortcut.
    QHash<QString, ShownItem> edit = openMenu(program, u"mnuBearbeiten"_s);
    EXPECT_EQ(edit.value(u"SelectNone"_s).shortcut, u"Ctrl+A"_s);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(program.editor().selLength(), 0);

    // The selection is gone now. Opening the menu again moves the shortcut text to SelectAll, and
    // the second press of the same keys selects the text where the first one cleared the
    // selection.
    edit = openMenu(program, u"mnuBearbeiten"_s);
    EXPECT_TRUE(edit.value(u"SelectAll"_s).shown);
    EXPECT_EQ(edit.value(u"SelectAll"_s).shortcut, u"Ctrl+A"_s);
    EXPECT_EQ(edit.value(u"SelectNone"_s).shortcut, QString());
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_A));
    // The length counts UTF-16 units, in which each umlaut here is one: 14 for this text.
    EXPECT_EQ(program.editor().selLength(), int(u"Grüße aus Köln"_s.size()));
    if (program.saveEnabled())
        program.answers().answer(AnswerNo);
}

TEST(MenuStates, WithoutAMemoDatabaseEveryMenuOpensQuietly)
{
    test::RunningProgram::Start start;
    // With this argument the program comes up without a memo window, which the assertion below
    // makes sure of.
    start.argument = u"-"_s;
    test::RunningProgram program(start);
    ASSERT_FALSE(program.hasMemoWindow());
    for (const QString &menu : {u"mnuBearbeiten"_s,
                                u"mnuInsert"_s,
                                u"mnuAnsicht"_s,
                                u"mnuFormat"_s,
                                u"mnuExtras"_s,
                                u"mnuTabelle"_s,
                                u"Synonyms"_s,
                                u"SubExport"_s,
                                u"SubArchiv"_s}) {
        SCOPED_TRACE(menu.toStdString());
        // The result is not needed: openMenu() itself fails for a missing menu, and message boxes
        // are looked for at the end.
        openMenu(program, menu);
    }
    const QHash<QString, ShownItem> file = openMenu(program, u"mnuDatei"_s);
    // An item that is absent passes here just like a hidden one, whereas OpenPinMenu below must
    // exist to be shown.
    for (const QString &item : {u"PrintSetting"_s, u"SubExport"_s, u"PrintPreview"_s})
        EXPECT_FALSE(file.value(item).shown) << item.toStdString();
    EXPECT_TRUE(file.value(u"OpenPinMenu"_s).shown);
    // A message box raised by one of the openings would appear in this list.
    EXPECT_TRUE(program.answers().shown().isEmpty());
}
