// Laying out a table: its columns' widths from their measures and constraints, its cells at those
// widths, its rows' heights; and where a cell lies in its table.
#include "FlowLayoutEngine.h"

#include <QTextDocument>
#include <QTextTable>

#include <cmath>

namespace qx::platform {

using namespace flow;

// Turns a table's column constraints and cell contents into column widths, cell heights and row
// positions, kept in the table's Box, and answers from that Box where a cell and its text lie.
// layOutTable() works in a fixed order: measure, share the width out among the columns, lay the
// cells out at the final widths, then stack the rows by the heights found. itemsOf() and
// layOutCell() serve the third step. cellRect(), verticalOffset() and cellOrigin() read columnX,
// rowY and heights, so they need a finished layout.
QRectF FlowLayout::Engine::Box::cellRect(const Cell &cell) const
{
    // Measured to the bottom of the last spanned row, so the rectangle of a cell over rows 1 and 2
    // takes in the gap between them.
    const auto lastRow = size_t(cell.row + cell.rowSpan - 1);
    return QRectF(columnX[size_t(cell.column)],
                  rowY[size_t(cell.row)],
                  cellWidth(cell.column, cell.columnSpan),
                  rowY[lastRow] + heights[lastRow] - rowY[size_t(cell.row)]);
}

// How far the contents are pushed down in the room of the spanned rows. With 60 available and
// contents of 20 including insets, middle gives 20 and bottom 40; other alignments stay at the
// top.
qreal FlowLayout::Engine::Box::verticalOffset(const Cell &cell) const
{
    if (cell.alignment != QTextCharFormat::AlignMiddle
        && cell.alignment != QTextCharFormat::AlignBottom)
        return 0;
    const auto lastRow = size_t(cell.row + cell.rowSpan - 1);
    const qreal available = rowY[lastRow] + heights[lastRow] - rowY[size_t(cell.row)];
    const qreal height = cell.contentHeight + cell.insets.top + cell.insets.bottom;
    return cell.alignment == QTextCharFormat::AlignMiddle ? (available - height) / 2
                                                          : available - height;
}

// Relative to the table: frameRect() and flowOrigin() add the positions of the table and its
// parent frames.
QPointF FlowLayout::Engine::Box::cellOrigin(const Cell &cell) const
{
    return {columnX[size_t(cell.column)] + cell.insets.left,
            rowY[size_t(cell.row)] + cell.insets.top + verticalOffset(cell)};
}

// The cell must be an element of place.cells, not a copy: its index comes from its address. Its
// run ends where the next cell in that vector starts, or at the block after the table for the last
// one.
FlowItems FlowLayout::Engine::itemsOf(QTextTable &table, const Box &place, const Cell &cell)
{
    const auto firstOf = [&](const Cell &known) {
        return known.first.isValid()
                       ? known.first
                       : document().findBlock(table.cellAt(known.row, known.column).firstPosition());
    };
    const auto next = size_t(&cell - place.cells.data()) + 1;
    const QTextBlock end = next < place.cells.size()
                                   ? firstOf(place.cells[next])
                                   : document().findBlock(table.lastPosition() + 1);
    return FlowItems(document(), &table, firstOf(cell), end, place.nested);
}

qreal FlowLayout::Engine::layOutCell(FlowItems items, qreal width, int cell)
{
    // Coordinates start at zero in each cell, and cellOrigin() is added when they are read, so
    // contents need no new layout when only their row or column moves.
    Flow flow;
    flow.left = 0;
    flow.right = width;
    flow.deferLines = true;
    flow.cell = cell;
    layOutFlow(items, flow, width);
    return flow.y;
}

void FlowLayout::Engine::layOutTable(QTextTable &table, qreal frameWidth)
{
    measureTable(table, frameWidth);
    Box &place = box(&table);
    const QTextTableFormat format = table.format();
    const int rows = place.rows;
    const int columns = place.columns;
    // The code below reads the first and last column and row, so it needs at least one of each.
    if (rows == 0 || columns == 0)
        return;

    const TableFrame frame(format);
    const qreal border = frame.border;
    const qreal cellBorder = frame.cellBorder;
    const qreal spacing = frame.spacing;
    place.border = border;
    place.collapse = frame.collapse;
    const qreal contentsWidth = frameWidth - frame.left - frame.right;

    std::vector<qreal> minimum, maximum;
    measureColumns(place, minimum, maximum);

    QVector<QTextLength> constraints = format.columnWidthConstraints();
    // Columns without a constraint become variable ones, the default of QTextLength; surplus
    // constraints are dropped.
    constraints.resize(columns);

    // Spacing counts between columns and at both outer edges. For 3 columns in 400 with cell
    // borders of 1 and spacing 2, that leaves 400 - 6 - 4 - 4 = 386.
    qreal remaining = contentsWidth - columns * 2 * cellBorder - (columns - 1) * spacing
                      - 2 * spacing;
    const qreal initialTotal = remaining;
    std::vector<qreal> &widths = place.widths;
    widths.assign(size_t(columns), 0);

    qreal totalPercentage = 0;
    int variableColumns = 0;
    qreal totalMinimum = 0;
    for (int i = 0; i < columns; ++i) {
        const QTextLength &length = constraints[i];
        const auto col = size_t(i);
        if (length.type() == QTextLength::FixedLength) {
            // A fixed column still grows to its minimum. The result becomes its minimum too, so
            // the sums below reserve its full width.
            minimum[col] = widths[col] = std::max(length.rawValue(), minimum[col]);
            remaining -= widths[col];
        } else if (length.type() == QTextLength::PercentageLength) {
            totalPercentage += length.rawValue();
        } else {
            ++variableColumns;
            widths[col] = minimum[col];
            remaining -= minimum[col];
        }
        totalMinimum += minimum[col];
    }
    {
        // Percentages refer to the width before any column took its part: 25 percent of 400 is
        // 100, whatever the fixed columns use.
        const qreal totalPercentaged = initialTotal * totalPercentage / 100;
        qreal remainingMinimum = totalMinimum;
        for (int i = 0; i < columns; ++i) {
            const auto col = size_t(i);
            remainingMinimum -= minimum[col];
            if (constraints[i].type() != QTextLength::PercentageLength)
                continue;
            const qreal share = totalPercentaged * constraints[i].rawValue() / totalPercentage;
            // Held between the column's own minimum and what is left beside the minimums of the
            // columns to its right; the inner max keeps the bounds of clamp in order. If all
            // percentages are 0, the share is NaN, the comparison fails and the minimum is taken.
            widths[col] = share >= minimum[col]
                                  ? std::clamp(share,
                                               minimum[col],
                                               std::max(minimum[col], remaining - remainingMinimum))
                                  : minimum[col];
            remaining -= widths[col];
        }
    }
    if (variableColumns > 0 && remaining > 0) {
        std::vector<int> bounded;
        for (int i = 0; i < columns; ++i)
            if (constraints[i].type() == QTextLength::VariableLength
                && maximum[size_t(i)] != Unbounded)
                bounded.push_back(i);
        qreal lastRemaining = remaining;
        // Each round offers every bounded column an equal part of the rest, up to its maximum.
        // With 100 left and columns that can take 20 and 200 more, the first gets 20 and the
        // second the other 80. A round that gives nothing away ends the loop.
        while (remaining > 0) {
            for (size_t k = 0; k < bounded.size(); ++k) {
                const auto col = size_t(bounded[k]);
                const qreal share = std::min(maximum[col] - widths[col],
                                             remaining / qreal(bounded.size() - k));
                widths[col] += share;
                remaining -= share;
            }
            if (remaining == lastRemaining)
                break;
            lastRemaining = remaining;
        }
        // Only a table with a width of its own is filled up, all variable columns sharing equally,
        // those without a maximum too. Otherwise the table stays narrower than its room.
        if (remaining > 0 && format.width().type() != QTextLength::VariableLength) {
            const qreal share = remaining / variableColumns;
            for (int i = 0; i < columns; ++i)
                if (constraints[i].type() == QTextLength::VariableLength)
                    widths[size_t(i)] += share;
        }
    }
    // Whole pixels, the rounding error carried on, so that lines between cells stay sharp.
    qreal error = 0;
    // Three columns of 33.4 become 33, 34 and 33: the second is rounded from 33.8, the third from
    // 32.8.
    for (qreal &width : widths) {
        const qreal original = width;
        width = std::round(width - error);
        error = width - original;
    }

    std::vector<qreal> &columnX = place.columnX;
    columnX.assign(size_t(columns), 0);
    columnX[0] = frame.left + spacing + border;
    // Between two columns lie both their cell borders and one spacing: after a column at 100 that
    // is 50 wide, with borders of 1 and spacing 2, the next starts at 154.
    for (int i = 1; i < columns; ++i)
        columnX[size_t(i)] = columnX[size_t(i - 1)] + widths[size_t(i - 1)] + 2 * cellBorder
                             + spacing;
    const qreal usedWidth = columnX.back() + widths.back() + frame.padding + border + spacing
                            - frame.left;

    // Each cell laid out at its width (a cell whose text and width stayed keeps its height);
    // a spanning cell gives what its rows lack to its last row.
    for (Cell &cell : place.cells) {
        // The text gets the spanned width less the insets, which is why the columns must be final,
        // rounding included, before this loop.
        const qreal width = place.cellWidth(cell.column, cell.columnSpan) - cell.insets.left
                            - cell.insets.right;
        if (cell.dirty || cell.laidWidth != width) {
            cell.contentHeight = layOutCell(itemsOf(table, place, cell),
                                            width,
                                            int(&cell - place.cells.data()));
            cell.laidWidth = width;
            cell.dirty = false;
        }
    }
    std::vector<qreal> &rowY = place.rowY;
    std::vector<qreal> &heights = place.heights;
    rowY.assign(size_t(rows), 0);
    heights.assign(size_t(rows), 0);
    // For each column, the height that a row-spanning cell starting there still needs from the
    // rows to come.
    std::vector<qreal> spanHeight(size_t(columns), 0);
    bool haveRowSpans = false;
    rowY[0] = frame.top + spacing + border;
    for (int r = 0; r < rows; ++r) {
        const auto row = size_t(r);
        if (r > 0)
            rowY[row] = rowY[row - 1] + heights[row - 1] + 2 * cellBorder + spacing;
        for (int c = 0; c < columns; ++c) {
            const Cell &cell = *place.cellAt(r, c);
            // A cell over several columns counts once, at its first column.
            if (cell.column != c)
                continue;
            if (cell.rowSpan > 1) {
                haveRowSpans = true;
                if (cell.row != r) {
                    // Only the last spanned row is stretched; rows between the first and the last
                    // take their height from other cells.
                    if (cell.row + cell.rowSpan - 1 == r)
                        heights[row] = std::round(std::max(heights[row], spanHeight[size_t(c)]));
                    continue;
                }
            }
            const qreal height = std::round(cell.contentHeight + cell.insets.top
                                            + cell.insets.bottom);
            if (cell.rowSpan > 1)
                spanHeight[size_t(c)] = height;
            else
                heights[row] = std::max(heights[row], height);
        }
        if (haveRowSpans) {
            // Taken off only once the row's height is final, with the gap below it, which the span
            // covers too. A span of 50 over a first row of 30, with borders of 1 and spacing 2,
            // leaves 50 - 34 = 16 for the next row.
            const qreal taken = heights[row] + 2 * cellBorder + spacing;
            for (qreal &left : spanHeight)
                left = std::max(left - taken, qreal(0));
        }
    }
    place.size = QSizeF(frame.left + usedWidth + frame.right,
                        rowY.back() + heights.back() + border + spacing + frame.bottom);
    // The width offered, not the width used, which may differ.
    place.laidWidth = frameWidth;
}

} // namespace qx::platform
