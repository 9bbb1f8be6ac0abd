// What the content of cells needs: widths in characters, heights in points, as the fitting
// commands give them to the sheet's sizes.
#pragma once

#include "Sheet.h"

namespace qx::platform::grid::GridMetrics {

// The width the widest content of the column needs; 0 when it holds none.
double columnWidthNeeded(const Sheet &sheet, int col);
// The height the tallest content of the row needs, wrapped texts at their column's width.
double rowHeightNeeded(const Sheet &sheet, int row);
// The height the text of one cell needs at its column's width.
double cellTextHeight(const Sheet &sheet, int col, int row);

} // namespace qx::platform::grid::GridMetrics
