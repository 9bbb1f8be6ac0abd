// The format painter's pick-up in calculation memos: the formats of every cell of the grid's
// selected block into Global.FormatPainterData, one record per cell.
#pragma once

#include <core/FormatPainterData.h>

#include <functional>

#include <platform/grid/GridTypes.h>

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

// The block a paint goes to: the selection (whole rows or columns up to the counts), one
// column wide or one row high widened to the picked-up block.
platform::grid::CellRange PaintTarget(const platform::grid::SpreadGrid &grid,
                                      const QList<QList<FormatPainterCell>> &data);

// Paints the records over the target, the picked-up block repeated as tiles from the target's
// first cell. Records from a text memo give only the font and colours.
void Paint(platform::grid::Sheet &sheet,
           const platform::grid::CellRange &target,
           const QList<QList<FormatPainterCell>> &data);

} // namespace qx::GridFormatPainter
