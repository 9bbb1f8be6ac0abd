// A grid formula in the text a spreadsheet program's workbook file takes: function names and
// references in upper case, references seen from the formula's cell, parentheses only where
// precedence needs them.
#pragma once

#include "Formula.h"

#include <optional>

namespace qx::platform::grid {

// The formula (without "=") as it stands in cell (col, row); nothing for one that a workbook
// file cannot hold the way the grid computes it: link and unreadable formulas, calls of
// functions the grid does not know or that only the grid has (URL), and results longer than a
// workbook formula may be. The caller writes the cell's value instead.
std::optional<QString> ExcelFormula(const Formula &formula, int col, int row);

} // namespace qx::platform::grid
