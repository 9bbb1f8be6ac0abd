// The format painter's pick-up in a calculation grid: which cells of the selection are recorded
// and what each record holds, links and whole rows or columns included.
#include <core/Global.h>
#include <memosession/GridFormatPainter.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/SpreadGrid.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::platform::grid;

namespace {

// Pick works on a painter tool and a pattern that are global. The fixture puts its own tool in
// place and empties the pattern, so no test sees the picks of an earlier one.
class GridPick : public ::testing::Test
{
protected:
    GridPick()
        : painter(u"FormatUE"_s, platform::ToolKind::Button)
    {
        Global::FormatPainterTool = &painter;
        Global::FormatPainterData.clear();
    }
    // The tool is a member and goes away with the fixture, so the global pointer must not outlive
    // it.
    ~GridPick() override { Global::FormatPainterTool = nullptr; }

    void pick()
    {
        // Collects the frame colours in the order in which Pick asks for them, so a test can check
        // the whole sequence.
        GridFormatPainter::Pick(grid, [this](int colour) { frames.append(colour); });
    }

    platform::CommandTool painter;
    SpreadGrid grid;
    QList<int> frames;
};

} // namespace

TEST_F(GridPick, TheSelectedBlockGivesOneRecordPerCellByColumnAndRowOffset)
{
    const struct
    {
        const char *name;
        CellRange selection;
        qsizetype columns;
        qsizetype rows;
    } cases[] = {
            {"one cell", CellRange::cell(2, 3), 1, 1},
            {"a block of 3 columns and 2 rows", {2, 3, 4, 4}, 3, 2},
            {"whole rows 3 to 4", {All, 3, All, 4}, grid.sheet().maxColumns(), 2},
            {"whole column 2", {2, All, 2, All}, 1, grid.sheet().maxRows()},
    };
    // Ranges are column, row, last column, last row, and All opens an axis to its full length:
    // {All, 3, All, 4} gives maxColumns() columns of 2 rows each.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid.setSelection(c.selection);
        const auto data = GridFormatPainter::PickUp(grid);
        // The outer list runs over the columns and the inner one over the rows, so a record is
        // addressed as data[column][row], counted from the top left of the selection.
        ASSERT_EQ(data.size(), c.columns);
        for (const auto &column : data)
            ASSERT_EQ(column.size(), c.rows);
    }
}

TEST_F(GridPick, ARecordHoldsTheCellsFontColoursBordersTypeAndAlignment)
{
    Sheet &sheet = grid.sheet();
    sheet.applyFormat(CellRange::cell(3, 2),
                      FormatLayer()
                              .setFontName(u"Liberation Sans"_s)
                              .setFontSize(11.5)
                              .setBold(true)
                              .setUnderline(true)
                              .setForeColor(0x112233)
                              .setBackColor(0x445566)
                              .setType(CellType::Number));
    sheet.setBorder(CellRange::cell(3, 2), SideTop, 0x0000FF, 1);
    // Columns 2 to 3 of row 2: the formatted cell (3, 2) becomes data[1][0], and its untouched
    // neighbour becomes data[0][0].
    grid.setSelection({2, 2, 3, 2});
    const auto data = GridFormatPainter::PickUp(grid);
    ASSERT_EQ(data.size(), 2);
    const FormatPainterCell &cell = data[1][0];
    EXPECT_EQ(cell.FontName, u"Liberation Sans"_s);
    EXPECT_EQ(cell.FontSize, 12); // rounded half to even
    EXPECT_TRUE(cell.FontBold);
    EXPECT_TRUE(cell.FontUnderline);
    EXPECT_EQ(cell.ForeColor, 0x112233);
    EXPECT_EQ(cell.BackColor, 0x445566);
    EXPECT_EQ(cell.CellType.toInt(), int(CellType::Number));
    EXPECT_EQ(cell.TextAttribute, 1);
    // The marker in DecimalPlaces tells records of a text memo from those of a grid; Paint leaves
    // out the grid's own properties when it is set.
    EXPECT_NE(cell.DecimalPlaces, FormatPainterCell::FromTextMemo);
    // Border codes 16, 1, 2, 4, 8: the top side is element 3.
    EXPECT_EQ(cell.BorderStyle[3].toInt(), 1);
    EXPECT_EQ(cell.BorderColor[3].toInt(), 0x0000FF);
    // Element 1 belongs to code 1, a side that was given no border.
    EXPECT_EQ(cell.BorderStyle[1].toInt(), 0);
    // A cell without a format of its own is recorded with the font it shows by default, not with
    // an empty name.
    EXPECT_EQ(data[0][0].FontName, u"Arial"_s);
}

TEST_F(GridPick, ALinkCellIsRecordedBlackWithoutUnderline)
{
    for (const int linkColour : {GridFormatPainter::LinkColour, GridFormatPainter::VisitedLinkColour}) {
        SCOPED_TRACE(linkColour);
        grid.sheet().applyFormat(CellRange::cell(1, 1),
                                 FormatLayer().setForeColor(OleColor(linkColour)).setUnderline(true));
        grid.setSelection(CellRange::cell(1, 1));
        const FormatPainterCell cell = GridFormatPainter::PickUp(grid)[0][0];
        // The colour and underline come from the link and not from the user's formatting, so
        // painting them on would make ordinary cells look like links.
        EXPECT_EQ(cell.ForeColor, 0);
        EXPECT_FALSE(cell.FontUnderline);
    }
}

TEST_F(GridPick, TheButtonSwitchesThePainterOnWithAFrameAndOffWithoutOne)
{
    // Set beforehand to show that a pick by the button clears this mode.
    painter.setParameter(u"ALWAYS"_s);
    grid.setSelection({1, 1, 2, 2});
    pick();
    EXPECT_EQ(painter.Checked(), 1);
    EXPECT_TRUE(painter.Parameter().isNull()); // one use again
    EXPECT_EQ(Global::FormatPainterData.size(), 2);
    // The tool is still checked, so the same call now switches it off.
    pick();
    EXPECT_EQ(painter.Checked(), 0);
    // The first call asks for a frame in 0x80FF, the second passes -1 to take it away.
    EXPECT_EQ(frames, (QList<int>{0x80FF, -1}));
    // The last pick-up stays for the next apply.
    EXPECT_EQ(Global::FormatPainterData.size(), 2);
}

namespace {

// A 2x2 pattern: bold only top left, a background per cell, a left border only bottom right.
class GridPaint : public GridPick
{
protected:
    // Runs after the base constructor has reset the globals. The pattern cells stay on the sheet
    // at (1, 1) to (2, 2), so tests can compare painted cells with their source.
    GridPaint()
    {
        Sheet &s = grid.sheet();
        s.applyFormat(CellRange::cell(1, 1), FormatLayer().setBold(true).setBackColor(0x0000FF));
        s.applyFormat(CellRange::cell(2, 1), FormatLayer().setBackColor(0x00FF00));
        s.applyFormat(CellRange::cell(1, 2), FormatLayer().setBackColor(0xFF0000).setHAlign(2));
        s.applyFormat(CellRange::cell(2, 2), FormatLayer().setBackColor(0x00FFFF));
        s.setBorder(CellRange::cell(2, 2), SideLeft, 0x123456, 1);
        grid.setSelection({1, 1, 2, 2});
        pattern = GridFormatPainter::PickUp(grid);
    }

    QList<QList<FormatPainterCell>> pattern;
};

} // namespace

TEST_F(GridPaint, APatternIsRepeatedAsTilesOverALargerTarget)
{
    Sheet &s = grid.sheet();
    // Five is no multiple of the pattern's two, so the last column and the last row receive only
    // part of a tile.
    const CellRange target{4, 3, 8, 7}; // 5 x 5
    GridFormatPainter::Paint(s, target, pattern);
    for (int col = target.col; col <= target.col2; ++col) {
        for (int row = target.row; row <= target.row2; ++row) {
            SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
            // Maps a target cell back to its pattern cell, counted from the target's corner and
            // not from the sheet's. For column 8 this is 1 + (8 - 4) % 2 = 1, for row 4 it is 1 +
            // (4 - 3) % 2 = 2.
            const int pc = 1 + (col - target.col) % 2;
            const int pr = 1 + (row - target.row) % 2;
            const CellFormat painted = s.format(col, row);
            const CellFormat source = s.format(pc, pr);
            EXPECT_EQ(painted.bold, source.bold);
            EXPECT_EQ(painted.backColor, source.backColor);
            EXPECT_EQ(painted.hAlign, source.hAlign);
            // Borders are kept apart from the cell format, so they need a comparison of their own.
            EXPECT_EQ(s.border(col, row, SideLeft).color, s.border(pc, pr, SideLeft).color);
        }
    }
    // Nothing beyond the target.
    EXPECT_NE(s.format(9, 3).backColor, s.format(1, 1).backColor);
    EXPECT_NE(s.format(4, 8).backColor, s.format(1, 1).backColor);
}

TEST_F(GridPaint, AOneCellTargetGrowsToThePatternAndALargerOneKeepsItsSize)
{
    const struct
    {
        const char *name;
        CellRange selection;
        CellRange target;
    } cases[] = {
            {"one cell", CellRange::cell(5, 5), {5, 5, 6, 6}},
            {"one column of rows", {5, 5, 5, 9}, {5, 5, 6, 9}},
            {"one row of columns", {5, 5, 9, 5}, {5, 5, 9, 6}},
            {"a block", {5, 5, 7, 8}, {5, 5, 7, 8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid.setSelection(c.selection);
        // Each axis is decided by itself: a length of one grows to the pattern's two, anything
        // longer stays. Thus {5, 5, 5, 9} widens to columns 5 to 6 and keeps its rows 5 to 9, and
        // the 3 x 4 block is not rounded to whole tiles.
        const CellRange t = GridFormatPainter::PaintTarget(grid, pattern);
        EXPECT_EQ(std::tie(t.col, t.row, t.col2, t.row2),
                  std::tie(c.target.col, c.target.row, c.target.col2, c.target.row2));
    }
}

TEST_F(GridPaint, ARecordFromATextMemoGivesOnlyFontAndColours)
{
    FormatPainterCell text;
    text.DecimalPlaces = FormatPainterCell::FromTextMemo;
    text.FontName = u"DejaVu Sans"_s;
    text.FontSize = 14;
    text.FontItalic = true;
    text.BackColor = 0xABCDEF;
    Sheet &s = grid.sheet();
    // Column 1, row 2 is the pattern cell with alignment 2. The text record brings no alignment,
    // so that value has to survive the painting.
    GridFormatPainter::Paint(s, CellRange::cell(1, 2), {{text}});
    const CellFormat painted = s.format(1, 2);
    EXPECT_TRUE(painted.italic);
    EXPECT_EQ(painted.backColor, 0xABCDEF);
    EXPECT_EQ(painted.hAlign, pattern[0][1].HAlign.toInt()) << "the alignment stays";
}
