// Workbooks for the grid's tests and benchmarks.
#pragma once

#include <platform/grid/Workbook.h>

#include <QByteArray>

namespace qx::test {

// Two sheets with every kind of content the grid keeps: all cell types, formulas (a link, a
// broken one, references that left the sheet), formats with borders, spans, notes, user texts
// of header and corner cells, a picture, sizes, hidden rows, page breaks, frozen panes, print
// settings and texts with umlauts and a character beyond the basic plane.
void fillRichWorkbook(platform::grid::Workbook &book);

// A small PNG file's bytes.
QByteArray samplePng(int width, int height);

// rows x cols values; every formulaEvery-th cell of a row (from the second) is a formula over
// the cells to its left and above. formulaEvery 0 writes values only.
void fillNumberSheet(platform::grid::Sheet &sheet, int rows, int cols, int formulaEvery);

} // namespace qx::test
