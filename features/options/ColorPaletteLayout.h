// The cells of the colour palette: where they stand, which one is under a point, their colours.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <array>

namespace qx::ColorPalette {

constexpr int CellCount = 72;
constexpr int AutomaticCell = 1;
constexpr int FirstGridCell = 2;
constexpr int LastGridCell = 61;
constexpr int FirstCustomCell = 62;
constexpr int LastCustomCell = 69;
constexpr int StandardButton = 70;
constexpr int PastelButton = 71;
constexpr int MoreColorsButton = 72;
constexpr int CustomColourCount = 8;
constexpr int White = 0x00FFFFFF;
constexpr int PaletteWidth = 4 + 177;

struct Parts
{
    bool ShwDef = true;
    bool ShwCus = false;
    bool ShwMor = true;
    bool ShwSys = true;
};

bool IsShown(int cell, const Parts &parts);

struct Layout
{
    // Index 1 to 72; edges belong to the cell (a rectangle of 16 x 16 spans 17 pixels).
    std::array<QRect, CellCount + 1> cells;
    // Running heights at which a separator starts: its lines stand at y + 2 and y + 3.
    QList<int> separators;
    int height = 0;
};

Layout LayOut(const Parts &parts);

// The lowest-numbered shown cell whose rectangle holds the point; -1 for none.
int CellAt(const Layout &layout, const Parts &parts, QPoint point);

using ColourTable = std::array<int, 60>;
// Colours as 0x00BBGGRR.
const ColourTable &StandardColours();
const ColourTable &PastelColours();

// The left edge of a popup of the given width that keeps it on its screen: the primary
// screen's right edge when it starts on it, else the virtual screen's right edge.
int ClampLeft(int left, int width, int primaryRight, int virtualRight);

// The colours added through the colour dialog: the last eight, written in a ring.
class CustomColours
{
public:
    void add(int colour);
    // Entry 1 to 8; white where none was written.
    int at(int entry) const;
    int count() const { return m_count; }

private:
    std::array<int, CustomColourCount> m_colours{};
    int m_count = 0;
    int m_position = 0;
};

} // namespace qx::ColorPalette
