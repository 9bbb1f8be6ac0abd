// Addresses, cell types and the numbered values of the spreadsheet grid.
#pragma once

#include <QtGlobal>

#include <algorithm>

namespace qx::platform::grid {

// The largest sheet the grid makes: counts beyond these are refused or clamped.
inline constexpr int MaxColumnCount = 16384;
inline constexpr int MaxRowCount = 1048576;

// Columns and rows count from 1; column 0 is the row-header column, row 0 the column-header
// row. -1 in a range stands for all columns (or rows) from 1 to the count.
inline constexpr int All = -1;

// Numbers as the program stores and compares them.
enum class CellType : quint8 {
    Date = 0,
    Edit = 1,
    Float = 2,
    StaticText = 5,
    Time = 6,
    Picture = 9,
    CheckBox = 10,
    Currency = 12,
    Number = 13,
    Percent = 14,
};

inline constexpr bool isCellTypeNumber(int value)
{
    switch (value) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
        return true;
    default:
        return false;
    }
}

// Types whose value is a number shown with a number format.
inline constexpr bool isNumericType(CellType type)
{
    return type == CellType::Float || type == CellType::Number || type == CellType::Currency
           || type == CellType::Percent;
}

enum HAlign : quint8 { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
enum VAlign : quint8 { AlignTop = 0, AlignBottom = 1, AlignVCenter = 2 };

// Border sides as a bit set; Outline stands for the outer edge of a block.
enum BorderSide : int { SideLeft = 1, SideRight = 2, SideTop = 4, SideBottom = 8, Outline = 16 };
// 0 draws no line, 1 a solid line; 12 is the fine dashed line of page breaks.
inline constexpr int MaxBorderStyle = 15;

// Windows colour values (0x00BBGGRR); values with the top bit set name a system colour.
using OleColor = qint32;

// A block of cells; col or row -1 means all columns or all rows (col2/row2 are then ignored).
struct CellRange
{
    int col = 1;
    int row = 1;
    int col2 = 1;
    int row2 = 1;

    static CellRange cell(int col, int row) { return {col, row, col, row}; }
    bool allColumns() const { return col == All; }
    bool allRows() const { return row == All; }
    int columnCount() const { return col2 - col + 1; }
    int rowCount() const { return row2 - row + 1; }
    bool contains(int c, int r) const { return c >= col && c <= col2 && r >= row && r <= row2; }
    bool intersects(const CellRange &o) const
    {
        return col <= o.col2 && o.col <= col2 && row <= o.row2 && o.row <= row2;
    }
    // Bounds in order (col <= col2, row <= row2).
    CellRange normalized() const
    {
        return {std::min(col, col2), std::min(row, row2), std::max(col, col2), std::max(row, row2)};
    }
    bool operator==(const CellRange &) const = default;
};

// Cells are keyed column first, so that a column's cells lie together in key order.
using CellKey = quint64;
inline constexpr CellKey cellKey(int col, int row)
{
    return (CellKey(quint32(col)) << 32) | quint32(row);
}
inline constexpr int keyColumn(CellKey key)
{
    return int(quint32(key >> 32));
}
inline constexpr int keyRow(CellKey key)
{
    return int(quint32(key));
}

// Which way a structural change runs.
enum class Axis : quint8 { Rows, Columns };

} // namespace qx::platform::grid
