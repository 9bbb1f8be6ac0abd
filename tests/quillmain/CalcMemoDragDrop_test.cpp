// Blocks of cells dragged inside a calculation memo's grid in the running program: the question
// before cells are overwritten, and Undo of a copy and of a move.
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// Drags a one-cell block over the grid and compares source and target before and after Undo. Every
// test starts from "Quelle" in column 2, row 2 and "Ziel" in column 4, row 4. A drag with Ctrl
// copies and a plain drag moves. The overwrite question comes only when the target holds
// something, so an answer is queued for drops on "Ziel" and none for drops on empty cells.
enum { AnswerOk = 1, AnswerCancel = 2, AnswerNo = 7 };

class CalcMemoDragDrop : public testing::Test
{
protected:
    void SetUp() override
    {
        program.newCalcMemo();
        program.typeIntoCell(2, 2, u"Quelle"_s);
        program.typeIntoCell(4, 4, u"Ziel"_s);
        // Typing the target left the selection elsewhere, so the source is selected again as the
        // block to drag.
        program.clickCell(2, 2);
    }
    void TearDown() override
    {
        // The program member is destroyed after TearDown, so the answer to its question about
        // unsaved changes is queued now.
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(AnswerNo);
    }
    void undo() { program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Undo"_s); }
    G::Sheet &sheet() { return program.grid().sheet(); }

    test::RunningProgram program;
};

} // namespace

TEST_F(CalcMemoDragDrop, ACopyOverACellAsksAndItsUndoRestoresOnlyTheTarget)
{
    program.answers().answer(AnswerOk);
    program.dragBlock(2, 2, 4, 4, Qt::ControlModifier);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().first().prompt,
              u"Do wish to over-write the contents of the cells in the destination area?"_s);
    EXPECT_EQ(sheet().text(4, 4), u"Quelle"_s);
    EXPECT_EQ(sheet().text(2, 2), u"Quelle"_s);

    // A source changed after the copy keeps its change: Undo of a copy touches the target only.
    sheet().setText(2, 2, u"neu"_s);
    // The new source text went straight into the sheet and not through typing, so the copy is
    // still the step that Undo takes back. Restoring both ends would turn "neu" into "Quelle"
    // again.
    undo();
    EXPECT_EQ(sheet().text(4, 4), u"Ziel"_s);
    EXPECT_EQ(sheet().text(2, 2), u"neu"_s);
}

TEST_F(CalcMemoDragDrop, ACancelledQuestionDropsNothingAndAMoveIsUndoneWhole)
{
    program.answers().answer(AnswerCancel);
    program.dragBlock(2, 2, 4, 4);
    EXPECT_EQ(sheet().text(4, 4), u"Ziel"_s);
    EXPECT_EQ(sheet().text(2, 2), u"Quelle"_s);

    program.clickCell(2, 2);
    program.dragBlock(2, 2, 3, 5);
    // The one entry is the cancelled question from the first drag; the second drag added none.
    EXPECT_TRUE(program.answers().shown().size() == 1) << "no question over empty cells";
    EXPECT_EQ(sheet().text(3, 5), u"Quelle"_s);
    EXPECT_TRUE(sheet().text(2, 2).isEmpty());
    // A move changes two places, and one Undo must put both back.
    undo();
    EXPECT_EQ(sheet().text(2, 2), u"Quelle"_s);
    EXPECT_TRUE(sheet().text(3, 5).isEmpty());
}

TEST_F(CalcMemoDragDrop, ADroppedBlockLeavesNoHeaderBold)
{
    // Column 0 and row 0 are the headers. Both headers of the source cell are made bold by hand,
    // so the checks after the drop show that it clears them.
    sheet().applyFormat({0, 2, 0, 2}, G::FormatLayer().setBold(true));
    sheet().applyFormat({2, 0, 2, 0}, G::FormatLayer().setBold(true));
    ASSERT_TRUE(sheet().format(0, 2).bold);
    program.dragBlock(2, 2, 3, 6);
    EXPECT_EQ(sheet().text(3, 6), u"Quelle"_s);
    EXPECT_FALSE(sheet().format(0, 2).bold);
    EXPECT_FALSE(sheet().format(2, 0).bold);
    // The active cell follows the block to where it was dropped.
    EXPECT_EQ(program.grid().activeCol(), 3);
    EXPECT_EQ(program.grid().activeRow(), 6);
}
