// The page-break lines of a calculation memo: blue dashed lines along a page-break column's
// left edge and a page-break row's top edge, and the mark on the header cell that says whether
// the line is shown.
#pragma once

#include <platform/grid/Sheet.h>

namespace qx::PageBreakLines {

inline constexpr platform::grid::OleColor LineColor = 0xFF0000; // blue
inline constexpr platform::grid::OleColor NoLineColor = 0xFFFFFF;
inline constexpr int LineStyle = 12; // the grid's fine dashed line

inline bool isShownMark(const platform::grid::Border &b)
{
    return b.color == LineColor && b.style == 0;
}

inline bool isHiddenMark(const platform::grid::Border &b)
{
    return b.color == NoLineColor && b.style == LineStyle;
}

// The line along the whole column or row alone.
inline void drawColumnLine(platform::grid::Sheet &sheet, int col, bool on)
{
    sheet.setBorder({col, platform::grid::All, col, platform::grid::All},
                    platform::grid::SideLeft,
                    on ? LineColor : NoLineColor,
                    on ? LineStyle : 0);
}

inline void drawRowLine(platform::grid::Sheet &sheet, int row, bool on)
{
    sheet.setBorder({platform::grid::All, row, platform::grid::All, row},
                    platform::grid::SideTop,
                    on ? LineColor : NoLineColor,
                    on ? LineStyle : 0);
}

// The line with the header cell's mark.
inline void showColumnLine(platform::grid::Sheet &sheet, int col, bool on)
{
    sheet.setBorder(platform::grid::CellRange::cell(col, 0),
                    platform::grid::SideLeft,
                    on ? LineColor : NoLineColor,
                    on ? 0 : LineStyle);
    drawColumnLine(sheet, col, on);
}

inline void showRowLine(platform::grid::Sheet &sheet, int row, bool on)
{
    sheet.setBorder(platform::grid::CellRange::cell(0, row),
                    platform::grid::SideTop,
                    on ? LineColor : NoLineColor,
                    on ? 0 : LineStyle);
    drawRowLine(sheet, row, on);
}

// The page-break flag with its line and mark: set, shown and marked as shown; or removed with
// its line and its mark.
inline void setColumnBreak(platform::grid::Sheet &sheet, int col, bool on)
{
    sheet.setColumnPageBreak(col, on);
    showColumnLine(sheet, col, on);
    if (!on)
        sheet.setBorder(platform::grid::CellRange::cell(col, 0),
                        platform::grid::SideLeft,
                        NoLineColor,
                        0);
}

inline void setRowBreak(platform::grid::Sheet &sheet, int row, bool on)
{
    sheet.setRowPageBreak(row, on);
    showRowLine(sheet, row, on);
    if (!on)
        sheet.setBorder(platform::grid::CellRange::cell(0, row),
                        platform::grid::SideTop,
                        NoLineColor,
                        0);
}

// Shows (or hides) every page-break line whose header mark says it is hidden (or shown). The
// header cell's border keeps the line's state: white with the dashed style while the line is
// hidden, blue and plain while it is shown.
inline void showAll(platform::grid::Sheet &sheet, bool on)
{
    const auto flips = [on](const platform::grid::Border &mark) {
        return on ? isHiddenMark(mark) : isShownMark(mark);
    };
    for (int c = sheet.nextColumnPageBreak(0); c > 0; c = sheet.nextColumnPageBreak(c))
        if (flips(sheet.border(c, 0, platform::grid::SideLeft)))
            showColumnLine(sheet, c, on);
    for (int r = sheet.nextRowPageBreak(0); r > 0; r = sheet.nextRowPageBreak(r))
        if (flips(sheet.border(0, r, platform::grid::SideTop)))
            showRowLine(sheet, r, on);
}

} // namespace qx::PageBreakLines
