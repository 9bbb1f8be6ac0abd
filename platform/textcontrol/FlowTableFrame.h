// What a table's and its cells' formats put around the cells' text in the text control's own
// layout: borders, padding and spacing, side by side.
#pragma once

#include <QTextFormat>

#include <cmath>

namespace qx::platform::flow {

// The distances of one cell's text from its edges: padding and the width of its own line.
struct CellInsets
{
    qreal left = 0, top = 0, right = 0, bottom = 0;
};

inline qreal edgeWidth(const QTextTableCellFormat &format,
                       QTextFormat::Property width,
                       QTextFormat::Property style)
{
    if (!format.hasProperty(style)
        || format.intProperty(style) == int(QTextFrameFormat::BorderStyle_None))
        return 0;
    return format.doubleProperty(width);
}

// What a table's format puts around its cells: with separate borders each cell repeats the
// table's border and cells stand apart by the spacing; collapsed, neither.
struct TableFrame
{
    explicit TableFrame(const QTextTableFormat &format)
        : collapse(format.borderCollapse())
        , border(format.border())
        , cellBorder(collapse ? 0 : border)
        , spacing(collapse ? 0 : std::round(format.cellSpacing()))
        , padding(format.padding())
        , left(format.leftMargin() + padding + border)
        , right(format.rightMargin() + padding + border)
        , top(format.topMargin() + padding + border)
        , bottom(format.bottomMargin() + padding + border)
    {}

    bool collapse;
    qreal border, cellBorder, spacing, padding;
    qreal left, right, top, bottom; // margin, padding and border on each side
};

// The properties of one side of a table cell, left, top, right and bottom.
struct CellSide
{
    QTextFormat::Property padding, width, style, brush;
};
inline constexpr CellSide CellSides[] = {
        {QTextFormat::TableCellLeftPadding,
         QTextFormat::TableCellLeftBorder,
         QTextFormat::TableCellLeftBorderStyle,
         QTextFormat::TableCellLeftBorderBrush},
        {QTextFormat::TableCellTopPadding,
         QTextFormat::TableCellTopBorder,
         QTextFormat::TableCellTopBorderStyle,
         QTextFormat::TableCellTopBorderBrush},
        {QTextFormat::TableCellRightPadding,
         QTextFormat::TableCellRightBorder,
         QTextFormat::TableCellRightBorderStyle,
         QTextFormat::TableCellRightBorderBrush},
        {QTextFormat::TableCellBottomPadding,
         QTextFormat::TableCellBottomBorder,
         QTextFormat::TableCellBottomBorderStyle,
         QTextFormat::TableCellBottomBorderBrush},
};

} // namespace qx::platform::flow
