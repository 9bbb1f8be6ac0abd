// The cells and spans of the grid's stored form, at offsets from an origin, so that a block keeps
// them wherever it is loaded.
#pragma once

#include "BlockCodecFormats.h"
#include "Sheet.h"

#include <utility>
#include <vector>

namespace qx::platform::grid::blockcodec {

// The cells to write, in ascending key order.
using CellRefs = std::vector<std::pair<CellKey, const Cell *>>;

// Cells are written at (col - originCol, row - originRow).
void writeCells(Writer &w, const CellRefs &cells, int originCol, int originRow, LayerIds &ids);

struct StoredCell
{
    int col = 0;
    int row = 0;
    Cell cell;
    quint32 layer = 0; // stored id
};

// Reads cells whose offsets lie within [0, cols] x [0, rows], in ascending key order.
std::vector<StoredCell> readCells(Reader &r, int cols, int rows, size_t layerCount, qsizetype &budget);

void writeSpans(Writer &w, const std::vector<CellRange> &spans, int originCol, int originRow);
// Spans inside [lo, cols] x [lo, rows], none overlapping another.
std::vector<CellRange> readSpans(Reader &r, int lo, int cols, int rows);

} // namespace qx::platform::grid::blockcodec
