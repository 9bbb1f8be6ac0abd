// The size and insertion dialogs of calculation memos, opened by their commands on a stand-in
// memo window: the ranges and messages of the sizes, the maximum counts with their question
// and undo, and where the insertion puts its rows and columns.
#include "CalcMemoFixture.h"

#include <core/FakeMainWindow.h>

#include <editors/calc/frmDlgRowColIns.h>
#include <editors/calc/frmDlgRowColSize.h>
#include <platform/grid/GridTypes.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// The values are those of the Windows message box results IDOK, IDYES and IDNO.
enum { AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

const QString NumberMessage
        = u"The entered number can not be used. \r\rA whole number or a decimal is required."_s;

// GoogleTest builds a new fixture for each test, so the sheet, the undo steps and the queued
// answers start afresh every time. Members are destroyed in reverse order, so the memo window goes
// first and the main window last.
class RowColDialogs : public testing::Test
{
protected:
    // The size dialog of the command with the text typed into its entry and OK clicked; true
    // when it closed. refused: the message box that answers a refusal is expected.
    bool runSize(const QString &key, const QString &typed, bool refused = false)
    {
        bool closed = false;
        // Both answers have to be queued before the command runs, in the order of the windows:
        // first the size dialog, then the message box, which appears while the click on OK is
        // still being handled.
        answers.answerWith([&](QDialog &d) {
            // The cast to a reference throws when the command opens some other dialog, so a wrong
            // window cannot pass unnoticed.
            auto &dialog = dynamic_cast<frmDlgRowColSize &>(d);
            dialog.txtValue->setText(typed);
            // In the size and insertion dialogs button 1 is OK and button 0 is Cancel; the table
            // style dialog has them the other way round.
            dialog.cmdAction[1]->click();
            // The result is read directly after the click, while the dialog object still exists.
            // After a refusal it is not Accepted.
            closed = dialog.result() == QDialog::Accepted;
        });
        if (refused)
            answers.answer(AnswerOk);
        window.edit(key);
        return closed;
    }
    QString lastPrompt() const
    {
        // The first window shown is the dialog itself, so a message box is there only from the
        // second entry on. With the dialog alone the result is an empty string.
        return answers.shown().size() > 1 ? answers.shown().last().prompt : QString();
    }

    test::FakeMainWindow mainWindow; // shows the message boxes
    test::MsgBoxAnswers answers;
    test::StandInCalcWindow window;
};

} // namespace

// Both ends of a range belong to it: 0 and 1600 are accepted as row heights, 1600.5 and -1 are
// not. Text that is no number gets the general number message instead of the one with the range.
TEST(RowColDialogRanges, SizesWithinTheirRangesAreSetAndOthersRefusedWithTheirMessage)
{
    const struct
    {
        const char *name;
        const char16_t *key;
        QString typed;
        bool accepted;
        QString message;
    } cases[] = {
            {"row height 0", u"RowHeight", u"0"_s, true, {}},
            {"row height 1600", u"RowHeight", u"1600"_s, true, {}},
            {"row height 1600.5", u"RowHeight", u"1600.5"_s, false,
             u"The row height should be between 0 and 1,600"_s},
            {"row height -1", u"RowHeight", u"-1"_s, false,
             u"The row height should be between 0 and 1,600"_s},
            {"column width 1200", u"ColWidth", u"1200"_s, true, {}},
            {"column width 1201", u"ColWidth", u"1201"_s, false,
             u"The column width should be between 0 and 1,200 characters"_s},
            {"a word", u"RowHeight", u"abc"_s, false, NumberMessage},
            {"nothing", u"ColWidth", u""_s, false, NumberMessage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own window and answers, so a size set by one case cannot reach the
        // next and the number of windows shown counts for this case alone.
        test::FakeMainWindow mainWindow;
        test::StandInCalcWindow w;
        test::MsgBoxAnswers boxes;
        G::Sheet &sheet = w.sheet();
        // The block covers columns 2 to 3 and rows 2 to 3, so the same indices serve for heights
        // and widths below.
        w.grid().setSelection({2, 2, 3, 3});
        const double rowBefore = sheet.rowHeight(3), colBefore = sheet.columnWidth(3);
        bool closed = false, selected = false;
        boxes.answerWith([&](QDialog &d) {
            auto &dialog = dynamic_cast<frmDlgRowColSize &>(d);
            dialog.txtValue->setText(c.typed);
            dialog.cmdAction[1]->click();
            closed = dialog.result() == QDialog::Accepted;
            // This matters for refusals only: the dialog stays open and the wrong entry is
            // selected, ready to be typed over.
            selected = dialog.txtValue->selectedText() == c.typed;
        });
        // The second answer is queued only where a refusal is expected, since an accepted size
        // shows no message box.
        if (!c.accepted)
            boxes.answer(AnswerOk);
        w.edit(QString::fromUtf16(c.key));
        EXPECT_EQ(closed, c.accepted);
        const bool rows = QString::fromUtf16(c.key) == u"RowHeight"_s;
        if (c.accepted) {
            const double value = c.typed.toDouble();
            for (int i : {2, 3})
                EXPECT_EQ(rows ? sheet.rowHeight(i) : sheet.columnWidth(i), value);
            // One window means the dialog alone, without any message.
            EXPECT_EQ(boxes.shown().size(), 1);
        } else {
            EXPECT_EQ(rows ? sheet.rowHeight(3) : sheet.columnWidth(3), rows ? rowBefore : colBefore);
            // The dialog and its message make two. ASSERT ends the test before last() could read
            // the wrong window's prompt.
            ASSERT_EQ(boxes.shown().size(), 2);
            EXPECT_EQ(boxes.shown().last().prompt, c.message);
            EXPECT_TRUE(selected || c.typed.isEmpty()) << "the entry's text is selected again";
        }
    }
}

// Heights and widths start from the active cell's row and column, the maximum counts from the
// sheet's present limits. Opening the dialog selects the whole entry, so typing replaces it.
TEST_F(RowColDialogs, EachModeShowsItsCaptionsAndStartsFromTheGrid)
{
    G::Sheet &sheet = window.sheet();
    // The column comes first: column 4 and row 6. As the two differ, a dialog that mixed them up
    // would not show 21.5 for the row and 17 for the column.
    window.grid().setActiveCell(4, 6);
    sheet.setRowHeight(6, 21.5);
    sheet.setColumnWidth(4, 17);
    const struct
    {
        const char16_t *key;
        QString caption, label, start;
    } cases[] = {
            {u"RowHeight", u"Row Height"_s, u"&Row Height:"_s, u"21.5"_s},
            {u"ColWidth", u"Column Width"_s, u"&Column Width:"_s, u"17"_s},
            {u"RowMax", u"Maximum Number of Rows"_s, u"Row&count:"_s,
             QString::number(sheet.maxRows())},
            {u"ColMax", u"Maximum Number of Columns"_s, u"Column&count:"_s,
             QString::number(sheet.maxColumns())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        QString caption, label, start;
        bool allSelected = false;
        answers.answerWith([&](QDialog &d) {
            auto &dialog = dynamic_cast<frmDlgRowColSize &>(d);
            caption = dialog.windowTitle();
            label = dialog.lblWas->text();
            start = dialog.txtValue->text();
            allSelected = dialog.txtValue->selectedText() == start;
            // Cancel leaves the sheet as it is, which the next case needs because all of them
            // share one window.
            dialog.cmdAction[0]->click();
        });
        window.edit(QString::fromUtf16(c.key));
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(start, c.start);
        EXPECT_TRUE(allSelected);
    }
}

TEST_F(RowColDialogs, ARowHeightOnWholeColumnsSetsEveryRowAndUndoesInOneStep)
{
    G::Sheet &sheet = window.sheet();
    const double before = sheet.rowHeight(7);
    // All in place of the row numbers selects columns 2 to 3 as a whole. Every row crosses them,
    // so the height has to reach row 1, row 7 and the last row alike.
    window.grid().setSelection({2, G::All, 3, G::All});
    EXPECT_TRUE(runSize(u"RowHeight"_s, u"30"_s));
    for (int r : {1, 7, sheet.maxRows()})
        EXPECT_EQ(sheet.rowHeight(r), 30) << r;
    EXPECT_TRUE(window.spread().CanUndo());
    // A single Undo has to suffice, although the command changed every row of the sheet.
    window.edit(u"Undo"_s);
    EXPECT_EQ(sheet.rowHeight(7), before);
}

// Shrinking below the last row with data brings up a question. With data in row 80 and 50 typed,
// it names rows 51 to 80, that is from the new maximum plus one to the last row that holds
// something.
TEST_F(RowColDialogs, ASmallerMaximumThatDropsDataAsksAndCanBeUndone)
{
    G::Sheet &sheet = window.sheet();
    sheet.setText(2, 80, u"Endsumme für Müller's"_s);
    const int rowsBefore = sheet.maxRows();
    // The sheet must reach beyond row 80 from the start; otherwise the text would lie outside it
    // and the numbers in the question would not fit.
    ASSERT_GT(rowsBefore, 80);

    // No: nothing changes.
    answers.answerWith([](QDialog &d) {
        auto &dialog = dynamic_cast<frmDlgRowColSize &>(d);
        dialog.txtValue->setText(u"50"_s);
        dialog.cmdAction[1]->click();
    });
    // The dialog's own OK is not enough here; this answers the question that follows it.
    answers.answer(AnswerNo);
    window.edit(u"RowMax"_s);
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().last().prompt,
              u"Rows 51 to 80 hold data, which a smaller number of rows deletes.\r\rDo you "
              u"want to go on?"_s);
    EXPECT_EQ(sheet.maxRows(), rowsBefore);
    EXPECT_EQ(sheet.text(2, 80), u"Endsumme für Müller's"_s);

    // Yes: the rows go, and Undo brings them back.
    answers.answerWith([](QDialog &d) {
        auto &dialog = dynamic_cast<frmDlgRowColSize &>(d);
        dialog.txtValue->setText(u"50"_s);
        dialog.cmdAction[1]->click();
    });
    answers.answer(AnswerYes);
    window.edit(u"RowMax"_s);
    EXPECT_EQ(sheet.maxRows(), 50);
    EXPECT_TRUE(sheet.text(2, 80).isEmpty());
    EXPECT_TRUE(window.saveEnabled());
    window.edit(u"Undo"_s);
    EXPECT_EQ(sheet.text(2, 80), u"Endsumme für Müller's"_s);
    // Undo must bring back enough rows to hold the text in row 80; the test leaves open whether
    // the former maximum returns exactly.
    EXPECT_GE(sheet.maxRows(), 80);
}

TEST_F(RowColDialogs, MaximumCountsTakeWholeNumbersWithinTheGridsLimits)
{
    G::Sheet &sheet = window.sheet();
    const int colsBefore = sheet.maxColumns();
    // One entry for each way to fail: below the range, not a whole number, and one above the
    // grid's limit.
    for (const QString &typed : {u"0"_s, u"2.5"_s, QString::number(G::MaxColumnCount + 1)}) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_FALSE(runSize(u"ColMax"_s, typed, /*refused*/ true));
        // The first 51 characters end inside the word "between", so the comparison does not depend
        // on the limits that follow in the message.
        EXPECT_EQ(lastPrompt().left(51), u"The number of columns should be a whole number betw"_s);
        EXPECT_EQ(sheet.maxColumns(), colsBefore);
    }
    // Growing and shrinking over empty columns asks nothing.
    EXPECT_TRUE(runSize(u"ColMax"_s, u"300"_s));
    EXPECT_EQ(sheet.maxColumns(), 300);
    EXPECT_TRUE(runSize(u"ColMax"_s, u"20"_s));
    EXPECT_EQ(sheet.maxColumns(), 20);
}

// New rows or columns go before the first or behind the last one selected, and their number comes
// from the entry, not from the size of the selection. With rows 4 to 6 selected and two rows
// inserted below, a marker in row 7 moves to row 9 while one in row 6 stays.
TEST(RowColDialogInsertion, TheInsertionPutsItsCountWhereTheOptionsSay)
{
    const struct
    {
        const char *name;
        // Column, row, last column, last row. In some cases the marker lies outside the selected
        // columns or rows and must still move, since whole rows and columns are inserted: row 4
        // selected in column 2 also shifts the marker in column 1.
        G::CellRange selection;
        bool columns;
        bool behind;
        int count;
        // A marker cell before and where it is afterwards.
        int col, row, colAfter, rowAfter;
    } cases[] = {
            {"two rows below rows 4 to 6", {1, 4, 1, 6}, false, true, 2, 1, 7, 1, 9},
            {"two rows below keep row 6", {1, 4, 1, 6}, false, true, 2, 1, 6, 1, 6},
            {"one row above row 4", {2, 4, 2, 4}, false, false, 1, 1, 4, 1, 5},
            {"three columns before C to E", {3, 1, 5, 1}, true, false, 3, 3, 2, 6, 2},
            {"one column after C to E", {3, 1, 5, 1}, true, true, 1, 6, 2, 7, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeMainWindow mainWindow;
        test::StandInCalcWindow w;
        test::MsgBoxAnswers boxes;
        w.sheet().setText(c.col, c.row, u"Marke"_s);
        w.grid().setSelection(c.selection);
        boxes.answerWith([&](QDialog &d) {
            auto &dialog = dynamic_cast<frmDlgRowColIns &>(d);
            // Option 0 stands for rows and option 1 for columns; in optWo, 0 is before and 1 is
            // behind the selection.
            dialog.optWas[c.columns ? 1 : 0]->click();
            dialog.optWo[c.behind ? 1 : 0]->click();
            dialog.txtValue->setText(QString::number(c.count));
            dialog.cmdAction[1]->click();
        });
        w.edit(u"RowOrColInsert"_s);
        EXPECT_EQ(w.sheet().text(c.colAfter, c.rowAfter), u"Marke"_s);
        EXPECT_TRUE(w.spread().CanUndo());
    }
}

// A count of 0 is refused when OK is clicked, not while it is typed, and Cancel works with the bad
// count still in the entry.
TEST_F(RowColDialogs, TheInsertionRefusesCountsBelowOneOnOkOnly)
{
    // The marker sits directly below the selected row, so a row inserted above or below row 1
    // would push it to row 3.
    window.sheet().setText(1, 2, u"Marke"_s);
    window.grid().setSelection({1, 1, 1, 1});
    bool closedOnOk = true, closedOnCancel = false;
    answers.answerWith([&](QDialog &d) {
        auto &dialog = dynamic_cast<frmDlgRowColIns &>(d);
        dialog.txtValue->setText(u"0"_s);
        dialog.cmdAction[1]->click();
        closedOnOk = dialog.result() == QDialog::Accepted;
        dialog.cmdAction[0]->click();
        closedOnCancel = dialog.result() == QDialog::Rejected;
    });
    // Answers the message that the click on OK brings up; the Cancel click after it needs no
    // answer.
    answers.answer(AnswerOk);
    window.edit(u"RowOrColInsert"_s);
    EXPECT_FALSE(closedOnOk);
    EXPECT_TRUE(closedOnCancel);
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().last().prompt, u"Enter a positive integer number."_s);
    EXPECT_EQ(window.sheet().text(1, 2), u"Marke"_s);
}

TEST_F(RowColDialogs, ColumnsChangeTheCountLabelAndThePositionsAndRowsBringThemBack)
{
    QStringList seen;
    answers.answerWith([&](QDialog &d) {
        auto &dialog = dynamic_cast<frmDlgRowColIns &>(d);
        // Joins the three captions that depend on the choice into one string, so each state of the
        // dialog can be compared as a whole.
        const auto texts = [&] {
            seen << dialog.lblInf[1]->text() + u" | "_s + dialog.optWo[0]->text() + u" | "_s
                            + dialog.optWo[1]->text();
        };
        // Read before any click, so this also checks that the dialog opens set to rows.
        texts();
        dialog.optWas[1]->click();
        texts();
        dialog.optWas[0]->click();
        texts();
        dialog.cmdAction[0]->click();
    });
    window.edit(u"RowOrColInsert"_s);
    EXPECT_EQ(seen,
              QStringList({u"Number of Rows: | Above Selected Row | Below Selected Row"_s,
                           u"Number of Columns: | Before Selected Column | After Selected Column"_s,
                           u"Number of Rows: | Above Selected Row | Below Selected Row"_s}));
}

TEST_F(RowColDialogs, WithoutTheEditRightNoDialogOpens)
{
    // Without this right the commands must end before they create a window. No answers are queued,
    // as none should be needed.
    window.memo.rEdit = false;
    for (const QString &key : {u"RowOrColInsert"_s, u"RowHeight"_s, u"ColMax"_s})
        window.edit(key);
    EXPECT_TRUE(answers.shown().isEmpty());
}
