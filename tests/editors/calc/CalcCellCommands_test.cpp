// The cell commands of calculation memos on a stand-in memo window: page breaks at the
// selection and their marks, comments in the notes, synonyms and look-ups for a cell's text,
// pictures into cells and out to a viewer, each change with its journal step.
#include "CalcMemoFixture.h"

#include <support/TestFiles.h>

#include <core/FakeMainWindow.h>
#include <core/Global.h>
#include <core/GlobalTempFolder.h>
#include <editors/calc/CalcCellCommands.h>
#include <editors/calc/PageBreakLines.h>
#include <platform/shell/ShellExecute.h>

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;
using G::CellRange;

namespace {

// The button number queued as the reply to the message box that follows a file that is no picture.
enum { AnswerOk = 1 };

class CellCommands : public testing::Test
{
protected:
    // The opener is set in the constructor's body, when `opened` already exists. A link or picture
    // that a command wants to show ends up in that list and starts no browser or viewer.
    CellCommands()
    {
        platform::shell::SetDocumentOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    // The opener and the comment hook hold `this`, and the thesaurus hook holds references to a
    // test's locals. Left in place they would be called in a later test with objects that are
    // gone. The body runs before the members are destroyed, so `opened` outlives the opener that
    // writes to it.
    ~CellCommands() override
    {
        platform::shell::SetDocumentOpener({});
        CalcCellHooks::CommentDialog = {};
        CalcCellHooks::ThesaurusDialog = {};
    }
    // Column first, then row, both counted from 1: select(2, 3) is cell B3.
    void select(int col, int row) { window.grid().setActiveCell(col, row); }
    void undo() { window.edit(u"Undo"_s); }
    G::Sheet &sheet() { return window.sheet(); }
    // The steps that Undo can take back.
    int steps()
    {
        // The result is 0 when the journal's pointer has reached its sheet count. Most checks
        // compare the value before and after a command, so steps left by earlier cases of a loop
        // don't disturb them.
        const UndoJournal &j = window.spread().journal();
        return j.sheetCount() - j.pointer();
    }
    // The comment dialog, as a user leaves it with the text typed (Cancel: tag = the text).
    void answerComment(const QString &typed, bool cancelled = false)
    {
        // The hook stays installed after this method returns, so it takes its own copies of the
        // text and the flag. The command tells a change by comparing the answer's two parts. OK
        // over "alt" with "neu" gives {"alt", "neu"}, a change; Cancel with "xyz" gives {"xyz",
        // "xyz"}, which counts as none even though the typed text differs from the old comment.
        CalcCellHooks::CommentDialog = [this, typed, cancelled](const QString &caption,
                                                                const QString &comment) {
            shownCaption = caption;
            shownComment = comment;
            return CalcCellHooks::CommentAnswer{cancelled ? typed.trimmed() : comment, typed};
        };
    }

    // Members are destroyed in reverse order, so the memo window goes before the main window and
    // the message box answers it was created after.
    test::FakeMainWindow mainWindow;
    test::MsgBoxAnswers answers;
    test::StandInCalcWindow window;
    QList<QUrl> opened;
    // Still empty after a command means that the comment dialog was not asked; the test without
    // the edit right relies on this.
    QString shownCaption;
    QString shownComment;
};

} // namespace

// The selection is three columns wide and four rows high, so a break on its last row or column
// would be noticed. For B2 it is B2:D5, and the breaks belong to row 2 and column 2.
TEST_F(CellCommands, APageBreakGoesOnTheSelectionsFirstRowAndColumnButNeverRowOrColumnOne)
{
    const struct
    {
        const char *name;
        int col, row;
        bool rowBreak, colBreak;
    } cases[] = {
            {"A1", 1, 1, false, false},
            {"B1", 2, 1, false, true},
            {"A2", 1, 2, true, false},
            {"B2", 2, 2, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that breaks and journal steps of the case before can't be
        // mistaken for this one's.
        test::StandInCalcWindow w;
        w.grid().setSelection({c.col, c.row, c.col + 2, c.row + 3});
        w.edit(u"PageBreak"_s);
        // This holds for A1 too: the command leaves a step in the journal even where neither a row
        // nor a column break can be set.
        EXPECT_TRUE(w.spread().CanUndo());
        EXPECT_EQ(w.sheet().rowPageBreak(c.row), c.rowBreak);
        EXPECT_EQ(w.sheet().columnPageBreak(c.col), c.colBreak);
        const G::Border line{PageBreakLines::LineColor, PageBreakLines::LineStyle};
        // Column 7 and, below, row 9 lie outside every selection of the table, which ends at D5 at
        // the latest. The mark therefore has to run along the row and the column beyond the
        // selected cells.
        EXPECT_EQ(w.sheet().border(7, c.row, G::SideTop) == line, c.rowBreak);
        EXPECT_EQ(w.sheet().border(c.col, 9, G::SideLeft) == line, c.colBreak);
    }
}

// The break and its visible line are two things: the break is a property of the row or column, the
// line is a cell border. Hiding for printing takes away the border and must leave the break, while
// toggling off removes both.
TEST_F(CellCommands, APageBreakTogglesOffHidesForPrintingAndComesBackWithUndo)
{
    select(2, 2);
    window.edit(u"PageBreak"_s);
    // Printing hides the marked lines and shows them again.
    window.spread().ZeigePageBreakLinie(false);
    // Style 0 is a border without a line. Cells away from the selected one are read, since the
    // line has to vanish along its whole length.
    EXPECT_EQ(sheet().border(5, 2, G::SideTop).style, 0);
    EXPECT_EQ(sheet().border(2, 5, G::SideLeft).style, 0);
    window.spread().ZeigePageBreakLinie(true);
    EXPECT_EQ(sheet().border(5, 2, G::SideTop).style, PageBreakLines::LineStyle);

    // The same command on the same cell, which now has both breaks, takes both away.
    window.edit(u"PageBreak"_s);
    EXPECT_FALSE(sheet().rowPageBreak(2));
    EXPECT_FALSE(sheet().columnPageBreak(2));
    EXPECT_EQ(sheet().border(5, 2, G::SideTop).style, 0);
    EXPECT_EQ(sheet().border(2, 5, G::SideLeft).style, 0);

    undo();
    EXPECT_TRUE(sheet().rowPageBreak(2));
    EXPECT_TRUE(sheet().columnPageBreak(2));
    // The restored break is marked: printing still hides its line.
    window.spread().ZeigePageBreakLinie(false);
    EXPECT_EQ(sheet().border(5, 2, G::SideTop).style, 0);
    window.spread().ZeigePageBreakLinie(true);
    EXPECT_EQ(sheet().border(5, 2, G::SideTop).style, PageBreakLines::LineStyle);
    // The second Undo reaches the first PageBreak command directly. Hiding and showing the lines
    // in between must therefore add no step of its own, or this Undo would take back the wrong
    // thing.
    undo();
    EXPECT_FALSE(sheet().rowPageBreak(2));
    EXPECT_FALSE(sheet().columnPageBreak(2));
}

// A stored note is the author's name, a colon, a line end and the trimmed comment. The comparison
// with the old comment ignores letter case and outer blanks, so "ALT" or "alt  " over "alt" keeps
// both the old text and Ann as its author.
TEST_F(CellCommands, ACommentIsStoredWithTheAuthorOnlyWhenItReallyChanged)
{
    window.memo.UserFullName = u"Zoë Müller"_s;
    const struct
    {
        const char *name;
        QString note; // before
        QString typed;
        bool cancelled;
        QString stored; // the note afterwards
    } cases[] = {
            {"new",
             {},
             u"  Preis prüfen\nbis Mai "_s,
             false,
             u"Zoë Müller:\r\nPreis prüfen\nbis Mai"_s},
            {"changed", u"Ann:\r\nalt"_s, u"neu"_s, false, u"Zoë Müller:\r\nneu"_s},
            {"letter case only", u"Ann:\r\nalt"_s, u"ALT"_s, false, u"Ann:\r\nalt"_s},
            {"blanks only", u"Ann:\r\nalt"_s, u"alt  "_s, false, u"Ann:\r\nalt"_s},
            {"cleared", u"Ann:\r\nalt"_s, u"  "_s, false, {}},
            {"cancelled", u"Ann:\r\nalt"_s, u"xyz"_s, true, u"Ann:\r\nalt"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The note is put on the sheet directly, before the steps are counted, so that the count
        // below shows the command's own step and nothing of the preparation.
        sheet().setNote(3, 4, c.note);
        select(3, 4);
        answerComment(c.typed, c.cancelled);
        const int before = steps();
        window.edit(u"CellTipEdit"_s);
        EXPECT_EQ(shownCaption, u" Cell Comment"_s);
        // The dialog gets the comment without the author's line: for "Ann:\r\nalt" it shows "alt".
        EXPECT_EQ(shownComment, CalcCellCommands::CommentOfNote(c.note));
        // When cleared, the typed blanks trim to nothing and the whole note goes, with no author's
        // line left behind. In the new comment the outer blanks go but the line break inside
        // stays.
        EXPECT_EQ(sheet().note(3, 4), c.stored);
        // A step is expected exactly when the note differs from before; an unchanged comment must
        // not leave an Undo that does nothing.
        EXPECT_EQ(steps(), before + (c.stored != c.note ? 1 : 0));
        if (c.stored != c.note) {
            undo();
            EXPECT_EQ(sheet().note(3, 4), c.note);
        }
    }
}

TEST_F(CellCommands, DeletingACommentIsOneStepAndWithoutACommentNoStep)
{
    sheet().setNote(2, 2, u"Ann:\r\nalt"_s);
    select(2, 2);
    window.edit(u"CellTipDel"_s);
    EXPECT_TRUE(sheet().note(2, 2).isEmpty());
    EXPECT_TRUE(window.saveEnabled());
    const int after = steps();
    // The cell has no comment any more. The Undo below still brings back the old note, which shows
    // that this second call put no empty step on top of the deletion.
    window.edit(u"CellTipDel"_s);
    EXPECT_EQ(steps(), after);
    undo();
    EXPECT_EQ(sheet().note(2, 2), u"Ann:\r\nalt"_s);
}

TEST_F(CellCommands, WithoutTheEditRightNoCommentAndNoBreakChanges)
{
    window.memo.rEdit = false;
    select(2, 2);
    // The dialog would answer with a new text if it came up, so the empty note and caption below
    // show that the command stops before asking.
    answerComment(u"neu"_s);
    window.edit(u"CellTipAdd"_s);
    window.edit(u"PageBreak"_s);
    EXPECT_TRUE(shownCaption.isEmpty());
    EXPECT_TRUE(sheet().note(2, 2).isEmpty());
    EXPECT_FALSE(sheet().rowPageBreak(2));
    EXPECT_EQ(steps(), 0);
}

// The text after the author keeps its own colons: "10:30 Uhr: Anruf" comes back whole. A note with
// no colon at all counts as comment from its first character.
TEST(CellNotes, TheCommentIsWhatFollowsTheAuthorsColon)
{
    const struct
    {
        const char *name;
        QString note;
        QString comment;
    } cases[] = {
            {"author and text", u"Ann:\r\nPreis"_s, u"Preis"_s},
            {"colons in the text", u"Ann:\r\n10:30 Uhr: Anruf"_s, u"10:30 Uhr: Anruf"_s},
            {"no author", u"nur Text"_s, u"nur Text"_s},
            {"empty", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalcCellCommands::CommentOfNote(c.note), c.comment);
    }
}

// The word comes from the caption of the tool whose key is run. Both bracketed parts and the
// blanks around them are dropped, wherever they stand: "(eingeschossiges) Heim (ugs.)" leaves
// "Heim".
TEST_F(CellCommands, ASynonymReplacesTheCellsTextWithoutItsNotesInBrackets)
{
    sheet().setText(2, 3, u"Haus"_s);
    select(2, 3);
    platform::CommandTool *entry = window.dock.addTool(u"thes0"_s, platform::ToolKind::Button);
    entry->setCaption(u"(eingeschossiges) Heim (ugs.)"_s);
    window.edit(u"thes0"_s);
    EXPECT_EQ(sheet().text(2, 3), u"Heim"_s);
    undo();
    EXPECT_EQ(sheet().text(2, 3), u"Haus"_s);
}

TEST_F(CellCommands, TheThesaurusIsAskedForTheLookedUpWordAndAnEmptyAnswerChangesNothing)
{
    sheet().setText(2, 3, u"Haus"_s);
    select(2, 3);
    // The word to look up travels in the tool's parameter, not in its caption.
    window.dock.addTool(u"Thesaurus"_s, platform::ToolKind::Button)->setParameter(u"Haus"_s);
    QStringList asked;
    QString answer = u"Gebäude (Oberbegriff)"_s;
    // `answer` is held by reference, so clearing it further down changes what the next call
    // returns without setting the hook again.
    CalcCellHooks::ThesaurusDialog = [&](const QString &word) {
        asked << word;
        return answer;
    };
    window.edit(u"Thesaurus"_s);
    EXPECT_EQ(asked, QStringList{u"Haus"_s});
    EXPECT_EQ(sheet().text(2, 3), u"Gebäude"_s);
    answer.clear();
    const int before = steps();
    // An empty answer is a dialog left without a choice. It must not be taken as a synonym, which
    // would empty the cell.
    window.edit(u"Thesaurus"_s);
    EXPECT_EQ(sheet().text(2, 3), u"Gebäude"_s);
    EXPECT_EQ(steps(), before);
}

TEST_F(CellCommands, ASynonymReplacesTheSelectionOfTheCellEditorKeepingItsBlanks)
{
    window.show();
    sheet().setText(2, 2, u"ein Haus hier"_s);
    select(2, 2);
    window.grid().setEditMode(true);
    ASSERT_TRUE(window.grid().isEditing());
    auto *edit = window.grid().findChild<QLineEdit *>();
    ASSERT_TRUE(edit);
    // In "ein Haus hier" position 3 is the blank before Haus, and six characters reach to the
    // blank after it. Only the word between is replaced; without putting the blanks back the
    // result would be "einHeimhier".
    edit->setSelection(3, 6); // " Haus "
    window.dock.addTool(u"thes1"_s, platform::ToolKind::Button)->setCaption(u"Heim"_s);
    window.edit(u"thes1"_s);
    EXPECT_EQ(edit->text(), u"ein Heim hier"_s);

    // Without a selection the editor ends and the word becomes the cell's text.
    edit->deselect();
    window.edit(u"thes1"_s);
    EXPECT_FALSE(window.grid().isEditing());
    EXPECT_EQ(sheet().text(2, 2), u"Heim"_s);
    // One Undo returns "ein Heim hier", not the original "ein Haus hier": the editor's text went
    // into the cell when editing ended, before the synonym replaced it.
    undo();
    EXPECT_EQ(sheet().text(2, 2), u"ein Heim hier"_s);
}

// The text is looked for in this order: the editor's selection, the editor's whole text, the
// cell's text. A blank arrives in the address as a plus sign.
TEST_F(CellCommands, ALookUpSendsTheEditorsSelectionOrElseTheCellsText)
{
    window.show();
    sheet().setText(2, 2, u"Kaffee Bohne"_s);
    select(2, 2);
    window.edit(u"WikiSuche"_s);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.last().toString().contains(u"Kaffee+Bohne"_s))
            << opened.last().toString().toStdString();

    window.grid().setEditMode(true);
    auto *edit = window.grid().findChild<QLineEdit *>();
    ASSERT_TRUE(edit);
    // "Kaffee " takes up positions 0 to 6, so five characters from 7 are "Bohne".
    edit->setSelection(7, 5);
    window.edit(u"GoogleSuche"_s);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.last().toString().contains(u"Bohne"_s));
    EXPECT_FALSE(opened.last().toString().contains(u"Kaffee"_s));

    // Nothing selected in the editor: what has been typed there, not the cell's older text.
    edit->setText(u"Tee Blatt"_s);
    edit->deselect();
    window.edit(u"GoogleSuche"_s);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened.last().toString().contains(u"Tee+Blatt"_s))
            << opened.last().toString().toStdString();

    // An empty cell looks nothing up.
    window.grid().setEditMode(false);
    select(5, 5);
    window.edit(u"WoertbSuche"_s);
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(answers.shown().isEmpty());
}

// Adds picture files on disk and a scripted file dialog to the fixture above, whose opener and
// hooks stay in force.
class CellPictures : public CellCommands
{
protected:
    // The file dialog answered with the path.
    void choose(const QString &path)
    {
        // The lambda runs later, when the command opens its dialog, and so holds a copy of the
        // path. It fills in the name field and accepts the dialog itself.
        answers.answerWith([path](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
            dialog.done(QDialog::Accepted);
        });
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        test::writeFile(path, bytes);
        return path;
    }
    // Removes its files when the fixture is destroyed, also after a failed check.
    QTemporaryDir dir;
};

TEST_F(CellPictures, APictureFillsTheActiveCellWhichFitsItAndUndoBringsTheCellBack)
{
    sheet().setText(2, 3, u"alt"_s);
    // The sizes are taken before the command, as the picture enlarges both the column and the row
    // and Undo has to restore exactly these values.
    const double width = sheet().columnWidth(2), height = sheet().rowHeight(3);
    select(2, 3);
    choose(writeFile(u"bild.png"_s, test::pngPicture(180, 90)));
    window.edit(u"InsertImage"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Insert Picture or Graphic"_s);
    EXPECT_EQ(sheet().cellType(2, 3), G::CellType::Picture);
    // The cell holds the file's bytes as they were, not a picture encoded anew.
    EXPECT_EQ(sheet().picture(2, 3), test::pngPicture(180, 90));
    EXPECT_GT(sheet().columnWidth(2), width);
    EXPECT_GT(sheet().rowHeight(3), height);
    EXPECT_TRUE(window.saveEnabled());

    // One Undo takes back the cell type, the picture, the lost text and both sizes together.
    undo();
    EXPECT_EQ(sheet().cellType(2, 3), G::CellType::Edit);
    EXPECT_TRUE(sheet().picture(2, 3).isEmpty());
    EXPECT_EQ(sheet().text(2, 3), u"alt"_s);
    EXPECT_DOUBLE_EQ(sheet().columnWidth(2), width);
    EXPECT_DOUBLE_EQ(sheet().rowHeight(3), height);
}

TEST_F(CellPictures, AFileThatIsNoPictureIsToldAndChangesNothing)
{
    sheet().setText(2, 3, u"alt"_s);
    select(2, 3);
    const QString path = writeFile(u"kein.png"_s, "no picture at all");
    // Two answers are queued in the order of the dialogs: first the file dialog gets the path,
    // then the message box gets its button.
    choose(path);
    answers.answer(AnswerOk);
    window.edit(u"InsertImage"_s);
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_TRUE(answers.shown().last().prompt.contains(path));
    EXPECT_EQ(sheet().cellType(2, 3), G::CellType::Edit);
    EXPECT_EQ(sheet().text(2, 3), u"alt"_s);
    EXPECT_EQ(steps(), 0);
}

TEST_F(CellPictures, ADoubleClickShowsThePictureAsABitmapInThePrivateTempFolder)
{
    // The folder has to exist before a picture is shown, since the bitmap is written there for the
    // viewer.
    ASSERT_TRUE(Global::EnsureTempFolder());
    window.memo.aktNode.Text = u"../Preise/2024: Ölpreise"_s;
    sheet().applyFormat(CellRange::cell(2, 2), G::FormatLayer().setType(G::CellType::Picture));
    sheet().setPicture(2, 2, test::pngPicture(30, 20));
    sheet().setText(3, 3, u"Text"_s);
    // A cell that holds text must open nothing.
    CalcCellCommands::ShowPicture(*window.editor, 3, 3);
    EXPECT_TRUE(opened.isEmpty());

    CalcCellCommands::ShowPicture(*window.editor, 2, 2);
    ASSERT_EQ(opened.size(), 1);
    const QString path = opened.first().toLocalFile();
    EXPECT_EQ(path,
              Global::TempFolder + CalcCellCommands::PictureFileName(window.memo.aktNode.Text));
    // The PNG of the cell has become a bitmap of the same 30 by 20 pixels.
    const QImage shown(path, "BMP");
    EXPECT_EQ(shown.size(), QSize(30, 20));
    Global::CleanUpTempFolder();
}

// Slashes, backslashes and line breaks are dropped from the title, while dots stay. That is enough
// because the name starts with "Cut of ": a title of ".." gives "Cut of ...bmp", a plain file name
// and not the parent folder.
TEST(CellPictureFile, TheTitleCannotLeaveTheTempFolder)
{
    const struct
    {
        const char *name;
        QString title;
        QString file;
    } cases[] = {
            {"plain", u"Preise 2024"_s, u"Cut of Preise 2024.bmp"_s},
            {"separators", u"../a/b\\c"_s, u"Cut of ..abc.bmp"_s},
            {"only dots", u".."_s, u"Cut of ...bmp"_s},
            {"line break", u"a\nb"_s, u"Cut of ab.bmp"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = CalcCellCommands::PictureFileName(c.title);
        EXPECT_EQ(file, c.file);
        EXPECT_FALSE(file.contains(u'/'));
    }
}
