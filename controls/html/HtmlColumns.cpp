// The column widths of a table, from one template row, and each cell's width by its span.
#include "HtmlLayout.h"

#include <platform/runtime/VBConvert.h>

#include <array>

namespace qx::html {

namespace {

qint32 rounded(double value)
{
    return qint32(platform::vb::RoundHalfEven(value));
}

constexpr int MaxColumns = 17;

} // namespace

// Sets lngWidthPx on the cells of the table's rows, from the fractions, pixels and free columns of
// one template row. The table's own lngWidthPx must be set already. False when a row needs an 18th
// column; cells filled before that keep their widths.
bool HtmlLayout::mCalcColumnWidths(tHtmlElement &table)
{
    const QList<tHtmlElement> &records = m_engine.mElements();
    const auto childrenOf = [&](const tHtmlElement &parent) {
        QList<qint16> children;
        tHtmlElement child;
        if (!m_engine.mblnGetFirstChild(parent, child))
            return children;
        children << child.intIndex;
        while (m_engine.mblnGetNextSibling(child, child))
            children << child.intIndex;
        return children;
    };
    const QList<qint16> tableChildren = childrenOf(table);
    QList<qint16> rows;
    for (qint16 child : tableChildren) {
        if (records[child].lngTagCode == Row)
            rows << child;
    }
    // 1. Children but no row: nothing to compute.
    if (!tableChildren.isEmpty() && rows.isEmpty())
        return true;
    // Counted from the first row, spans included. Spacing lies before, between and after the
    // columns, so 400 pixels, 3 columns and a spacing of 2 leave 392 available.
    int columnCount = 0;
    if (!rows.isEmpty()) {
        for (qint16 cell : childrenOf(records[rows.first()]))
            columnCount += records[cell].intColSpan;
    }
    // 2.
    const double available = double(table.lngWidthPx) - (columnCount + 1) * table.intCellSpacing;
    std::array<double, MaxColumns> widths{};
    // 3. The first row without a spanning cell.
    qint16 templateRow = -1;
    for (qint16 row : std::as_const(rows)) {
        const QList<qint16> cells = childrenOf(records[row]);
        const bool spans = std::any_of(cells.cbegin(), cells.cend(), [&](qint16 cell) {
            return records[cell].intColSpan > 1;
        });
        if (!spans) {
            templateRow = row;
            break;
        }
    }
    const int columns = qMin(columnCount, MaxColumns);
    // 4.
    double fixedTotal = 0;
    int freeColumns = 0;
    if (templateRow < 0) {
        for (int i = 0; i < columns; ++i)
            widths[size_t(i)] = available * (1.0 / columnCount);
    } else {
        int column = 0;
        for (qint16 cell : childrenOf(records[templateRow])) {
            if (records[cell].lngTagCode != Cell)
                continue;
            if (column >= MaxColumns)
                return false;
            const double w = records[cell].sngWidth;
            double &width = widths[size_t(column++)];
            // Below 1 is a share of the available width, above 1 is pixels, and exactly 1 marks a
            // column for step 5. With 392 available, 0.25, 100 and 1 give 98, 100 and a free
            // column, which then gets 194.
            if (w < 1) {
                width = w * available;
                fixedTotal += width;
            } else if (w > 1) {
                width = w;
                fixedTotal += width;
            } else {
                width = 1; // a free column
                ++freeColumns;
            }
        }
    }
    // 5. An equal share of exactly 1 is no free column: without one there is nothing to share.
    if (freeColumns > 0) {
        // Whole-number division: 200 left for 3 columns gives 66 each, and the 2 left over are
        // spread by the scaling below when the total falls short of the table's width.
        const qint32 share = rounded(available - fixedTotal) / freeColumns;
        for (int i = 0; i < columns; ++i) {
            if (widths[size_t(i)] == 1)
                widths[size_t(i)] = share;
        }
    }
    // 6. and 7.
    double total = 0;
    for (int i = 0; i < columns; ++i)
        total += widths[size_t(i)];
    // Only a table sized in pixels grows to fit its columns, and the stored record is updated too,
    // as the caller may hold a copy. A total below the table's width is scaled to the available
    // width, up or down: with 400 and 392, a total of 396 shrinks to 392.
    if (total > 1 && table.sngWidth > 1 && total > table.lngWidthPx) {
        table.lngWidthPx = rounded(total);
        m_engine.mElements()[table.intIndex].lngWidthPx = table.lngWidthPx;
    } else if (total < table.lngWidthPx && total > 0) {
        // Columns of no width at all are left as they are: there is nothing to scale.
        for (int i = 0; i < columns; ++i)
            widths[size_t(i)] = widths[size_t(i)] / total * available;
    }
    // 8.
    QList<tHtmlElement> &cellsOut = m_engine.mElements();
    for (qint16 row : std::as_const(rows)) {
        int column = 0;
        for (qint16 cell : childrenOf(records[row])) {
            tHtmlElement &rec = cellsOut[cell];
            if (rec.lngTagCode != Cell)
                continue;
            rec.lngWidthPx = 0;
            for (int span = 0; span < rec.intColSpan; ++span) {
                if (column >= MaxColumns)
                    return false;
                // Rounded half to even after each column, not once at the end: two columns of 10.5
                // give 10, then 20.5, so 20.
                rec.lngWidthPx = rounded(rec.lngWidthPx + widths[size_t(column++)]);
            }
        }
    }
    return true;
}

} // namespace qx::html
