// The format painter on a calculation memo as a user drives it: the main window's button picks
// up the selected cells, the block drawn next with the mouse takes their formats as tiles, and
// Undo takes the paint back.
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/SpreadGrid.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

enum { AnswerNo = 7 };

// The program outlives TearDown and shuts down with the fixture, so a No must already be waiting
// there for a memo that is still unsaved.
class CalcMemoFormatPainter : public testing::Test
{
protected:
    void TearDown() override
    {
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(AnswerNo);
    }
    G::Sheet &sheet() { return program.grid().sheet(); }

    test::RunningProgram program;
};

} // namespace

TEST_F(CalcMemoFormatPainter, APickedPatternIsPaintedOverTheDrawnBlockAndUndoTakesItBack)
{
    program.newCalcMemo();
    program.typeIntoCell(1, 1, u"fett"_s);
    sheet().applyFormat(G::CellRange::cell(1, 1), G::FormatLayer().setBold(true));
    sheet().applyFormat(G::CellRange::cell(2, 2), G::FormatLayer().setBackColor(0x00FFFF));
    // The picked pattern is two by two cells: bold in its first cell, the back colour in the
    // diagonally opposite one, and neither in the other two.
    program.grid().setSelection({1, 1, 2, 2});
    program.click(program.mainBars(), u"FormatUE"_s);
    platform::CommandTool *painter = program.mainBars().tool(u"FormatUE"_s);
    ASSERT_EQ(painter->Checked(), 1);

    // Five columns by five rows are no multiple of the pattern, so the tiles at the far edges are
    // cut off.
    program.dragCells(3, 4, 7, 8);
    for (int col = 3; col <= 7; ++col) {
        for (int row = 4; row <= 8; ++row) {
            SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
            // The offset from the block's corner modulo 2 gives the cell of the pattern: (5, 6)
            // has offsets 2 and 2 and is bold, (4, 5) has 1 and 1 and is coloured, (4, 4) gets
            // neither.
            const bool first = (col - 3) % 2 == 0 && (row - 4) % 2 == 0;
            const bool last = (col - 3) % 2 == 1 && (row - 4) % 2 == 1;
            EXPECT_EQ(sheet().format(col, row).bold, first);
            EXPECT_EQ(sheet().format(col, row).backColor == 0x00FFFF, last);
        }
    }
    EXPECT_FALSE(sheet().format(8, 4).bold);
    EXPECT_EQ(painter->Checked(), 0) << "a painter for one use goes off";
    EXPECT_TRUE(program.saveEnabled());

    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Undo"_s);
    // One Undo clears both formats of the first tile, while the source cell keeps its bold.
    EXPECT_FALSE(sheet().format(3, 4).bold);
    EXPECT_NE(sheet().format(4, 5).backColor, 0x00FFFF);
    EXPECT_TRUE(sheet().format(1, 1).bold);
}
