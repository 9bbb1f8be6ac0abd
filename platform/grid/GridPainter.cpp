/*
 * Draws a block of sheet cells onto a QPainter in layers, and decodes and caches the pictures they
 * hold. The constructor clamps the block to the sheet and collects the spans touching it; paint()
 * then fills m_cells, works out in m_runs how far long texts spread sideways, and draws
 * backgrounds, grid lines, contents, borders and the active cell in that order. Positions come
 * from the GridGeometry, so the same steps serve different devices. The layers share m_cells,
 * m_runs and m_device, which paint() sets up before the first of them runs.
 */
#include "GridPainter.h"

#include "GridUnits.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace {

// How far a text may reach beyond its own cell, in columns.
constexpr int MaxRunColumns = 32;
// In screen pixels for one side of a text; it is multiplied by the scale option where it is used,
// so that it grows with the device's resolution.
constexpr double Padding = 2;
constexpr double CheckBoxSide = 13;

// Numbers not listed, such as 1 or 13, give a solid line. Style 0 does not get here, because
// paintBorders() draws nothing for it.
Qt::PenStyle penStyle(int style)
{
    switch (style) {
    case 2:
    case 12:
        return Qt::DashLine;
    case 3:
        return Qt::DotLine;
    case 4:
        return Qt::DashDotLine;
    case 5:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// Weighs red, green and blue by brightness through qGray. The result is opaque, as the alpha of
// the given color is not carried over.
QColor gray(const QColor &c)
{
    const int g = qGray(c.rgb());
    return QColor(g, g, g);
}

// The part of a cell's text that can show in area: a text of thousands of characters costs
// no more to measure and paint than what fits, kept from the side its alignment shows.
QString shownPart(const QString &text,
                  const QFontMetricsF &metrics,
                  const QSizeF &area,
                  bool wrap,
                  quint8 hAlign)
{
    // A quarter of the average width leaves room for narrow letters.
    const double narrowest = std::max(0.25, metrics.averageCharWidth() / 4);
    // With an average letter of 8 pixels the narrowest counts as 2, so an area 100 wide keeps 50 +
    // 8 = 58 characters a line. Wrapped text multiplies that by the lines that fit plus one for a
    // partly visible line: 60 high at a spacing of 15 gives 5 lines and 290 characters.
    const qint64 perLine = qint64(std::max(0.0, area.width()) / narrowest) + 8;
    const qint64 lines = wrap ? qint64(std::max(0.0, area.height())
                                       / std::max(1.0, metrics.lineSpacing()))
                                         + 1
                              : 1;
    const qint64 shown = perLine * lines;
    if (text.size() <= shown)
        return text;
    if (hAlign == AlignRight && !wrap)
        return text.right(shown);
    if (hAlign == AlignCenter && !wrap)
        return text.mid((text.size() - shown) / 2, shown);
    return text.left(shown);
}

} // namespace

QSize PictureCache::pictureSize(const QByteArray &bytes)
{
    QBuffer buffer;
    // QBuffer ignores setData() once it is open, so the bytes go in first.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}

QImage PictureCache::decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    // The limit is set before read(), so the reader delivers the reduced image itself. The
    // proportions stay: 8192 x 2048 becomes 4096 x 1024.
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        reader.setScaledSize(size.scaled(MaxPictureSide, MaxPictureSide, Qt::KeepAspectRatio));
    return reader.read();
}

QRectF PictureCache::placed(const QSizeF &picture, const QRectF &cell, quint8 hAlign)
{
    QSizeF size = picture;
    // Pictures are shrunk but not enlarged: 200 x 100 in a cell of 100 x 100 becomes 100 x 50 with
    // 25 free above and below, while 20 x 20 keeps its size. An alignment other than left or right
    // leaves the picture centred.
    if (size.width() > cell.width() || size.height() > cell.height())
        size.scale(cell.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(cell.center());
    if (hAlign == AlignLeft)
        target.moveLeft(cell.left());
    else if (hAlign == AlignRight)
        target.moveRight(cell.right());
    return target;
}

QPixmap PictureCache::pixmap(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const size_t key = qHash(bytes) ^ size_t(bytes.size());
    if (QPixmap *cached = m_cache.object(key))
        return *cached;
    const QImage image = decode(bytes);
    const QPixmap result = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    // Cost is counted in bytes at 4 per pixel, so a picture of the full 4096 x 4096 just fits the
    // cache's 64 MiB. Bytes that cannot be decoded are kept as a null pixmap at cost 1, which
    // saves trying them again. The cache owns the inserted copy and may drop it at once or later,
    // so the local one is returned.
    const qint64 cost = std::max<qint64>(1, qint64(result.width()) * result.height() * 4);
    m_cache.insert(key, new QPixmap(result), cost);
    return result;
}

QFont GridPainter::fontOf(const CellFormat &format)
{
    QFont font(format.fontName);
    // Qt accepts only sizes above 0 here, hence the fallback to 10 points.
    font.setPointSizeF(format.fontSize > 0 ? format.fontSize : 10);
    font.setBold(format.bold);
    font.setItalic(format.italic);
    font.setUnderline(format.underline);
    font.setStrikeOut(format.strikeout);
    return font;
}

// Sheet, geometry and options are held by reference and must outlive the painter. A block that
// lies outside the sheet ends up with its first column or row after its last, which paint() checks
// before it allocates anything.
GridPainter::GridPainter(const Sheet &sheet,
                         const GridGeometry &geometry,
                         const GridPaintOptions &options)
    : m_sheet(sheet)
    , m_geometry(geometry)
    , m_options(options)
{
    const CellRange b = options.cells.normalized();
    m_block = {std::max(b.col, 1),
               std::max(b.row, 1),
               std::min(b.col2, sheet.maxColumns()),
               std::min(b.row2, sheet.maxRows())};
    for (const CellRange &span : sheet.spans()) {
        if (span.intersects(m_block))
            m_spans.push_back(span);
    }
}

// Knows just the spans that touch the block. For cells that may lie outside it, computeRuns() and
// paintActiveCell() ask the sheet's spanAt() instead.
std::optional<CellRange> GridPainter::spanOf(int col, int row) const
{
    for (const CellRange &span : m_spans) {
        if (span.contains(col, row))
            return span;
    }
    return std::nullopt;
}

// Valid for cells inside m_block and after paint() has sized m_cells; there is no range check. In
// a block starting at column 3, row 10 and five columns wide, cell (4, 11) is at index 1 * 5 + 1 =
// 6.
GridPainter::CellInfo &GridPainter::info(int col, int row)
{
    return m_cells[size_t((row - m_block.row) * m_block.columnCount() + (col - m_block.col))];
}

QColor GridPainter::color(OleColor c) const
{
    const QColor q = colorOf(c, m_options.palette);
    return m_options.monochrome ? gray(q) : q;
}

QRectF GridPainter::cellRect(int col, int row) const
{
    return {m_geometry.columnLeft(col),
            m_geometry.rowTop(row),
            m_geometry.columnWidth(col),
            m_geometry.rowHeight(row)};
}

// The far edges are taken from the last column and row that have a size, passing over hidden ones
// at the end. When all columns or all rows of the span are hidden, the rectangle has no width or
// no height.
QRectF GridPainter::spanRect(const CellRange &span) const
{
    const double left = m_geometry.columnLeft(span.col), top = m_geometry.rowTop(span.row);
    double right = left, bottom = top;
    for (int c = span.col2; c >= span.col; --c) {
        if (m_geometry.columnWidth(c) > 0) {
            right = m_geometry.columnLeft(c) + m_geometry.columnWidth(c);
            break;
        }
    }
    for (int r = span.row2; r >= span.row; --r) {
        if (m_geometry.rowHeight(r) > 0) {
            bottom = m_geometry.rowTop(r) + m_geometry.rowHeight(r);
            break;
        }
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Tells whether a running text may pass over this cell. Columns outside the sheet say no, which
// ends a run at the sheet's edge, and so does a cell of a span even when the span is blank,
// because its area is painted as one.
bool GridPainter::isEmptyForRun(int col, int row) const
{
    if (col < 1 || col > m_sheet.maxColumns())
        return false;
    const Cell *cell = m_sheet.cellAt(col, row);
    if (cell && cell->hasData())
        return false;
    for (const CellRange &span : m_sheet.spans()) {
        if (span.contains(col, row))
            return false;
    }
    return true;
}

// The order of the steps matters. computeRuns() reads the cells cached here and measures with
// m_device, and the grid lines need the runs to leave gaps under running texts. Backgrounds come
// first so that they cover nothing, and borders follow the texts so that a text running over a
// neighbour does not hide them.
void GridPainter::paint(QPainter &p)
{
    if (m_block.col > m_block.col2 || m_block.row > m_block.row2)
        return;
    m_cells.assign(size_t(m_block.columnCount()) * size_t(m_block.rowCount()), CellInfo());
    const GridLocale &locale = m_sheet.locale();
    for (int r = m_block.row; r <= m_block.row2; ++r) {
        for (int c = m_block.col; c <= m_block.col2; ++c) {
            CellInfo &ci = info(c, r);
            ci.format = m_sheet.format(c, r);
            const Cell *cell = m_sheet.cellAt(c, r);
            ci.hasData = cell && cell->hasData();
            if (ci.hasData)
                ci.text = CellText::display(m_sheet.value(c, r), ci.format, locale);
            // The first cell of a span is not covered, yet spanOf() still finds its span. Loops
            // that draw single cells therefore test both, and spans are drawn on their own from
            // their first cell.
            if (const auto span = spanOf(c, r))
                ci.covered = !(span->col == c && span->row == r);
        }
    }
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    m_device = p.device();
    computeRuns();
    paintBackgrounds(p);
    paintGridLines(p);
    paintContents(p);
    paintBorders(p);
    paintActiveCell(p);
    p.restore();
}

void GridPainter::computeRuns()
{
    // Each row gets a list, even an empty one when overflow is off, because the later steps index
    // m_runs by row without asking.
    m_runs.assign(size_t(m_block.rowCount()), {});
    if (!m_options.overflow)
        return;
    const double pad = Padding * m_options.scale;
    auto runOf = [&](int c, int r, const CellFormat &f, const QString &text) -> std::optional<Run> {
        const Value v = m_sheet.value(c, r);
        // Only unwrapped text in plain cells outside spans may run; numbers do not, so
        // paintContent() can clip them or replace them.
        if (!v.isText() || f.wordWrap || text.isEmpty() || m_sheet.spanAt(c, r)
            || (f.type != CellType::Edit && f.type != CellType::StaticText))
            return std::nullopt;
        const double width = m_geometry.columnWidth(c);
        const QFontMetricsF metrics(fontOf(f), m_device);
        // A run ends at the painted device's edges at the latest.
        const QSizeF reach(2.0 * m_device->width(), 0);
        const double needed = metrics.horizontalAdvance(
                                      shownPart(text, metrics, reach, false, f.hAlign))
                              + 2 * pad;
        if (width <= 0 || needed <= width)
            return std::nullopt;
        double left = m_geometry.columnLeft(c), right = left + width;
        const bool toRight = f.hAlign == AlignLeft || f.hAlign == AlignCenter;
        const bool toLeft = f.hAlign == AlignRight || f.hAlign == AlignCenter;
        // A centred text needs half of the missing width on either side, others need it all on
        // one. Left-aligned in a column of 50 and needing 90, a text lacks 40: with neighbours of
        // 30 each it takes two and gets 110 in total. Centred, it lacks 20 a side and takes one
        // neighbour in each direction.
        const double extraEach = f.hAlign == AlignCenter ? (needed - width) / 2 : needed - width;
        if (toRight) {
            for (int n = c + 1; n <= c + MaxRunColumns && right - (left + width) < extraEach; ++n) {
                if (!isEmptyForRun(n, r))
                    break;
                right += m_geometry.columnWidth(n);
            }
        }
        if (toLeft) {
            const double start = left;
            for (int n = c - 1; n >= c - MaxRunColumns && start - left < extraEach; --n) {
                if (!isEmptyForRun(n, r))
                    break;
                left -= m_geometry.columnWidth(n);
            }
        }
        // Nothing was gained, because the neighbours hold content or have no width. The text then
        // stays in its cell and is clipped there.
        if (left >= m_geometry.columnLeft(c) && right <= m_geometry.columnLeft(c) + width)
            return std::nullopt;
        return Run{c, left, right};
    };
    for (int r = m_block.row; r <= m_block.row2; ++r) {
        if (m_geometry.rowHeight(r) <= 0)
            continue;
        auto &runs = m_runs[size_t(r - m_block.row)];
        for (int c = m_block.col; c <= m_block.col2; ++c) {
            const CellInfo &ci = info(c, r);
            if (ci.hasData && !ci.covered && !spanOf(c, r))
                if (const auto run = runOf(c, r, ci.format, ci.text))
                    runs.push_back(*run);
        }
        // Texts of the nearest cells outside the block that reach into it.
        auto nearest = [&](int from, int to, int step) {
            // Walks away from the block over empty cells and stops at the first one that is not,
            // whether or not it yields a run: texts farther out could not get past it. The bounds
            // passed in keep the walk within MaxRunColumns and the sheet.
            for (int c = from; step > 0 ? c <= to : c >= to; c += step) {
                if (isEmptyForRun(c, r))
                    continue;
                const CellFormat f = m_sheet.format(c, r);
                const QString text = CellText::display(m_sheet.value(c, r), f, m_sheet.locale());
                if (const auto run = runOf(c, r, f, text))
                    runs.push_back(*run);
                return;
            }
        };
        nearest(m_block.col - 1, std::max(1, m_block.col - MaxRunColumns), -1);
        nearest(m_block.col2 + 1, std::min(m_sheet.maxColumns(), m_block.col2 + MaxRunColumns), 1);
    }
}

// A span is filled once over its whole area, with the color and selection state of its first cell.
// Its cells are then left out of the loop, or they would paint over that fill with their own
// formats.
void GridPainter::paintBackgrounds(QPainter &p)
{
    auto fill = [&](int c, int r, const CellFormat &f, const QRectF &rect) {
        const bool selected = m_options.selected && m_options.selected(c, r);
        p.fillRect(rect, color(selected ? m_options.selectionBack : f.backColor));
    };
    for (const CellRange &span : m_spans)
        fill(span.col, span.row, m_sheet.format(span.col, span.row), spanRect(span));
    for (int r = m_block.row; r <= m_block.row2; ++r) {
        for (int c = m_block.col; c <= m_block.col2; ++c) {
            const CellInfo &ci = info(c, r);
            if (ci.covered || spanOf(c, r))
                continue;
            fill(c, r, ci.format, cellRect(c, r));
        }
    }
}

void GridPainter::paintGridLines(QPainter &p)
{
    if (!m_options.horizontalLines && !m_options.verticalLines)
        return;
    QPen pen(m_options.monochrome ? gray(m_options.gridColor) : m_options.gridColor);
    pen.setWidthF(std::max(1.0, std::round(m_options.scale)));
    p.setPen(pen);
    for (int r = m_block.row; r <= m_block.row2; ++r) {
        if (m_geometry.rowHeight(r) <= 0)
            continue;
        const auto &runs = m_runs[size_t(r - m_block.row)];
        for (int c = m_block.col; c <= m_block.col2; ++c) {
            if (m_geometry.columnWidth(c) <= 0)
                continue;
            const QRectF rect = cellRect(c, r);
            const auto span = spanOf(c, r);
            // Lines are drawn at the right and bottom of cells, so in a span just the last column
            // and last row keep theirs.
            if (m_options.verticalLines && !(span && c < span->col2)) {
                const double x = rect.right();
                const bool underText = std::any_of(runs.begin(), runs.end(), [&](const Run &run) {
                    // The half pixel on both sides keeps the line where a run merely ends. A run
                    // from 100 to 210 drops the line at 150 but not the one at 210.
                    return run.left < x - 0.5 && run.right > x + 0.5;
                });
                if (!underText)
                    p.drawLine(QPointF(x - 0.5, rect.top()), QPointF(x - 0.5, rect.bottom()));
            }
            if (m_options.horizontalLines && !(span && r < span->row2)) {
                const double y = rect.bottom() - 0.5;
                p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
            }
        }
    }
}

// rect is the cell or span itself and places pictures and check boxes; textRect is where text may
// spread and equals rect unless the cell has a run. The format and value are read from the sheet
// and not from m_cells, because the cell may lie outside the block.
void GridPainter::paintContent(
        QPainter &p, int col, int row, const QRectF &rect, const QRectF &textRect)
{
    const CellFormat f = m_sheet.format(col, row);
    const bool selected = m_options.selected && m_options.selected(col, row);
    const QColor ink = selected ? color(m_options.selectionFore) : color(f.foreColor);
    const double pad = Padding * m_options.scale;
    Qt::Alignment vertical = f.vAlign == AlignTop      ? Qt::AlignTop
                             : f.vAlign == AlignBottom ? Qt::AlignBottom
                                                       : Qt::AlignVCenter;
    Qt::Alignment horizontal = f.hAlign == AlignRight    ? Qt::AlignRight
                               : f.hAlign == AlignCenter ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
    if (f.type == CellType::Picture) {
        if (!m_options.pictures)
            return;
        const QPixmap pixmap = m_options.pictures->pixmap(m_sheet.picture(col, row));
        if (pixmap.isNull())
            return;
        const QRectF target
                = PictureCache::placed(QSizeF(pixmap.size()) * m_options.scale, rect, f.hAlign);
        p.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
        return;
    }
    QRectF inner = textRect.adjusted(pad, 0, -pad, 0);
    if (f.type == CellType::CheckBox) {
        const double side = CheckBoxSide * m_options.scale;
        QRectF box(inner.left(), rect.center().y() - side / 2, side, side);
        QPen pen(ink);
        pen.setWidthF(std::max(1.0, m_options.scale));
        p.setPen(pen);
        p.setBrush(color(0xFFFFFF));
        p.drawRect(box);
        if (m_sheet.value(col, row).asNumber() != 0) {
            const QPointF a(box.left() + side * 0.2, box.top() + side * 0.5);
            const QPointF b(box.left() + side * 0.42, box.top() + side * 0.75);
            const QPointF c(box.left() + side * 0.8, box.top() + side * 0.25);
            p.drawPolyline(QList<QPointF>{a, b, c});
        }
        inner.setLeft(box.right() + pad);
        p.setFont(fontOf(f));
        p.drawText(inner, int(Qt::AlignLeft | vertical), f.checkCaption);
        return;
    }
    const QFont font = fontOf(f);
    QString text = shownPart(CellText::display(m_sheet.value(col, row), f, m_sheet.locale()),
                             QFontMetricsF(font, m_device),
                             inner.size(),
                             f.wordWrap,
                             f.hAlign);
    if (text.isEmpty())
        return;
    // A number cut at the cell's edge would read as another number: it shows as "###".
    const Value value = m_sheet.value(col, row);
    // Plain cells are exempt and have their numbers clipped like text. With 40 pixels of room and
    // a "#" 9 wide, 4 of them are shown; at least one stays even when none fits.
    if (value.isNumber() && f.type != CellType::Edit && f.type != CellType::StaticText
        && !f.wordWrap) {
        const QFontMetricsF metrics(font, m_device);
        if (metrics.horizontalAdvance(text) > inner.width()) {
            const int hashes = std::max(1, int(inner.width() / metrics.horizontalAdvance(u'#')));
            text = QString(hashes, u'#');
        }
    }
    p.setFont(font);
    p.setPen(ink);
    int flags = int(horizontal | vertical);
    if (f.wordWrap)
        flags |= Qt::TextWordWrap;
    p.save();
    // Intersecting keeps a clip the caller has set, such as the printed page's, and the restore
    // below lifts this one again before the next cell.
    p.setClipRect(textRect, Qt::IntersectClip);
    p.drawText(inner, flags, text);
    p.restore();
}

void GridPainter::paintContents(QPainter &p)
{
    for (const CellRange &span : m_spans) {
        const QRectF rect = spanRect(span);
        paintContent(p, span.col, span.row, rect, rect);
    }
    for (int r = m_block.row; r <= m_block.row2; ++r) {
        if (m_geometry.rowHeight(r) <= 0)
            continue;
        const auto &runs = m_runs[size_t(r - m_block.row)];
        for (int c = m_block.col; c <= m_block.col2; ++c) {
            const CellInfo &ci = info(c, r);
            if (!ci.hasData || ci.covered || spanOf(c, r) || m_geometry.columnWidth(c) <= 0)
                continue;
            const QRectF rect = cellRect(c, r);
            QRectF textRect = rect;
            for (const Run &run : runs) {
                if (run.col == c)
                    textRect = QRectF(QPointF(run.left, rect.top()),
                                      QPointF(run.right, rect.bottom()));
            }
            paintContent(p, c, r, rect, textRect);
        }
        // Cells outside the block are not reached by the loop above, so their texts are drawn here
        // from their runs. This is why the geometry must also answer for columns beyond the block.
        for (const Run &run : runs) {
            if (run.col >= m_block.col && run.col <= m_block.col2)
                continue;
            const QRectF rect = cellRect(run.col, r);
            paintContent(p,
                         run.col,
                         r,
                         rect,
                         QRectF(QPointF(run.left, rect.top()), QPointF(run.right, rect.bottom())));
        }
    }
}

void GridPainter::paintBorders(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    auto line = [&](const Border &b, QPointF a, QPointF z) {
        if (b.style == 0)
            return;
        QPen pen(color(b.color));
        pen.setStyle(penStyle(b.style));
        // Styles from 13 on are twice as wide. At a scale of 3.125 such a line gets round(6.25) =
        // 6 device pixels and a thin one 3; no line falls below 1.
        pen.setWidthF(std::max(1.0, std::round(m_options.scale * (b.style >= 13 ? 2 : 1))));
        p.setPen(pen);
        p.drawLine(a, z);
    };
    for (int r = m_block.row; r <= m_block.row2; ++r) {
        if (m_geometry.rowHeight(r) <= 0)
            continue;
        for (int c = m_block.col; c <= m_block.col2; ++c) {
            if (m_geometry.columnWidth(c) <= 0)
                continue;
            const CellFormat &f = info(c, r).format;
            const QRectF rect = cellRect(c, r);
            const auto span = spanOf(c, r);
            // The right and bottom lines are drawn half a pixel inside the cell. The indices of
            // Format.borders stand for left, right, top and bottom, and within a span each edge
            // cell contributes the borders of its own format.
            const double x1 = rect.left(), x2 = rect.right() - 0.5;
            const double y1 = rect.top(), y2 = rect.bottom() - 0.5;
            // Sides inside a span are no edges.
            if (!span || c == span->col)
                line(f.borders[0], {x1, y1}, {x1, rect.bottom()});
            if (!span || c == span->col2)
                line(f.borders[1], {x2, y1}, {x2, rect.bottom()});
            if (!span || r == span->row)
                line(f.borders[2], {x1, y1}, {rect.right(), y1});
            if (!span || r == span->row2)
                line(f.borders[3], {x1, y2}, {rect.right(), y2});
        }
    }
}

void GridPainter::paintActiveCell(QPainter &p)
{
    const int c = m_options.activeCol, r = m_options.activeRow;
    if (m_options.activeStyle == 0 || c < 1 || r < 1)
        return;
    const auto span = m_sheet.spanAt(c, r);
    const QRectF rect = span ? spanRect(*span) : cellRect(c, r);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const double width = (m_options.activeStyle == 2 ? 2 : 1) * std::max(1.0, m_options.scale);
    QPen pen(m_options.activeStyle == 2 ? QColor(Qt::black) : QColor(Qt::darkGray));
    pen.setWidthF(width);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so the rectangle moves in by half its width to keep the
    // frame inside the cell. A 2-pixel frame on a cell from 0 to 50 runs from 1 to 48.5.
    p.drawRect(rect.adjusted(width / 2, width / 2, -width / 2 - 0.5, -width / 2 - 0.5));
}

} // namespace qx::platform::grid
