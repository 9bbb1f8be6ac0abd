// The link commands of calculation memos on a stand-in memo window: what they put into the
// Create Link dialog from the active cell, the preview of a link cell, the link cell that the
// dialog's OK writes, and removing it again with its steps in the journal.
#include "CalcMemoFixture.h"

#include <editors/calc/CalcLinkCommands.h>
#include <editors/calc/CalcMemoLinkPlace.h>
#include <editors/calc/LinkCell.h>

#include <core/Global.h>
#include <core/MemoWindowFacts.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QScopeGuard>


using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// Runs the link commands by key through the editor, or inserts directly with
// CalcLinkCommands::LinkInsert, and reads the outcome from cell (2, 3), the clipboard and the
// recorded calls. A link is a cell formula of the form url("target","title") with a look of its
// own, so both are checked. The fixture puts recorders in place of the Create Link dialog and the
// preview. Message boxes and other dialogs need their answer set before the command that opens
// them.
enum { AnswerOk = 1 };

class CalcLinkCommandsTest : public testing::Test
{
protected:
    CalcLinkCommandsTest()
    {
        // The three parts are joined with bars, so an empty address shows as two in a row:
        // LinkURL||Grüße. Memo links contain bars themselves, which does no harm as the text is
        // compared whole and not split.
        CalcLinkHooks::LinkDialog = [this](const QString &kind, const QString &address, const QString &title) {
            dialogs << kind + u'|' + address + u'|' + title;
        };
        CalcLinkHooks::LinkPreview = [this](const QString &link) { previews << link; };
        // Column 2, row 3: the cell that the commands work on unless a test moves the cursor.
        w.grid().setActiveCell(2, 3);
    }
    // The hooks are global and hold a pointer to this fixture, so they are emptied before its
    // members are destroyed.
    ~CalcLinkCommandsTest() override
    {
        CalcLinkHooks::LinkDialog = {};
        CalcLinkHooks::LinkPreview = {};
    }
    G::Sheet &sheet() { return w.sheet(); }
    // Takes the way of the dialog's OK without the dialog: kind, target and title go straight to
    // the active cell.
    bool insert(const QString &kind, const QString &target, const QString &title, bool memoLink = false)
    {
        return CalcLinkCommands::LinkInsert(*w.editor, kind, target, title, memoLink);
    }

    test::StandInCalcWindow w;
    test::MsgBoxAnswers answers;
    QStringList dialogs;
    QStringList previews;
};

} // namespace

TEST_F(CalcLinkCommandsTest, TheDialogIsFilledFromTheActiveCell)
{
    const QString memoLink = u"L|T/home/anna/Memos.qxr|{D8}|{CA1C0000-0000-4000-8000-00000000000B}||"_s;
    const struct
    {
        const char *name;
        QString key;
        QString typed;   // typed into the cell (a null text leaves it empty)
        QString formula; // or a link formula
        QString dialog;  // kind|address|title; empty: no dialog
        QString preview;
    } cases[] = {
            {"plain text is the title", u"LinkURL"_s, u"Grüße"_s, {}, u"LinkURL||Grüße"_s, {}},
            {"a web address is address and title", u"LinkURL"_s, u"WWW.Example.org"_s, {},
             u"LinkURL|WWW.Example.org|WWW.Example.org"_s, {}},
            {"an address with an at sign for a mail link", u"LinkEMail"_s, u"o'neil@example.org"_s, {},
             u"LinkEMail|o'neil@example.org|o'neil@example.org"_s, {}},
            {"a leading at sign is no address", u"LinkEMail"_s, u"@home"_s, {}, u"LinkEMail||@home"_s, {}},
            {"an at sign is no web address", u"LinkURL"_s, u"anna@example.org"_s, {},
             u"LinkURL||anna@example.org"_s, {}},
            {"an empty cell", u"LinkFolder"_s, {}, {}, {}, {}},
            {"a mail link gives its bare address", u"LinkURL"_s, {},
             u"url(\"MAILTO:anna@example.org\",\"Anna\")"_s, u"LinkURL|anna@example.org|Anna"_s, {}},
            {"a web link keeps its target", u"SubLink"_s, {},
             u"url(\"https://example.org\",\"Beispiel\")"_s, u"SubLink|https://example.org|Beispiel"_s, {}},
            {"the preview of a memo link", u"Preview"_s, {}, u"url(\""_s + memoLink + u"\",\"Text\")"_s,
             {}, memoLink},
            {"a mail link has no preview", u"Preview"_s, {}, u"url(\"mailto:a@example.org\",\"A\")"_s,
             u"Preview|a@example.org|A"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one cell, so the formula of the last one is removed first and the text
        // then overwritten, also by a null one.
        sheet().setFormula(2, 3, {});
        sheet().setText(2, 3, c.typed);
        if (!c.formula.isEmpty())
            sheet().setFormula(2, 3, c.formula);
        dialogs.clear();
        previews.clear();
        // On an empty cell this command opens a dialog of its own first. Rejecting it ends the
        // command, so nothing reaches the Create Link recorder. The answer is set beforehand
        // because the dialog blocks.
        if (c.key == u"LinkFolder")
            answers.answerWith([](QDialog &dialog) { dialog.reject(); });
        w.edit(c.key);
        EXPECT_EQ(dialogs, c.dialog.isEmpty() ? QStringList() : QStringList{c.dialog});
        EXPECT_EQ(previews, c.preview.isEmpty() ? QStringList() : QStringList{c.preview});
    }
}

TEST_F(CalcLinkCommandsTest, ANotedMemoLinkOpensTheDialogOnceAndIsUsedUp)
{
    platform::CommandTool *noted = w.dock.addTool(u"BM7"_s, platform::ToolKind::Button);
    // The tag carries the link and the caption its title behind a prefix: "Memo: Müllers Angebot"
    // must arrive as "Müllers Angebot".
    noted->setTag(u"L|M|4|{CA1C0000-0000-4000-8000-00000000000C}||"_s);
    noted->setCaption(u"Memo: Müllers Angebot"_s);
    w.edit(u"BM7"_s);
    EXPECT_EQ(dialogs,
              QStringList{u"LinkQXkit|L|M|4|{CA1C0000-0000-4000-8000-00000000000C}||"
                          u"|Müllers Angebot"_s});
    // The command takes the tool out of the dock, so the noted link cannot be inserted a second
    // time.
    EXPECT_EQ(w.dock.tool(u"BM7"_s), nullptr);
}

TEST_F(CalcLinkCommandsTest, TheInsertedLinkCellByKind)
{
    const struct
    {
        const char *name;
        QString kind;
        QString address;
        QString title;
        // Decides the colour: the memo link expects 0x6417, the other kinds 0xFF0123.
        bool memoLink;
        QString formula;
        int colour;
    } cases[] = {
            {"a folder gets its separator", u"LinkFolder"_s, u"/home/anna/Büro"_s, u"Büro"_s, false,
             u"url(\"/home/anna/Büro/\",\"Büro\")"_s, 0xFF0123},
            {"a folder keeps its separator", u"LinkFolder"_s, u"/home/anna/"_s, u"Anna"_s, false,
             u"url(\"/home/anna/\",\"Anna\")"_s, 0xFF0123},
            {"a mail address gets its scheme", u"LinkEMail"_s, u"o'neil@example.org"_s, u"O'Neil"_s, false,
             u"url(\"mailto:o'neil@example.org\",\"O'Neil\")"_s, 0xFF0123},
            {"an empty title is the address", u"LinkURL"_s, u"https://example.org"_s, u"  "_s, false,
             u"url(\"https://example.org\",\"https://example.org\")"_s, 0xFF0123},
            {"a memo link in its own colour", u"LinkQXkit"_s, u"L|M|4|{A}||"_s, u"Text"_s, true,
             u"url(\"L|M|4|{A}||\",\"Text\")"_s, 0x6417},
    };
    // The cases write to the same cell one after the other, so from the second on the new link
    // also has to replace an existing one. A title of two spaces counts as empty.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(insert(c.kind, c.address, c.title, c.memoLink));
        EXPECT_EQ(sheet().formula(2, 3), c.formula);
        const G::CellFormat look = sheet().format(2, 3);
        EXPECT_EQ(look.type, G::CellType::StaticText);
        EXPECT_TRUE(look.underline);
        EXPECT_EQ(look.foreColor, G::OleColor(c.colour));
    }
    EXPECT_TRUE(w.saveEnabled());
}

TEST_F(CalcLinkCommandsTest, ALinkNeedsTheEditRightAndNoQuote)
{
    w.memo.rEdit = false;
    EXPECT_FALSE(insert(u"LinkURL"_s, u"https://example.org"_s, u"Beispiel"_s));
    w.memo.rEdit = true;
    answers.answer(AnswerOk);
    EXPECT_FALSE(insert(u"LinkURL"_s, u"https://example.org"_s, u"Das \"Beste\""_s));
    // One box for two refusals: the missing right is refused silently, the quote with a message.
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Create Link"_s);
    EXPECT_TRUE(sheet().formula(2, 3).isEmpty());
    EXPECT_FALSE(w.saveEnabled());
}

TEST_F(CalcLinkCommandsTest, RemovingALinkLeavesItsTitleAndUndoBringsItBack)
{
    // Written to the sheet directly and not by a command, so the insertion is the first step that
    // Undo can take back.
    sheet().setText(2, 3, u"alt"_s);
    ASSERT_TRUE(insert(u"LinkURL"_s, u"https://example.org"_s, u"Beispiel"_s));
    w.edit(u"LinkDelete"_s);
    EXPECT_TRUE(sheet().formula(2, 3).isEmpty());
    EXPECT_EQ(sheet().text(2, 3), u"Beispiel"_s);
    // The look goes back with the formula: insertion had set StaticText, the underline and the
    // link colour.
    const G::CellFormat plain = sheet().format(2, 3);
    EXPECT_EQ(plain.type, G::CellType::Edit);
    EXPECT_FALSE(plain.underline);
    EXPECT_EQ(plain.foreColor, G::OleColor(0));

    // Removal and insertion are separate steps: the first Undo restores the link, the second the
    // text from before it.
    w.edit(u"Undo"_s);
    EXPECT_EQ(sheet().formula(2, 3), u"url(\"https://example.org\",\"Beispiel\")"_s);
    w.edit(u"Undo"_s);
    EXPECT_EQ(sheet().text(2, 3), u"alt"_s);

    // A cell without a link is left alone: no step in the journal.
    w.edit(u"LinkDelete"_s);
    EXPECT_EQ(sheet().text(2, 3), u"alt"_s);
    // The insertion can still be repeated because the command before recorded nothing; a new step
    // would have ended the chain of undone ones.
    w.edit(u"Redo"_s);
    EXPECT_EQ(sheet().formula(2, 3), u"url(\"https://example.org\",\"Beispiel\")"_s);
}

TEST_F(CalcLinkCommandsTest, CopyingALinkGivesTheAddressToUse)
{
    // Relative targets start from the folder of DBPfad: Anhänge/Plan.pdf becomes
    // /home/anna/Daten/Anhänge/Plan.pdf. That folder is three levels deep, so four times .. leads
    // above the root; the target is then copied unchanged and a message says so.
    MemoWindowFacts::setProvider([] {
        MemoWindowFacts f;
        f.DBPfad = u"/home/anna/Daten/Memos.qxr"_s;
        return std::optional<MemoWindowFacts>(f);
    });
    const struct
    {
        const char *name;
        QString target;
        QString copied;
        bool told;
    } cases[] = {
            {"a mail link's bare address", u"mailto:o'neil@example.org"_s, u"o'neil@example.org"_s, false},
            {"a web address as it is", u"https://example.org/ä"_s, u"https://example.org/ä"_s, false},
            {"a relative file made absolute", u"Anhänge/Plan.pdf"_s, u"/home/anna/Daten/Anhänge/Plan.pdf"_s, false},
            {"a relative path above the root as it is", u"../../../../Plan.pdf"_s, u"../../../../Plan.pdf"_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(insert(u"LinkURL"_s, c.target, u"Titel"_s));
        if (c.told)
            answers.answer(AnswerOk);
        // The list of shown boxes grows over the cases, so the count from before the command is
        // subtracted.
        const qsizetype boxes = answers.shown().size();
        w.edit(u"LinkCopy"_s);
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied);
        EXPECT_EQ(answers.shown().size() - boxes, c.told ? 1 : 0);
    }
    // The provider is global and would otherwise go on answering in later tests.
    MemoWindowFacts::setProvider({});
}

TEST_F(CalcLinkCommandsTest, WithoutTheEditRightOnlyThePreviewOpens)
{
    const QString memoLink = u"L|M|4|{CA1C0000-0000-4000-8000-00000000000C}||"_s;
    w.memo.rEdit = false;
    sheet().setText(2, 3, u"www.example.org"_s);
    for (const QString &key : {u"LinkURL"_s, u"LinkEMail"_s, u"SubLink"_s, u"Preview"_s})
        w.edit(key);
    EXPECT_TRUE(dialogs.isEmpty());
    // Set on the sheet itself, as LinkInsert would refuse without the edit right.
    sheet().setFormula(2, 3, u"url(\""_s + memoLink + u"\",\"Text\")"_s);
    w.edit(u"Preview"_s);
    EXPECT_EQ(previews, QStringList{memoLink});
}

// What a memo link to the memo names of it: the active cell or the chosen block, by the kind
// and title the link is shown with.
TEST_F(CalcLinkCommandsTest, AMemoLinkNamesTheActiveCellOrTheChosenBlock)
{
    const QString invalid = Global::InvalidFileNameChars;
    // The characters are a global setting; the guard puts the old ones back on leaving the test,
    // also after a failed check.
    const auto restore = qScopeGuard([invalid] { Global::InvalidFileNameChars = invalid; });
    Global::InvalidFileNameChars = uR"(\/:?<>*|)"_s;
    sheet().setText(2, 3, u"Preis: <netto>"_s);
    CalcMemoLinkPlace place = MemoLinkPlaceOf(w.grid(), u"Angebote"_s, /*MakeFileLink*/ false);
    EXPECT_EQ(place.ZielArt, u"Single cell"_s);
    EXPECT_EQ(place.title, u"Preis netto"_s);
    // After the leading 1 come row and column of the first cell, then row and column of the last.
    // The block selected below as columns 2 to 4 and rows 3 to 7 therefore reads 1_3_2_7_4.
    EXPECT_EQ(place.position, u"1_3_2_3_2"_s);

    w.grid().setSelection({2, 3, 4, 7});
    place = MemoLinkPlaceOf(w.grid(), u"Angebote"_s, false);
    EXPECT_EQ(place.ZielArt, u"Cell Range"_s);
    EXPECT_EQ(place.position, u"1_3_2_7_4"_s);

    // An empty cell gives the element's title; a long text is shortened for the pane and for
    // a link file.
    w.grid().setActiveCell(5, 5);
    EXPECT_EQ(MemoLinkPlaceOf(w.grid(), u"Angebote"_s, false).title, u"Angebote"_s);
    sheet().setText(5, 5, QString(300, u'x'));
    // 252 characters and three dots make 255 for the pane; a link file gets the first 128 without
    // dots.
    EXPECT_EQ(MemoLinkPlaceOf(w.grid(), u"Angebote"_s, false).title, QString(252, u'x') + u"..."_s);
    EXPECT_EQ(MemoLinkPlaceOf(w.grid(), u"Angebote"_s, true).title, QString(128, u'x'));
}
