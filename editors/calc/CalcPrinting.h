// "Printing" and "PrintPreview" of calculation memos: the grid printed at once or previewed
// page by page, without the blue page-break marks, which come back afterwards.
#pragma once

#include <core/Hook.h>

#include <functional>

namespace qx::platform::grid {
class SpreadGrid;
}

namespace qx {

class CalcMemoEditor;

namespace CalcPrinting {

// frmPrintPrevSpr.PrintOrPreview, set once at start by the composition root: prints the grid
// (DoPrint) or shows its print preview modally; toSpreadsheet hands the whole memo to the
// spreadsheet program. Unset, the commands report the program's error.
inline Hook<void(platform::grid::SpreadGrid &oGrid,
                 bool DoPrint,
                 const std::function<void()> &toSpreadsheet)>
        PrintOrPreview{"CalcPrinting::PrintOrPreview"};

// Needs the export right, whatever the menus show.
void Run(CalcMemoEditor &editor, bool DoPrint);

} // namespace CalcPrinting
} // namespace qx
