/*
 * Computes where the cells of a colour popup stand, which of them a point hits, and the values of
 * two fixed colour tables. LayOut stacks the blocks chosen by Parts from top to bottom, and CellAt
 * must get the same Parts as LayOut, since a cell left out there keeps its default rectangle. The
 * functions work on plain numbers and draw nothing. State lives only in CustomColours and in the
 * two tables, each parsed on first use.
 */
#include "ColorPaletteLayout.h"

#include <QString>
#include <QStringView>

using namespace Qt::StringLiterals;

namespace qx::ColorPalette {

namespace {

constexpr int Left = 4;
constexpr int Right = 171;
constexpr int Pitch = 17;
constexpr int CellSize = 16;
constexpr int GridColumns = 10;

QRect square(int left, int top)
{
    QRect r;
    // setCoords counts the right and bottom edges in: a cell at 4 covers 4 to 20 and its
    // neighbour, one Pitch on, starts at 21, so they touch without overlapping.
    r.setCoords(left, top, left + CellSize, top + CellSize);
    return r;
}

QRect span(int left, int top, int right, int bottom)
{
    QRect r;
    r.setCoords(left, top, right, bottom);
    return r;
}

// Sixty entries of "&H" and six hex digits in the order blue, green, red.
ColourTable parseTable(QStringView text)
{
    ColourTable table{};
    // An entry takes 8 characters, so the digits of entry 1 start at 10; digits that fail to parse
    // would give 0, which is black.
    for (int i = 0; i < int(table.size()); ++i)
        table[size_t(i)] = text.mid(i * 8 + 2, 6).toInt(nullptr, 16);
    return table;
}

} // namespace

bool IsShown(int cell, const Parts &parts)
{
    if (cell == AutomaticCell)
        return parts.ShwDef;
    if (cell >= FirstCustomCell && cell <= LastCustomCell)
        return parts.ShwCus;
    if (cell == StandardButton || cell == PastelButton)
        return parts.ShwSys;
    if (cell == MoreColorsButton)
        return parts.ShwMor;
    // The grid depends on no flag, and a number outside 1 to 72 ends here as false.
    return cell >= FirstGridCell && cell <= LastGridCell;
}

Layout LayOut(const Parts &parts)
{
    Layout l;
    // Running height: each shown block adds its own, so the order of the blocks is their order on
    // screen. The default Parts give 26 + 105 + 3 + 22 + 22 = 178.
    int y = 0;
    if (parts.ShwDef) {
        l.cells[AutomaticCell] = span(Left, 4, Right, 26);
        y += 26;
    }
    for (int k = FirstGridCell; k <= LastGridCell; ++k) {
        const int column = (k - 2) % GridColumns;
        const int row = (k - 2) / GridColumns;
        // Cell 61 falls in column 9, row 5: left 4 + 153 = 157 and, below the automatic cell, top
        // 26 + 4 + 85 = 115.
        l.cells[size_t(k)] = square(Left + Pitch * column, y + 4 + Pitch * row);
    }
    y += 6 * Pitch + 3;
    if (parts.ShwCus) {
        l.separators << y;
        y += 3;
        for (int k = FirstCustomCell; k <= LastCustomCell; ++k)
            l.cells[size_t(k)] = square(Left + Pitch * (k - FirstCustomCell), y + 2);
        y += 18;
    }
    if (parts.ShwMor || parts.ShwSys) {
        l.separators << y;
        y += 3;
    }
    if (parts.ShwSys) {
        l.cells[StandardButton] = span(Left, y + 2, Left + 80, y + 22);
        l.cells[PastelButton] = span(91, y + 2, 91 + 80, y + 22);
        y += 22;
    }
    if (parts.ShwMor) {
        l.cells[MoreColorsButton] = span(Left, y + 2, Right, y + 22);
        y += 22;
    }
    l.height = y;
    return l;
}

int CellAt(const Layout &layout, const Parts &parts, QPoint point)
{
    for (int k = 1; k <= CellCount; ++k) {
        if (IsShown(k, parts) && layout.cells[size_t(k)].contains(point))
            return k;
    }
    return -1;
}

const ColourTable &StandardColours()
{
    static const ColourTable table = parseTable(
            u"&HFFFFFF&HC0C0FF&HC0E0FF&HC0FFFF&HC0FFC0&HFFFFC0&HFFC0C0&HFFC0FF&HF1D9C1&H0000C0"
            u"&HE0E0E0&H8080FF&H80C0FF&H80FFFF&H80FF80&HFFFF80&HFF8080&HFF80FF&HF0B000&H0000FF"
            u"&HC0C0C0&H0000FF&H0080FF&H00FFFF&H00FF00&HFFFF00&HFF0000&HFF00FF&HC07000&H00C0FF"
            u"&H808080&H0000C0&H0040C0&H00C0C0&H00C000&HC0C000&HC00000&HC000C0&H602000&H00FFFF"
            u"&H404040&H000080&H004080&H008080&H008000&H808000&H800000&H800080&HA03070&H50D092"
            u"&H000000&H000040&H404080&H004040&H004000&H404000&H400000&H400040&H800000&H50B000");
    return table;
}

const ColourTable &PastelColours()
{
    static const ColourTable table = parseTable(
            u"&HFFFFFF&H000000&HE1ECEE&H7D491F&HBD814F&H4D50C0&H59BB9B&HA26480&HC6AC4B&H4696F7"
            u"&HF2F2F2&H7F7F7F&HC3D9DD&HF0D9C6&HF1E5DB&HDBDCF2&HDDF1EB&HECE0E5&HF3EEDB&HDAEAFD"
            u"&HD8D8D8&H595959&H97BDC4&HE2B38D&HE4CCB8&HB7B9E5&HBCE3D7&HD9C1CC&HE8DDB7&HB5D5FB"
            u"&HBFBFBF&H3F3F3F&H538993&HD48D54&HD7B395&H9496D9&H9BD6C3&HC7A2B2&HDCCD92&H8FC0FA"
            u"&HA5A5A5&H262626&H294449&H5D3617&H926036&H343795&H3C9276&H7A495F&H9B8531&H096CE3"
            u"&H7F7F7F&H0C0C0C&H101B1D&H3E240F&H614024&H232463&H28614F&H51313F&H675820&H064897");
    return table;
}

int ClampLeft(int left, int width, int primaryRight, int virtualRight)
{
    // With the primary edge at 1920, a popup 181 wide at 1900 moves to 1739; one starting at 1920
    // is measured against the virtual edge.
    const int edge = left < primaryRight ? primaryRight : virtualRight;
    return left + width > edge ? edge - width : left;
}

void CustomColours::add(int colour)
{
    if (m_count < CustomColourCount)
        ++m_count;
    // The position runs from 1 to 8 and wraps, so the ninth colour overwrites entry 1 while the
    // count stays at 8.
    m_position = m_position % CustomColourCount + 1;
    m_colours[size_t(m_position - 1)] = colour;
}

int CustomColours::at(int entry) const
{
    if (entry < 1 || entry > m_count)
        return White;
    return m_colours[size_t(entry - 1)];
}

} // namespace qx::ColorPalette
