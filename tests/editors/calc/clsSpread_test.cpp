// The core of clsSpread: navigation, formula reference mode, the page-break lines, the global
// copy buffer and the grid defaults.
#include "CalcMemoFixture.h"

#include <editors/calc/PageBreakLines.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;
using G::CellRange;

// Sets the active cell to (2, 2) first, so that a moved pointer and an unmoved active cell can be
// told apart after the jump to (5, 6).
TEST(clsSpread, GoToCellDuringAReplayOnlyAddressesTheCell)
{
    test::StandInCalcWindow w;
    w.show();
    w.grid().setActiveCell(2, 2);
    w.spread().ReplayAll = true;
    w.spread().GoToCell(5, 6);
    EXPECT_EQ(std::pair(w.grid().pointer().col, w.grid().pointer().row), std::pair(5, 6));
    EXPECT_EQ(std::pair(w.grid().activeCol(), w.grid().activeRow()), std::pair(2, 2));
    // The same jump outside a replay also moves the active cell, and the bar names it: column 5 is
    // E, so column 5, row 6 reads "E6".
    w.spread().ReplayAll = false;
    w.spread().GoToCell(5, 6);
    EXPECT_EQ(std::pair(w.grid().activeCol(), w.grid().activeRow()), std::pair(5, 6));
    EXPECT_EQ(w.bar().goToText(), u"E6"_s);
}

TEST(clsSpread, ReferenceModeStartsOnlyOnASingleCell)
{
    test::StandInCalcWindow w;
    w.show();
    // A selection of more than one cell: the request to start the mode is then dropped without
    // effect, and the flag stays false.
    w.grid().setSelection({2, 2, 3, 3});
    w.spread().setSelMode(true);
    EXPECT_FALSE(w.spread().SelMode());
    EXPECT_FALSE(w.bar().hovF[0]->isVisible());
    w.grid().setActiveCell(2, 2);
    w.bar().txtFunc->setText(u"=1+1"_s);
    w.spread().setSelMode(true);
    EXPECT_TRUE(w.spread().SelMode());
    EXPECT_TRUE(w.bar().hovF[1]->isVisible());
    // The selection begins behind the "=", so typing over it replaces "1+1" and keeps the text a
    // formula.
    EXPECT_EQ(w.bar().txtFunc->selectedText(), u"1+1"_s);
}

// A break gets a visible line only if its header cell (row 0 for columns, column 0 for rows)
// carries a border in NoLineColor with LineStyle. Columns 3 and row 5 have that mark, column 7 has
// none.
TEST(clsSpread, PageBreakLinesShowAndHideOnceAndLeaveUnmarkedBreaksAlone)
{
    test::StandInCalcWindow w;
    G::Sheet &sheet = w.sheet();
    sheet.setColumnPageBreak(3, true);
    sheet.setRowPageBreak(5, true);
    sheet.setColumnPageBreak(7, true); // without a mark on its header cell
    sheet.setBorder(CellRange::cell(3, 0),
                    G::SideLeft,
                    PageBreakLines::NoLineColor,
                    PageBreakLines::LineStyle);
    sheet.setBorder(CellRange::cell(0, 5),
                    G::SideTop,
                    PageBreakLines::NoLineColor,
                    PageBreakLines::LineStyle);
    // Reads the borders at cells away from the headers, so the checks see the lines drawn through
    // the grid and not the marks themselves.
    const auto lines = [&] {
        return std::tuple{sheet.border(3, 9, G::SideLeft),
                          sheet.border(8, 5, G::SideTop),
                          sheet.border(7, 9, G::SideLeft)};
    };
    const auto before = lines();
    w.spread().ZeigePageBreakLinie(true);
    const auto shown = lines();
    EXPECT_EQ(std::get<0>(shown), (G::Border{PageBreakLines::LineColor, PageBreakLines::LineStyle}));
    EXPECT_EQ(std::get<1>(shown), (G::Border{PageBreakLines::LineColor, PageBreakLines::LineStyle}));
    EXPECT_EQ(std::get<2>(shown), std::get<2>(before));
    // Showing twice must give the same result as showing once.
    w.spread().ZeigePageBreakLinie(true);
    EXPECT_EQ(lines(), shown);
    w.spread().ZeigePageBreakLinie(false);
    EXPECT_EQ(std::get<0>(lines()).style, 0);
    // Showing works again after hiding, so hiding must leave the header marks in place; without
    // them the breaks would count as unmarked.
    w.spread().ZeigePageBreakLinie(true);
    EXPECT_EQ(lines(), shown);
}

TEST(clsSpread, TheGlobalCopyOfOneCellIsOneByOneWithItsFormatAndItsTextOnTheClipboard)
{
    test::StandInCalcWindow w;
    w.sheet().setText(2, 2, u"Größe"_s);
    w.sheet().applyFormat(CellRange::cell(2, 2), G::FormatLayer().setBold(true));
    w.spread().GlobalMerken(2, 2, 2, 2);
    // The buffer shrinks to the size of the copied range, and the source cell (2, 2) lands at (1,
    // 1). The clipboard text ends its single row with a line break.
    EXPECT_EQ(w.copyGrid.sheet(1).maxColumns(), 1);
    EXPECT_EQ(w.copyGrid.sheet(1).maxRows(), 1);
    EXPECT_EQ(w.copyGrid.sheet(1).text(1, 1), u"Größe"_s);
    EXPECT_TRUE(w.copyGrid.sheet(1).format(1, 1).bold);
    EXPECT_EQ(QApplication::clipboard()->text(), u"Größe\r\n"_s);
}

TEST(clsSpread, OnlyTheFunctionListIsAPopupOfTheFunctionBar)
{
    test::StandInCalcWindow w;
    w.show();
    QMenu *list = w.bar().DockFunc->popupMenu(u"popFuncList"_s);
    // ASSERT rather than EXPECT, because the lines below dereference the pointer.
    ASSERT_TRUE(list);
    EXPECT_EQ(list->actions().size(), 11);
    // Asking for the popup by the key "tbFunc" must leave the list closed; the click on the label
    // is what opens it.
    w.spread().ShowPopup(u"tbFunc"_s, *w.bar().DockFunc);
    EXPECT_FALSE(list->isVisible());
    w.bar().lblFunc_Click();
    EXPECT_TRUE(list->isVisible());
    list->hide();
}

TEST(clsSpread, TheDefaultsAgainRaiseRowsTooLowForTheirTextAndSetTheOthersToTheStandard)
{
    test::StandInCalcWindow w;
    G::Sheet &sheet = w.sheet();
    // Word wrap makes the long text need several lines, so row 2 has to end up above the standard
    // height of 12.54. Row 4 goes back from 40 to 12.54, and row 1 simply has it.
    sheet.applyFormat(CellRange::cell(1, 2), G::FormatLayer().setWordWrap(true));
    sheet.setText(1, 2, u"eine Zeile, die in der schmalen Spalte umbricht und noch weiter geht"_s);
    sheet.setRowHeight(4, 40); // made taller by the user
    w.spread().InitSpread(false);
    EXPECT_GT(sheet.rowHeight(2), 12.54);
    EXPECT_EQ(sheet.rowHeight(4), 12.54);
    EXPECT_EQ(sheet.rowHeight(1), 12.54);
    // Setting the defaults again must not clear the cell's contents.
    EXPECT_EQ(sheet.text(1, 2).left(4), u"eine"_s);
}
