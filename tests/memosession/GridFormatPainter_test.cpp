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

class GridPick : public ::testing::Test
{
protected:
    GridPick()
        : painter(u"FormatUE"_s, platform::ToolKind::Button)
    {
        Global::FormatPainterTool = &painter;
        Global::FormatPainterData.clear();
    }
    ~GridPick() override { Global::FormatPainterTool = nullptr; }

    void pick()
    {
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid.setSelection(c.selection);
        const auto data = GridFormatPainter::PickUp(grid);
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
    EXPECT_NE(cell.DecimalPlaces, FormatPainterCell::FromTextMemo);
    // Border codes 16, 1, 2, 4, 8: the top side is element 3.
    EXPECT_EQ(cell.BorderStyle[3].toInt(), 1);
    EXPECT_EQ(cell.BorderColor[3].toInt(), 0x0000FF);
    EXPECT_EQ(cell.BorderStyle[1].toInt(), 0);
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
        EXPECT_EQ(cell.ForeColor, 0);
        EXPECT_FALSE(cell.FontUnderline);
    }
}

TEST_F(GridPick, TheButtonSwitchesThePainterOnWithAFrameAndOffWithoutOne)
{
    painter.setParameter(u"ALWAYS"_s);
    grid.setSelection({1, 1, 2, 2});
    pick();
    EXPECT_EQ(painter.Checked(), 1);
    EXPECT_TRUE(painter.Parameter().isNull()); // one use again
    EXPECT_EQ(Global::FormatPainterData.size(), 2);
    pick();
    EXPECT_EQ(painter.Checked(), 0);
    EXPECT_EQ(frames, (QList<int>{0x80FF, -1}));
    // The last pick-up stays for the next apply.
    EXPECT_EQ(Global::FormatPainterData.size(), 2);
}
