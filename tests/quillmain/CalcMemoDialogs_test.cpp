// The dialogs of calculation memos in the running program, reached from the menus: a row
// height and an insertion of rows on the grid, find and replace over the memo's cells, and the
// tax calculator over a grid selection or a text memo's selection.
#include <editors/calc/frmDlgRowColIns.h>
#include <editors/calc/frmDlgRowColSize.h>
#include <editors/calc/frmMwStCalc.h>
#include <editors/calc/frmReplaceGrd.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// Runs dialogs of the calculation and text memo editors inside a complete program and checks what
// they leave in the cells, the clipboard and the list of dialogs shown. A test opens a memo, fills
// it, queues answers for the modal dialogs to come and then clicks the menu entry. The order
// matters, because a queued callback runs while that click is still in progress. The find and
// replace dialog is the exception: it stays open beside the memo and is driven directly after the
// click. Cells are addressed by column first and row second, so 1, 2 is A2.
enum { AnswerOk = 1, AnswerNo = 7 };

class CalcMemoDialogs : public testing::Test
{
protected:
    // gtest destroys the fixture after TearDown, and the program with it, so the answer must
    // already be queued here. It is queued only while a memo has unsaved changes.
    void TearDown() override
    {
        // The program's end asks about a changed memo.
        if (program->hasMemoWindow() && program->saveEnabled())
            program->answers().answer(AnswerNo);
    }
    // Asks the program for its grid on each call instead of keeping a reference, so a test that
    // changes memos in between reads the current one.
    G::Sheet &sheet() const { return program->grid().sheet(); }

    // Held by pointer, which lets the const sheet() still hand out a sheet that can be changed.
    // gtest builds a new fixture for each test, so no test sees another's memos.
    std::unique_ptr<test::RunningProgram> program = std::make_unique<test::RunningProgram>();
};

} // namespace

TEST_F(CalcMemoDialogs, TheRowHeightFromTheFormatMenuSetsTheSelectedRowsAndIsSaved)
{
    const QString id = program->newCalcMemo(u"Höhen für Müller's"_s);
    program->typeIntoCell(1, 2, u"12"_s);
    // The menu entry works on the selected rows, so the click settles that this is row 2, wherever
    // typing left the active cell.
    program->clickCell(1, 2);
    program->answers().answerWith([](QDialog &d) {
        // The cast is to a reference: if another dialog came up it throws std::bad_cast instead of
        // filling in the wrong fields.
        auto &dialog = dynamic_cast<frmDlgRowColSize &>(d);
        dialog.txtValue->setText(u"30"_s);
        dialog.cmdAction[1]->click();
    });
    program->clickMenuItem(program->mainBars(), u"RowFormat"_s, u"RowHeight"_s);
    EXPECT_EQ(sheet().rowHeight(2), 30);
    // The row below shows that the height went to the selected row and not to the whole sheet.
    EXPECT_NE(sheet().rowHeight(3), 30);
    EXPECT_TRUE(program->saveEnabled());
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(program->answers().shown().first().title, u"Row Height"_s);
}

TEST_F(CalcMemoDialogs, RowsInsertedFromTheInsertMenuMoveTheCellsBelowAndUndoTakesThemOut)
{
    program->newCalcMemo();
    program->typeIntoCell(1, 1, u"oben"_s);
    program->typeIntoCell(1, 2, u"unten"_s);
    program->clickCell(1, 1);
    program->answers().answerWith([](QDialog &d) {
        auto &dialog = dynamic_cast<frmDlgRowColIns &>(d);
        // This choice inserts after the active row: "oben" stays in row 1, and two new rows move
        // "unten" from row 2 to row 4.
        dialog.optWo[1]->click();
        dialog.txtValue->setText(u"2"_s);
        dialog.cmdAction[1]->click();
    });
    program->clickMenuItem(program->mainBars(), u"mnuInsert"_s, u"RowOrColInsert"_s);
    EXPECT_EQ(sheet().text(1, 1), u"oben"_s);
    EXPECT_TRUE(sheet().text(1, 2).isEmpty());
    EXPECT_EQ(sheet().text(1, 4), u"unten"_s);
    // A single Undo has to take out both rows, as they came in as one step.
    program->clickMenuItem(program->mainBars(), u"mnuBearbeiten"_s, u"Undo"_s);
    EXPECT_EQ(sheet().text(1, 2), u"unten"_s);
}

TEST_F(CalcMemoDialogs, ACountThatWouldPushCellsOffTheSheetIsRefusedAndTheCellsStay)
{
    program->newCalcMemo();
    program->typeIntoCell(1, 1, u"oben"_s);
    program->typeIntoCell(1, 2, u"unten"_s);
    // A cell in the second column gives the column case something to push off the sheet, as
    // "unten" in row 2 does for the row cases.
    program->typeIntoCell(2, 1, u"rechts"_s);
    const struct
    {
        const char *name;
        int what; // 0 rows, 1 columns
        const char16_t *count;
        const char16_t *refusal;
    } cases[] = {
            {"AllRowsOfTheSheet",
             0,
             u"1048576",
             u"Enter a smaller number: cells would move past the last row (1,048,576)."},
            {"TheLargestWholeNumber",
             0,
             u"2147483647",
             u"Enter a smaller number: cells would move past the last row (1,048,576)."},
            {"AllColumnsOfTheSheet",
             1,
             u"16384",
             u"Enter a smaller number: cells would move past the last column (16,384)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        program->clickCell(1, 1);
        // The list of shown dialogs grows over the whole loop, so each case counts from here: one
        // insert dialog and one refusal make two more.
        const qsizetype before = program->answers().shown().size();
        bool stayedOpen = false;
        program->answers()
                .answerWith([&](QDialog &d) {
                    // The refusal box opens inside the click on cmdAction[1], while this callback
                    // is still running, and takes the second queued answer. The dialog must then
                    // still be open for another number, which can only be seen here, before
                    // cmdAction[0] closes it.
                    auto &dialog = dynamic_cast<frmDlgRowColIns &>(d);
                    dialog.optWas[c.what]->click();
                    dialog.optWo[1]->click();
                    dialog.txtValue->setText(QString::fromUtf16(c.count));
                    dialog.cmdAction[1]->click();
                    stayedOpen = dialog.isVisible();
                    dialog.cmdAction[0]->click();
                })
                .answer(AnswerOk);
        program->clickMenuItem(program->mainBars(), u"mnuInsert"_s, u"RowOrColInsert"_s);
        ASSERT_EQ(program->answers().shown().size(), before + 2);
        EXPECT_EQ(program->answers().shown().last().prompt, QString::fromUtf16(c.refusal));
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(sheet().text(1, 2), u"unten"_s);
        EXPECT_EQ(sheet().text(2, 1), u"rechts"_s);
        // A refused count must not have enlarged the sheet on the way to the refusal either.
        EXPECT_EQ(sheet().maxRows(), 100);
        EXPECT_EQ(sheet().maxColumns(), 100);
    }
    // As many as fit still go in.
    program->answers().answerWith([](QDialog &d) {
        auto &dialog = dynamic_cast<frmDlgRowColIns &>(d);
        dialog.optWo[1]->click();
        // The largest count that fits: "unten" in row 2 moves by 1048574 to row 1048576, the last
        // one. The rows option is not clicked, so this also relies on the dialog opening on rows
        // after the last case chose columns.
        dialog.txtValue->setText(u"1048574"_s);
        dialog.cmdAction[1]->click();
    });
    program->clickMenuItem(program->mainBars(), u"mnuInsert"_s, u"RowOrColInsert"_s);
    EXPECT_EQ(sheet().text(1, 1048576), u"unten"_s);
    program->clickMenuItem(program->mainBars(), u"mnuBearbeiten"_s, u"Undo"_s);
    EXPECT_EQ(sheet().text(1, 2), u"unten"_s);
}

TEST_F(CalcMemoDialogs, TheTaxCalculatorSplitsTheSelectedCellsAndCopiesAResult)
{
    program->newCalcMemo();
    program->typeIntoCell(1, 1, u"100"_s);
    program->typeIntoCell(1, 2, u"Summe"_s);
    program->typeIntoCell(1, 3, u"19"_s);
    // Column 1 from row 1 to row 3, with a text between the two numbers. The text is passed over,
    // which leaves 100 + 19 = 119.
    program->grid().setSelection({1, 1, 1, 3});
    QString amount, result;
    program->answers().answerWith([&](QDialog &d) {
        auto &dialog = dynamic_cast<frmMwStCalc &>(d);
        // The dialog is shown before its label is clicked, and its texts are copied inside the
        // callback, while the dialog is at hand.
        dialog.show();
        amount = dialog.lblBetrag->text();
        result = dialog.lblTotal->text();
        QTest::mouseClick(dialog.lblTotal, Qt::LeftButton);
    });
    program->clickMenuItem(program->mainBars(), u"mnuExtras"_s, u"MwStCalc"_s);
    // Expected texts are built with the default locale, so the test holds under any regional
    // setting. The result is 119 / 1.19 = 100. The label carries the currency format, while the
    // clipboard gets the bare number with two decimals.
    const QLocale locale;
    EXPECT_EQ(amount, locale.toCurrencyString(119.0));
    EXPECT_EQ(result, locale.toCurrencyString(100.0));
    EXPECT_EQ(QApplication::clipboard()->text(), locale.toString(100.0, 'f', 2));
}

TEST_F(CalcMemoDialogs, TheTaxCalculatorOnATextWithoutANumberSaysWhatToSelect)
{
    program->newTextMemo();
    program->typeText(u"Grüße"_s);
    program->answers().answer(AnswerOk);
    program->clickMenuItem(program->mainBars(), u"mnuExtras"_s, u"MwStCalc"_s);
    // One entry means that the message came instead of the calculator, not before it.
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(program->answers().shown().first().prompt,
              u"First, you must select a Text with a numerical value."_s);
}

TEST_F(CalcMemoDialogs, ReplaceFromTheEditMenuChangesTheCellsOfItsOwnMemoAndIsSaved)
{
    const QString id = program->newCalcMemo(u"Getränke"_s);
    program->typeIntoCell(1, 1, u"Tee"_s);
    program->typeIntoCell(1, 2, u"Kaffee"_s);
    program->typeIntoCell(1, 3, u"Eistee"_s);
    program->clickCell(1, 1);
    program->clickMenuItem(program->mainBars(), u"mnuBearbeiten"_s, u"TextReplace"_s);
    // This dialog does not block the menu click, so it is looked up as a child of the memo window
    // afterwards and needs no queued callback.
    auto *dialog = program->memoWindow().findChild<frmReplaceGrd *>(u"frmReplaceGrd"_s);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    // Lower case on purpose: the search ignores case and matches parts of words. "Tee" and the end
    // of "Eistee" are hits, "Kaffee" is not, which gives the two replacements in the message.
    dialog->txtSuch->setText(u"tee"_s);
    dialog->txtErsetz->setText(u"Saft"_s);
    // Queued before the click, because the closing message appears while the replacing click is
    // still running.
    program->answers().answer(AnswerOk);
    dialog->cmdAktion[1]->click();
    EXPECT_EQ(sheet().text(1, 1), u"Saft"_s);
    EXPECT_EQ(sheet().text(1, 2), u"Kaffee"_s);
    EXPECT_EQ(sheet().text(1, 3), u"EisSaft"_s);
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(program->answers().shown().first().prompt,
              u"Quillbox has completed the search and 2 Replacements made."_s);
    dialog->cmdClose->click();
    EXPECT_FALSE(dialog->isVisible());
    // Leaving the memo saves it with the replaced cells.
    program->clickNode(u"{00000001-0000-0000-0000-000000000000}"_s);
    program->clickNode(id);
    EXPECT_EQ(sheet().text(1, 3), u"EisSaft"_s);
}
