#include "TableGeometry.h"

#include "TableEdges.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qx::platform::TableGeometry {

namespace {

struct Space
{
    qreal left = 0, top = 0, right = 0, bottom = 0;
};

// What lies between a cell's edge and its text: the text distances and the cell's share of
// the lines (collapsed borders are split between neighbours; drawn edges belong to the cell that
// draws them).
Space innerSpace(const QTextTable &table, const QTextTableCell &cell)
{
    const QTextTableFormat tableFormat = table.format();
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    const qreal padding = tableFormat.cellPadding();
    const auto pad = [&](int property) {
        return format.hasProperty(property) ? format.doubleProperty(property) : padding;
    };
    if (TableEdges::Drawn(tableFormat)) {
        const TableEdges::Widths edges = TableEdges::DrawnWidths(format);
        return {pad(QTextFormat::TableCellLeftPadding) + edges.left,
                pad(QTextFormat::TableCellTopPadding) + edges.top,
                pad(QTextFormat::TableCellRightPadding) + edges.right,
                pad(QTextFormat::TableCellBottomPadding) + edges.bottom};
    }
    const qreal border = tableFormat.borderCollapse() ? tableFormat.border() / 2
                                                      : tableFormat.border();
    return {pad(QTextFormat::TableCellLeftPadding) + border,
            pad(QTextFormat::TableCellTopPadding) + border,
            pad(QTextFormat::TableCellRightPadding) + border,
            pad(QTextFormat::TableCellBottomPadding) + border};
}

QRectF contentRect(QAbstractTextDocumentLayout &layout, const QTextTableCell &cell)
{
    const QTextBlock first = cell.firstCursorPosition().block();
    const QTextBlock last = cell.lastCursorPosition().block();
    const QRectF top = layout.blockBoundingRect(first);
    const QRectF bottom = layout.blockBoundingRect(last);
    return QRectF(top.topLeft(), QPointF(top.right(), std::max(top.bottom(), bottom.bottom())));
}

} // namespace

Grid Measure(QTextTable &table)
{
    return Measure(table, 0, table.rows() - 1);
}

Grid Measure(QTextTable &table, int firstRow, int lastRow)
{
    Grid grid;
    QAbstractTextDocumentLayout *layout = table.document()->documentLayout();
    const int rows = table.rows();
    const int columns = table.columns();
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, rows - 1);
    if (rows < 1 || columns < 1 || firstRow > lastRow)
        return grid;
    std::vector<std::optional<qreal>> left(size_t(columns) + 1);
    std::vector<std::optional<qreal>> top(size_t(rows) + 1);
    const qreal spacing = table.format().cellSpacing();

    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            // Each cell once, at its top-left place or, reaching in from above, at the first row.
            if (cell.column() != column || std::max(cell.row(), firstRow) != row)
                continue;
            const int cellRow = cell.row();
            const Space space = innerSpace(table, cell);
            const QRectF content = contentRect(*layout, cell);
            Cell measured{cellRow, column, cell.rowSpan(), cell.columnSpan(), {}};
            measured.rect = QRectF(QPointF(content.left() - space.left, content.top() - space.top),
                                   QPointF(content.right() + space.right,
                                           content.bottom() + space.bottom));
            grid.cells.append(measured);
            auto &l = left[size_t(column)];
            l = l ? std::min(*l, measured.rect.left()) : measured.rect.left();
            auto &t = top[size_t(cellRow)];
            t = t ? std::min(*t, measured.rect.top()) : measured.rect.top();
            auto &r = left[size_t(column + cell.columnSpan())];
            if (column + cell.columnSpan() == columns)
                r = r ? std::max(*r, measured.rect.right()) : measured.rect.right();
            auto &b = top[size_t(cellRow + cell.rowSpan())];
            if (cell.rowSpan() == 1 || cellRow + cell.rowSpan() == rows) {
                const qreal bottom = measured.rect.bottom()
                                     + (cellRow + cell.rowSpan() < rows ? spacing : 0);
                b = b ? std::max(*b, bottom) : bottom;
            }
        }
    }
    // A row whose cells all span further gets the next known edge; a row is never taller
    // than the rows below it leave room for.
    for (int i = rows - 1; i >= 0; --i) {
        if (!top[size_t(i)])
            top[size_t(i)] = top[size_t(i + 1)];
    }
    for (int i = 1; i <= rows; ++i) {
        if (!top[size_t(i)] || *top[size_t(i)] < *top[size_t(i - 1)])
            top[size_t(i)] = top[size_t(i - 1)];
    }
    for (int i = columns - 1; i >= 0; --i) {
        if (!left[size_t(i)])
            left[size_t(i)] = left[size_t(i + 1)];
    }
    for (const auto &edge : left)
        grid.columnEdges.append(edge.value_or(0));
    for (const auto &edge : top)
        grid.rowEdges.append(edge.value_or(0));
    // Every cell reaches to the edges of the rows and columns it spans.
    for (Cell &cell : grid.cells) {
        const qreal right = grid.columnEdges.at(cell.column + cell.columnSpan)
                            - (cell.column + cell.columnSpan < columns ? spacing : 0);
        const qreal bottom = grid.rowEdges.at(cell.row + cell.rowSpan)
                             - (cell.row + cell.rowSpan < rows ? spacing : 0);
        cell.rect = QRectF(QPointF(grid.columnEdges.at(cell.column), grid.rowEdges.at(cell.row)),
                           QPointF(std::max(right, cell.rect.right()),
                                   std::max(bottom, cell.rect.bottom())));
    }
    return grid;
}

namespace {

// The first cell that starts in the row (a cell reaching in from above starts higher), or the
// row's first cell when all of them reach in.
QTextTableCell firstCellStartingIn(const QTextTable &table, int row)
{
    const int columns = table.columns();
    for (int column = 0; column < columns;) {
        const QTextTableCell cell = table.cellAt(row, column);
        if (cell.row() == row)
            return cell;
        column += std::max(cell.columnSpan(), 1);
    }
    return table.cellAt(row, 0);
}

} // namespace

QList<RowStart> RowStarts(QTextTable &table)
{
    QList<RowStart> starts;
    QAbstractTextDocumentLayout *layout = table.document()->documentLayout();
    if (table.columns() < 1)
        return starts;
    for (int row = 0; row < table.rows(); ++row) {
        const QTextTableCell cell = firstCellStartingIn(table, row);
        if (cell.row() != row)
            continue;
        const qreal text = layout->blockBoundingRect(cell.firstCursorPosition().block()).top();
        starts.append({row, text - innerSpace(table, cell).top, text});
    }
    return starts;
}

Rows RowsAcross(QTextTable &table, qreal top, qreal bottom)
{
    QAbstractTextDocumentLayout *layout = table.document()->documentLayout();
    const int rows = table.rows();
    if (rows < 1 || table.columns() < 1)
        return {};
    // Where a row's text starts, which grows with the row.
    const auto textTop = [&](int row) {
        const QTextTableCell cell = firstCellStartingIn(table, row);
        return layout->blockBoundingRect(cell.firstCursorPosition().block()).top();
    };
    // The last row whose text starts above the band's top reaches into it; from there on,
    // each row whose text starts above its bottom.
    int low = 0;
    int high = rows - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (textTop(middle) <= top)
            low = middle;
        else
            high = middle - 1;
    }
    Rows found{low, low};
    high = rows - 1;
    while (found.last < high) {
        const int middle = (found.last + high + 1) / 2;
        if (textTop(middle) <= bottom)
            found.last = middle;
        else
            high = middle - 1;
    }
    // The row below may show its top line and text distance in the band.
    found.last = std::min(found.last + 1, rows - 1);
    return found;
}

} // namespace qx::platform::TableGeometry
