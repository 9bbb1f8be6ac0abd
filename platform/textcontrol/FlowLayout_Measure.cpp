// Measuring how narrow and how wide a block, a cell's flow and a table can be laid out, and the
// widths that the columns of a table ask for from their cells.
#include "FlowLayoutEngine.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>

namespace qx::platform {

using namespace flow;

namespace {

// The width a block is laid out at to measure it.
constexpr qreal MeasuringWidth = 1e6;

qreal paddingOf(const QTextFormat &format, QTextFormat::Property property, qreal tablePadding)
{
    const QVariant value = format.property(property);
    return value.isNull() ? tablePadding : value.toReal();
}

// A collapsed line lies half in each of the cells it parts, so a cell makes room for half of it.
CellInsets insetsOf(const QTextTableCellFormat &format, qreal tablePadding, bool collapse)
{
    const qreal share = collapse ? 0.5 : 1;
    qreal inset[4];
    for (int side = 0; side < 4; ++side) {
        const CellSide &properties = CellSides[side];
        inset[side] = paddingOf(format, properties.padding, tablePadding)
                      + edgeWidth(format, properties.width, properties.style) * share;
    }
    return {inset[0], inset[1], inset[2], inset[3]};
}

} // namespace

void FlowLayout::Engine::measureColumns(const Box &place,
                                        std::vector<qreal> &minimum,
                                        std::vector<qreal> &maximum)
{
    const auto columns = size_t(place.columns);
    minimum.assign(columns, 1);
    maximum.assign(columns, Unbounded);
    // Column by column, as Qt's layout goes, so that spanning cells share out the same widths.
    for (int column = 0; column < place.columns; ++column) {
        for (int row = 0; row < place.rows; ++row) {
            const Cell *cell = place.cellAt(row, column);
            if (cell->row != row || cell->column != column)
                continue;
            const int span = cell->columnSpan;
            const qreal padding = cell->insets.left + cell->insets.right;
            qreal toDistribute = cell->extent.minimum + padding;
            for (int n = 0; n < span; ++n) {
                const auto col = size_t(cell->column + n);
                const qreal share = toDistribute / (span - n);
                minimum[col] = std::ceil(std::max(minimum[col], share));
                toDistribute -= minimum[col];
                if (toDistribute <= 0)
                    break;
            }

            qreal widest = maximum[size_t(cell->column)];
            if (cell->extent.maximum != Unbounded)
                widest = widest == Unbounded ? cell->extent.maximum + padding
                                             : std::max(widest, cell->extent.maximum + padding);
            if (widest == Unbounded)
                continue;
            widest = std::ceil(widest);
            toDistribute = widest;
            for (int n = 0; n < span; ++n) {
                const auto col = size_t(cell->column + n);
                qreal share = toDistribute / (span - n);
                // A spanning cell widens the columns it covers, never narrows them.
                if (maximum[col] != Unbounded)
                    share = std::max(maximum[col], share);
                maximum[col] = std::max(minimum[col], share);
                toDistribute -= maximum[col];
                if (toDistribute <= 0)
                    break;
            }
        }
    }
}

void FlowLayout::Engine::readGrid(QTextTable &table, Box &place)
{
    const int rows = table.rows();
    const int columns = table.columns();
    place.rows = rows;
    place.columns = columns;
    place.cells.clear();
    place.cellAtPlace.assign(size_t(rows * columns), 0);
    // A place starts a cell unless the cell to the left or above covers it too: a
    // QTextTableCell's own row, column and spans cost a search through the document each.
    std::vector<QTextTableCell> above(static_cast<size_t>(columns));
    for (int r = 0; r < rows; ++r) {
        QTextTableCell left;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            const auto placeIndex = size_t(r * columns + c);
            if (c > 0 && cell == left) {
                place.cellAtPlace[placeIndex] = place.cellAtPlace[placeIndex - 1];
                Cell &spanning = place.cells[size_t(place.cellAtPlace[placeIndex])];
                if (spanning.row == r)
                    ++spanning.columnSpan;
            } else if (r > 0 && cell == above[size_t(c)]) {
                place.cellAtPlace[placeIndex] = place.cellAtPlace[placeIndex - size_t(columns)];
                Cell &spanning = place.cells[size_t(place.cellAtPlace[placeIndex])];
                if (spanning.column == c)
                    ++spanning.rowSpan;
            } else {
                place.cellAtPlace[placeIndex] = int(place.cells.size());
                Cell known;
                known.row = r;
                known.column = c;
                place.cells.push_back(known);
            }
            above[size_t(c)] = cell;
            left = cell;
        }
    }
    place.structureDirty = false;
}

Extent FlowLayout::Engine::measureTable(QTextTable &table, qreal frameWidth)
{
    Box &place = box(&table);
    if (place.measured)
        return place.extent;
    const QTextTableFormat format = table.format();
    if (place.structureDirty)
        readGrid(table, place);
    place.nested = !table.childFrames().isEmpty();
    const qreal padding = format.cellPadding();
    for (Cell &cell : place.cells) {
        if (cell.dirty)
            cell.first = document().findBlock(table.cellAt(cell.row, cell.column).firstPosition());
    }
    for (Cell &cell : place.cells) {
        if (!cell.dirty)
            continue;
        const QTextTableCellFormat cellFormat
                = table.cellAt(cell.row, cell.column).format().toTableCellFormat();
        cell.insets = insetsOf(cellFormat, padding, format.borderCollapse());
        cell.alignment = cellFormat.verticalAlignment();
        cell.extent = measureFlow(itemsOf(table, place, cell), frameWidth / place.columns);
        cell.laidWidth = -1;
    }
    std::vector<qreal> minimum, maximum;
    measureColumns(place, minimum, maximum);

    const TableFrame frame(format);
    const qreal first = frame.left + frame.spacing + frame.border;
    place.extent.minimum = first;
    place.extent.maximum = first;
    for (int i = 0; i < place.columns; ++i) {
        place.extent.minimum += minimum[size_t(i)] + 2 * frame.cellBorder + frame.spacing;
        if (maximum[size_t(i)] != Unbounded)
            place.extent.maximum += maximum[size_t(i)] + 2 * frame.cellBorder + frame.spacing;
    }
    place.extent.minimum += frame.right - frame.border;
    place.extent.maximum += frame.right - frame.border;
    place.measured = true;
    return place.extent;
}

Extent FlowLayout::Engine::measureBlock(const QTextBlock &block,
                                        const QTextBlockFormat &format,
                                        qreal columnWidth)
{
    BlockState &known = state(block);
    if (known.measured)
        return known.extent;
    const qreal margins = format.leftMargin() + format.rightMargin() + blockIndent(format);
    qreal narrowest = 0;
    qreal widest = margins;
    // An empty block is as wide as its margins: nothing to shape.
    if (!isBare(block)) {
        // Laid out without a bound, as Qt measures a cell; the layout at the real width follows.
        // Text wider than its column will likely is kept shaped for wrapping it.
        layOutLines(block, format, MeasuringWidth, known, columnWidth);
        const QTextLayout *layout = block.layout();
        narrowest = layout->minimumWidth();
        widest += layout->maximumWidth();
    }
    known.extent.minimum = narrowest + margins;
    known.extent.maximum = widest > 0 ? widest : 0;
    known.measured = true;
    return known.extent;
}

Extent FlowLayout::Engine::measureFlow(FlowItems it, qreal columnWidth)
{
    Extent extent;
    qreal widestBlock = 0;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(frame)) {
                const Extent inner = measureTable(*table);
                extent.minimum = std::max(extent.minimum, inner.minimum);
                extent.maximum = std::min(extent.maximum, inner.maximum);
            }
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (!block.isVisible())
            continue;
        const Extent inner = measureBlock(block, block.blockFormat(), columnWidth);
        extent.minimum = std::max(extent.minimum, inner.minimum);
        widestBlock = std::max(widestBlock, inner.maximum);
    }
    if (extent.maximum == Unbounded && widestBlock > 0)
        extent.maximum = widestBlock;
    else
        extent.maximum = std::max(extent.maximum, widestBlock);
    return extent;
}

} // namespace qx::platform
