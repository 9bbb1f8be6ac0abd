/*
 * Checks the palette's geometry, hit testing, colour tables, popup clamping and custom colour ring
 * as plain values, without creating a widget. LayOut turns the set of shown parts into cell
 * rectangles, separator positions and a height; CellAt takes that layout with the same parts and
 * leads a point back to a cell number. Cell numbers index the cells array directly: 2 to 61 are
 * the grid in rows of ten, 70 to 72 the buttons below it.
 */
#include <features/options/ColorPaletteLayout.h>

#include <gtest/gtest.h>

#include <QList>

namespace qx {
namespace {

using namespace ColorPalette;

// Both edges are inclusive, as in QRect::setCoords, so 4 to 20 is 17 pixels wide.
QRect coords(int left, int top, int right, int bottom)
{
    QRect r;
    r.setCoords(left, top, right, bottom);
    return r;
}

struct CellCase
{
    const char *name;
    int cell;
    QRect rectangle;
};

TEST(ColorPaletteLayout, CellsStandWhereTheShowRoutinesLayThemOut)
{
    const Layout layout = LayOut(Parts{});
    // Grid cells repeat every 17 pixels both ways: the tenth column starts at 4 + 9 * 17 = 157,
    // the sixth row at 30 + 5 * 17 = 115.
    const QList<CellCase> cases{
            {"automatic", 1, coords(4, 4, 171, 26)},
            {"first of the grid", 2, coords(4, 30, 20, 46)},
            {"end of the first row", 11, coords(157, 30, 173, 46)},
            {"last of the grid", 61, coords(157, 115, 173, 131)},
            {"standard button", 70, coords(4, 136, 84, 156)},
            {"pastel button", 71, coords(91, 136, 171, 156)},
            {"more colours", 72, coords(4, 158, 171, 178)},
    };
    for (const CellCase &c : cases)
        EXPECT_EQ(layout.cells[size_t(c.cell)], c.rectangle) << c.name;
    EXPECT_EQ(layout.height, 178);
    EXPECT_EQ(layout.separators, QList<int>{131});
}

TEST(ColorPaletteLayout, TheCustomRowAddsItsSeparatorAndRow)
{
    // The custom row makes the palette 21 pixels taller, 178 to 199. Its last cell starts at 4 + 7
    // * 17 = 123, which makes eight cells.
    const Layout layout = LayOut(Parts{true, true, true, true});
    EXPECT_EQ(layout.separators, (QList<int>{131, 152}));
    EXPECT_EQ(layout.cells[FirstCustomCell], coords(4, 136, 20, 152));
    EXPECT_EQ(layout.cells[LastCustomCell], coords(123, 136, 139, 152));
    EXPECT_EQ(layout.height, 199);
}

TEST(ColorPaletteLayout, WithoutTheAutomaticCellTheGridStartsAtTheTop)
{
    // Without the automatic cell the grid moves up by 26 pixels, from 30 to 4, and with nothing
    // below it the height is its bottom edge, 131 - 26 = 105.
    const Layout layout = LayOut(Parts{false, false, false, false});
    EXPECT_EQ(layout.cells[FirstGridCell], coords(4, 4, 20, 20));
    EXPECT_TRUE(layout.separators.isEmpty());
    EXPECT_EQ(layout.height, 105);
}

struct HitCase
{
    const char *name;
    QPoint point;
    int cell;
};

TEST(ColorPaletteLayout, ThePointFindsTheLowestShownCell)
{
    const Parts parts;
    const Layout layout = LayOut(parts);
    // Edges belong to their cell, so (20, 46) is still cell 2 while y = 47 starts the next row at
    // cell 12; gaps give -1. The point (10, 140) would hit the first custom cell if that row were
    // shown, but here it reaches button 70.
    const QList<HitCase> cases{
            {"inside automatic", QPoint(100, 10), 1},
            {"top left corner of the grid", QPoint(4, 30), 2},
            {"bottom right edge of the first cell", QPoint(20, 46), 2},
            {"first pixel of the second row", QPoint(10, 47), 12},
            {"between automatic and grid", QPoint(10, 28), -1},
            {"right of the more colours button", QPoint(175, 170), -1},
            {"hidden custom row", QPoint(10, 140), 70},
            {"more colours", QPoint(170, 178), 72},
    };
    for (const HitCase &c : cases)
        EXPECT_EQ(CellAt(layout, parts, c.point), c.cell) << c.name;
}

TEST(ColorPaletteLayout, TheTablesHoldTheirEntriesAsBlueGreenRed)
{
    EXPECT_EQ(StandardColours()[0], 0xFFFFFF);
    EXPECT_EQ(StandardColours()[1], 0xC0C0FF);
    // Red sits in the lowest byte, so this value is pure red; read as red-green-blue it would be
    // blue.
    EXPECT_EQ(StandardColours()[21], 0x0000FF);
    EXPECT_EQ(StandardColours()[59], 0x50B000);
    EXPECT_EQ(PastelColours()[3], 0x7D491F);
    EXPECT_EQ(PastelColours()[59], 0x064897);
}

struct ClampCase
{
    const char *name;
    int left;
    int expected;
};

TEST(ColorPaletteLayout, ThePopupStaysOnItsScreen)
{
    // A primary screen of 1024 pixels and a monitor of 1280 right of it.
    const int primaryRight = 1024;
    const int virtualRight = 2304;
    // The expected values imply a width of 181. From 900 the popup would end at 1081, past 1024,
    // so it moves back to 1024 - 181 = 843. A left edge of 1500 is already beyond the primary
    // screen and is measured against 2304 instead.
    const QList<ClampCase> cases{
            {"fits on the primary screen", 500, 500},
            {"ends on the primary edge", 843, 843},
            {"overflows the primary edge", 900, 843},
            {"on the monitor to the right", 1500, 1500},
            {"overflows the virtual edge", 2200, 2123},
    };
    for (const ClampCase &c : cases)
        EXPECT_EQ(ClampLeft(c.left, PaletteWidth, primaryRight, virtualRight), c.expected)
                << c.name;
}

TEST(ColorPaletteLayout, NinePicksKeepTheLastEightInRingOrder)
{
    CustomColours customs;
    EXPECT_EQ(customs.at(1), White);
    for (int colour = 1; colour <= 9; ++colour)
        customs.add(colour);
    EXPECT_EQ(customs.count(), 8);
    // Entries count from 1. The ninth pick overwrites entry 1, the oldest, and the others keep
    // their places instead of shifting.
    const QList<int> expected{9, 2, 3, 4, 5, 6, 7, 8};
    for (int entry = 1; entry <= 8; ++entry)
        EXPECT_EQ(customs.at(entry), expected[entry - 1]) << "entry " << entry;
}

TEST(ColorPaletteLayout, CustomEntriesNotYetWrittenAreWhite)
{
    CustomColours customs;
    customs.add(0x123456);
    EXPECT_EQ(customs.at(1), 0x123456);
    EXPECT_EQ(customs.at(2), White);
}

} // namespace
} // namespace qx
