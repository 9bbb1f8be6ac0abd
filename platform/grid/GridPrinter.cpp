/*
 * Splits a sheet into pages and draws them on a paged device. layout() cuts the columns and the
 * rows separately into bands that fit beside the headers, and a page is one column band combined
 * with one row band. paintPage() wraps its bands in a PageGeometry, lets GridPainter draw the
 * cells and adds headers and border itself. print() applies the page setup first, because page
 * size and page count are read from the device's layout.
 */
#include "GridPrinter.h"

#include "GridPainter.h"
#include "GridUnits.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace qx::platform::grid {

namespace {

// Columns and rows of one page, placed after the printed headers; the ones beyond the page
// are placed on from its edges, so that spans and running texts crossing it cut right.
class PageGeometry final : public GridGeometry
{
public:
    PageGeometry(std::vector<double> colSizes,
                 int firstCol,
                 std::vector<double> rowSizes,
                 int firstRow,
                 double left,
                 double top,
                 std::function<double(int)> colSize,
                 std::function<double(int)> rowSize)
        : m_colSizes(std::move(colSizes))
        , m_rowSizes(std::move(rowSizes))
        , m_firstCol(firstCol)
        , m_firstRow(firstRow)
        , m_left(left)
        , m_top(top)
        , m_colSize(std::move(colSize))
        , m_rowSize(std::move(rowSize))
    {}

    double columnLeft(int col) const override
    {
        return place(col, m_firstCol, m_left, m_colSizes, m_colSize);
    }
    double columnWidth(int col) const override { return m_colSize(col); }
    double rowTop(int row) const override
    {
        return place(row, m_firstRow, m_top, m_rowSizes, m_rowSize);
    }
    double rowHeight(int row) const override { return m_rowSize(row); }

private:
    // Adds sizes up from the page's first index, or subtracts them for indices before it. With the
    // origin at 30, first column 3 and widths 50 and 60, column 5 starts at 140; column 2, 40
    // wide, starts at -10, off the page's cell area.
    static double place(int index,
                        int first,
                        double origin,
                        const std::vector<double> &sizes,
                        const std::function<double(int)> &size)
    {
        double pos = origin;
        if (index < first) {
            for (int i = index; i < first; ++i)
                pos -= size(i);
            return pos;
        }
        for (int i = first; i < index; ++i)
            pos += i - first < int(sizes.size()) ? sizes[size_t(i - first)] : size(i);
        return pos;
    }

    std::vector<double> m_colSizes;
    std::vector<double> m_rowSizes;
    int m_firstCol;
    int m_firstRow;
    double m_left;
    double m_top;
    std::function<double(int)> m_colSize;
    std::function<double(int)> m_rowSize;
};

// Splits 1..count into pages that fit extent, a page break starting a new one.
template<typename Size, typename Break>
std::vector<std::pair<int, int>> split(int count, double extent, Size size, Break breaksBefore)
{
    std::vector<std::pair<int, int>> bands;
    int first = 1;
    double used = 0;
    for (int i = 1; i <= count; ++i) {
        const double s = size(i);
        // The test i > first gives each band at least one entry, so a column wider than the page
        // gets its own page instead of an endless split. With an extent of 100 and three sizes of
        // 40, the third would reach 120, which gives the bands 1-2 and 3-3.
        if (i > first && (used + s > extent || breaksBefore(i))) {
            bands.emplace_back(first, i - 1);
            first = i;
            used = 0;
        }
        used += s;
    }
    bands.emplace_back(first, std::max(first, count));
    return bands;
}

} // namespace

GridPrinter::GridPrinter(const Sheet &sheet)
    : m_sheet(sheet)
{}

double GridPrinter::columnSize(int col, double resolution) const
{
    if (m_sheet.columnHidden(col))
        return 0;
    // Column widths go through screen pixels at 96 per inch, row heights below are points at 72
    // per inch. At 300 dpi, 64 pixels become 200 and 15 points become 62.5. Hidden ones count as 0
    // and take no room on a page.
    return widthToPixels(m_sheet.columnWidth(col)) * resolution / 96.0;
}

double GridPrinter::rowSize(int row, double resolution) const
{
    if (m_sheet.rowHidden(row))
        return 0;
    return m_sheet.rowHeight(row) * resolution / 72.0;
}

void GridPrinter::applyPageSetup(QPagedPaintDevice &device) const
{
    const PrintSettings &s = m_sheet.printSettings();
    QPageLayout page = device.pageLayout();
    page.setOrientation(s.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    page.setUnits(QPageLayout::Point);
    // Margins below the layout's minimum would be refused, so the minimum is cleared first. The
    // unit is set before that too, since setMargins() reads its numbers in the current unit, here
    // points converted from twips.
    page.setMinimumMargins(QMarginsF());
    page.setMargins(QMarginsF(s.marginLeft, s.marginTop, s.marginRight, s.marginBottom)
                    / TwipsPerPoint);
    device.setPageLayout(page);
    // The document name and color mode are set on a QPrinter alone; other paged devices skip them.
    if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
        printer->setDocName(s.jobName);
        printer->setColorMode(s.color ? QPrinter::Color : QPrinter::GrayScale);
    }
}

// The header sizes are taken off the extent because the headers are repeated on each page. Row
// headers get at least the width of 4 characters.
GridPrinter::Layout GridPrinter::layout(const QSizeF &printable, double resolution) const
{
    const PrintSettings &s = m_sheet.printSettings();
    Layout l;
    if (s.rowHeaders)
        l.headerWidth = widthToPixels(std::max(m_sheet.columnWidth(0), 4.0)) * resolution / 96.0;
    if (s.columnHeaders)
        l.headerHeight = m_sheet.rowHeight(0) * resolution / 72.0;
    // At least one column and one row are laid out, so a sheet without data still gives one page.
    const int cols = std::max(m_sheet.dataColumnCount(), 1);
    const int rows = std::max(m_sheet.dataRowCount(), 1);
    for (auto [a, b] : split(
                 cols,
                 printable.width() - l.headerWidth,
                 [&](int c) { return columnSize(c, resolution); },
                 [&](int c) { return m_sheet.columnPageBreak(c); }))
        l.columns.push_back({a, b});
    for (auto [a, b] : split(
                 rows,
                 printable.height() - l.headerHeight,
                 [&](int r) { return rowSize(r, resolution); },
                 [&](int r) { return m_sheet.rowPageBreak(r); }))
        l.rows.push_back({a, b});
    return l;
}

// Reads the device's current page layout, so the count matches what print() produces once
// applyPageSetup() has run on that device.
int GridPrinter::pageCount(const QPagedPaintDevice &device) const
{
    const double dpi = device.logicalDpiX();
    const QRectF paint = device.pageLayout().paintRectPixels(int(dpi));
    const Layout l = layout(paint.size(), dpi);
    return int(l.columns.size() * l.rows.size());
}

// page counts from 0, and a number out of range paints nothing. The layout is computed anew on
// each call, so printable and resolution must be the same for all pages of a job.
void GridPrinter::paintPage(QPainter &p, const QSizeF &printable, double resolution, int page) const
{
    const Layout l = layout(printable, resolution);
    const int pages = int(l.columns.size() * l.rows.size());
    if (page < 0 || page >= pages)
        return;
    // Pages go down through the row bands first, then on to the next column band. With 2 column
    // bands and 3 row bands, page 4 takes column band 4 / 3 = 1 and row band 4 % 3 = 1, the second
    // of both.
    const Band cols = l.columns[size_t(page) / l.rows.size()];
    const Band rows = l.rows[size_t(page) % l.rows.size()];
    const PrintSettings &s = m_sheet.printSettings();
    std::vector<double> colSizes, rowSizes;
    for (int c = cols.first; c <= cols.last; ++c)
        colSizes.push_back(columnSize(c, resolution));
    for (int r = rows.first; r <= rows.last; ++r)
        rowSizes.push_back(rowSize(r, resolution));
    const PageGeometry geometry(
            colSizes,
            cols.first,
            rowSizes,
            rows.first,
            l.headerWidth,
            l.headerHeight,
            [&](int c) { return columnSize(c, resolution); },
            [&](int r) { return rowSize(r, resolution); });

    p.save();
    p.setClipRect(QRectF(QPointF(), printable));
    GridPaintOptions options;
    options.cells = {cols.first, rows.first, cols.last, rows.last};
    options.horizontalLines = s.gridLines;
    options.verticalLines = s.gridLines;
    options.monochrome = !s.color;
    options.scale = resolution / 96.0;
    PictureCache pictures;
    options.pictures = &pictures;
    // The cells are painted before the headers, whose fill then covers what a span or running text
    // draws left of or above the page's first cell.
    GridPainter(m_sheet, geometry, options).paint(p);

    // Headers: letters over the columns, numbers beside the rows.
    const QPen line(QColor(128, 128, 128), std::max(1.0, options.scale));
    QFont font = GridPainter::fontOf(m_sheet.format(1, 0));
    p.setFont(font);
    if (s.columnHeaders) {
        for (int c = cols.first; c <= cols.last; ++c) {
            const QRectF r(geometry.columnLeft(c), 0, geometry.columnWidth(c), l.headerHeight);
            if (r.width() <= 0)
                continue;
            p.fillRect(r, QColor(230, 230, 230));
            p.setPen(line);
            p.drawRect(r);
            p.setPen(Qt::black);
            // A text stored in row 0 replaces the column's letters, as one in column 0 replaces
            // the row number below.
            const QString own = m_sheet.text(c, 0);
            p.drawText(r, Qt::AlignCenter, own.isEmpty() ? columnLetters(c) : own);
        }
    }
    if (s.rowHeaders) {
        for (int r = rows.first; r <= rows.last; ++r) {
            const QRectF rect(0, geometry.rowTop(r), l.headerWidth, geometry.rowHeight(r));
            if (rect.height() <= 0)
                continue;
            p.fillRect(rect, QColor(230, 230, 230));
            p.setPen(line);
            p.drawRect(rect);
            p.setPen(Qt::black);
            const QString own = m_sheet.text(0, r);
            p.drawText(rect, Qt::AlignCenter, own.isEmpty() ? QString::number(r) : own);
        }
    }
    if (s.border) {
        p.setPen(QPen(Qt::black, std::max(1.0, options.scale)));
        p.setBrush(Qt::NoBrush);
        // Drawn one pixel in at the right and bottom, because a line on the very edge would fall
        // to the clip.
        p.drawRect(QRectF(QPointF(), printable).adjusted(0, 0, -1, -1));
    }
    p.restore();
}

bool GridPrinter::print(QPagedPaintDevice &device) const
{
    applyPageSetup(device);
    const double dpi = device.logicalDpiX();
    const QSizeF printable = device.pageLayout().paintRectPixels(int(dpi)).size();
    const int pages = pageCount(device);
    int from = 0, to = pages - 1;
    // QPrinter counts pages from 1 and reports 0 when no range was chosen. A range of 2 to 3
    // becomes the indices 1 to 2, and an end past the last page is cut back.
    if (auto *printer = dynamic_cast<QPrinter *>(&device); printer && printer->fromPage() > 0) {
        from = printer->fromPage() - 1;
        to = std::min(printer->toPage() - 1, pages - 1);
    }
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = from; page <= to; ++page) {
        // begin() has already opened the first page, so a new one is asked for just from the
        // second on.
        if (page > from && !device.newPage())
            return false;
        paintPage(painter, printable, dpi, page);
    }
    return painter.end();
}

} // namespace qx::platform::grid
