// Where the cells of a laid-out table are, in document pixels: Qt's layout keeps them to
// itself, so they are read back from the blocks the cells hold.
#pragma once

#include <QList>
#include <QRectF>

QT_BEGIN_NAMESPACE
class QTextTable;
QT_END_NAMESPACE

namespace qx::platform::TableGeometry {

struct Cell
{
    int row = 0; // 0-based, of the cell's top-left place
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    QRectF rect; // from border line to border line
};

struct Grid
{
    QList<qreal> columnEdges; // left edge of every column, then the right edge of the last
    QList<qreal> rowEdges;    // top edge of every row, then the bottom edge of the last
    QList<Cell> cells;        // each cell once, spanning cells included

    bool isEmpty() const { return columnEdges.size() < 2 || rowEdges.size() < 2; }
};

// The table's grid as its document lays it out now (which lays it out when it is not yet).
Grid Measure(QTextTable &table);
// The same of the rows first..last only, with the cells that reach into them from above: what
// a part of a large table needs, at the cost of that part.
Grid Measure(QTextTable &table, int firstRow, int lastRow);

struct Rows
{
    int first = 0;
    int last = -1;
};
// Where a row of a laid-out table starts: its top line (the edge of its cells) and its text.
// A page that ends in a table ends at a row's top line, so the line starts the next page.
struct RowStart
{
    int row = 0;
    qreal box = 0;
    qreal text = 0;
};
QList<RowStart> RowStarts(QTextTable &table);

// The rows of a laid-out table that reach into the band from top to bottom (document pixels);
// none for an empty table. Found by searching, at the cost of a few rows.
Rows RowsAcross(QTextTable &table, qreal top, qreal bottom);

} // namespace qx::platform::TableGeometry
