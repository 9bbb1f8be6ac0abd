// The grid's own binary format for a workbook and for a block of cells.
#pragma once

#include "Sheet.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace qx::platform::grid {

// Little-endian throughout; texts are a 32-bit length and UTF-16 code units.
//   workbook: "QXGW", u16 version, u16 0, u32 sheet count, i32 shown sheet, the sheets.
//   block:    "QXGB", u16 version, u16 0, i32 columns, i32 rows, the block's format layers,
//             spans and cells at offsets from the block's first cell.
// A sheet holds its name, counts, default sizes, panes, lines and headers, print settings,
// format layers, the sheet's layer, column and row entries, spans and cells, each list in
// ascending order. Formulas are stored position-free ({R[-1]C[0]} references), so a block
// keeps them intact wherever it is loaded.
//
// The reader treats the bytes as outside input: every count, size and offset is checked against
// what is left and against the grid's own limits with overflow-free arithmetic, every number
// must be finite and within the range the grid produces, lists must be ordered and spans apart;
// anything else raises GridError::InvalidBlock before the target is touched. Reading costs time
// in proportion to the bytes.
class BlockCodec final
{
public:
    static constexpr quint16 Version = 1;
    // Cells of all sheets of one workbook, and of one block.
    static constexpr qsizetype MaxStoredCells = 4'000'000;
    static constexpr qsizetype MaxPictureBytes = 64 * 1024 * 1024;

    static QByteArray saveWorkbook(const std::vector<std::unique_ptr<Sheet>> &sheets, int active);
    struct LoadedWorkbook
    {
        std::vector<std::unique_ptr<Sheet>> sheets;
        int active = 1;
    };
    static LoadedWorkbook loadWorkbook(const QByteArray &bytes);

    static QByteArray saveBlock(const Sheet &sheet, const CellRange &block);
    static void loadBlock(Sheet &sheet, const CellRange &target, const QByteArray &bytes);

private:
    struct IO; // the readers and writers, with the sheet's inside at hand
};

} // namespace qx::platform::grid
