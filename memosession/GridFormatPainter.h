// The format painter's pick-up in calculation memos: the formats of every cell of the grid's
// selected block into Global.FormatPainterData, one record per cell.
#pragma once

#include <core/FormatPainterData.h>

#include <functional>

namespace qx::platform::grid {
class Sheet;
class SpreadGrid;
} // namespace qx::platform::grid

namespace qx::GridFormatPainter {

// The text colours of links in calculation memos: such a cell's link look is not picked up.
inline constexpr int LinkColour = 0xFF0123;
inline constexpr int VisitedLinkColour = 0x6417;

// The record of one cell of the sheet.
FormatPainterCell ReadCell(const platform::grid::Sheet &sheet, int col, int row);

// The records of the grid's selected block, indexed (column offset, row offset). Whole rows
// selected count as columns 1 to the column count, whole columns as rows 1 to the row count.
QList<QList<FormatPainterCell>> PickUp(const platform::grid::SpreadGrid &grid);

// frmMDI.FormatPainterPick for a calculation memo: switches the painter on or off; on, it picks
// up the selected block and frames it (GridSelBorder with 0x80FF); off, the frame goes
// (GridSelBorder with -1).
void Pick(platform::grid::SpreadGrid &grid, const std::function<void(int Farbe)> &GridSelBorder);

} // namespace qx::GridFormatPainter
