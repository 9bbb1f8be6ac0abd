/*
 * Draws text, lines, boxes and pictures into a QImage that holds one window of a larger page, and
 * measures text with cached Qt font metrics or metrics handed in. Drawing calls take page pixels,
 * and one painter, opened on first use, shifts them into the window. Whatever replaces, fills or
 * hands out the picture closes that painter first. With AutoRedraw off nothing is painted, yet
 * Print still advances the pen, so positions come out the same.
 */
#include "DrawSurface.h"

#include "../OleColor.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <optional>
#include <utility>

namespace qx::html {

namespace {

constexpr int DotsPerMetre = 3780; // 96 dots per inch
constexpr float LargestPointSize = 2160;

QImage blankPicture(QSize size)
{
    // At least one pixel each way, since a painter cannot open on a null image. QImage leaves the
    // pixels unset: resize and setPage fill them, and after construction Cls does.
    QImage picture(size.expandedTo({1, 1}), QImage::Format_RGB32);
    picture.setDotsPerMeterX(DotsPerMetre);
    picture.setDotsPerMeterY(DotsPerMetre);
    return picture;
}

// The Qt metrics of the surface's resolution. A page measures the same words in the same few
// fonts again and again, and shaping them is the cost: the widths are kept per font.
class QtTextMetrics final : public TextMetrics
{
public:
    explicit QtTextMetrics(const QImage &device)
        : m_device(&device)
    {}
    double width(const QString &text, const QFont &font) const override
    {
        FontWidths &widths = widthsOf(font);
        auto known = widths.widths.constFind(text);
        if (known != widths.widths.cend())
            return *known;
        // Tested before the insert, so a font holds up to 4097 widths; the next new text then
        // drops them all.
        if (widths.widths.size() > MaxWidthsPerFont)
            widths.widths.clear();
        return *widths.widths.insert(text, widths.metrics.horizontalAdvance(text));
    }
    double height(const QString &, const QFont &font) const override
    {
        return widthsOf(font).metrics.height();
    }

private:
    struct FontWidths
    {
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, double> widths;
    };
    static constexpr qsizetype MaxWidthsPerFont = 4096;
    static constexpr qsizetype MaxFonts = 8;

    // Keeps the fonts in order of last use: a hit moves to the front, and a miss pushes out the
    // last one once eight are held. The reference holds only until the next call, which may move
    // or remove entries.
    FontWidths &widthsOf(const QFont &font) const
    {
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            if (m_fonts[i].font == font) {
                if (i > 0)
                    m_fonts.move(i, 0);
                return m_fonts.first();
            }
        }
        if (m_fonts.size() >= MaxFonts)
            m_fonts.removeLast();
        m_fonts.prepend({font, QFontMetricsF(font, m_device), {}});
        return m_fonts.first();
    }

    const QImage *m_device;
    mutable QList<FontWidths> m_fonts;
};

} // namespace

DrawSurface::DrawSurface(QSize size)
    : m_page(size.expandedTo({1, 1}))
    , m_window(QPoint(0, 0), m_page)
    , m_image(blankPicture(size))
{
    m_font.setPointSizeF(10);
    m_metrics = std::make_shared<QtTextMetrics>(m_image);
}

void DrawSurface::setMetrics(std::shared_ptr<const TextMetrics> metrics)
{
    m_metrics = metrics ? std::move(metrics) : std::make_shared<QtTextMetrics>(m_image);
}

void DrawSurface::resize(QSize size)
{
    size = size.expandedTo({1, 1});
    if (m_window == QRect(QPoint(0, 0), size)) {
        m_page = size;
        return;
    }
    endPainting();
    QImage grown = blankPicture(size);
    grown.fill(colourOf(m_backColor));
    {
        // The old pixels keep their place on the page: a window that began at y 200 is copied to
        // row 200. The inner scope ends this painter before the image is moved away.
        QPainter painter(&grown);
        painter.drawImage(m_window.topLeft(), m_image);
    }
    m_page = size;
    m_window = QRect(QPoint(0, 0), size);
    replacePicture(std::move(grown));
}

void DrawSurface::setPage(QSize page, QRect window)
{
    m_page = page.expandedTo({1, 1});
    window.setSize(window.size().expandedTo({1, 1}));
    if (window == m_window)
        return;
    // The painter took its shift from the old window when it opened, so it must go even when the
    // picture is reused. A picture of the same size keeps its old pixels until the next Cls.
    endPainting();
    m_window = window;
    if (m_image.size() != window.size()) {
        QImage blank = blankPicture(window.size());
        blank.fill(colourOf(m_backColor));
        replacePicture(std::move(blank));
    }
}

void DrawSurface::replacePicture(QImage picture)
{
    m_image = std::move(picture);
    // The metrics keep measuring on a picture of the same resolution.
    if (dynamic_cast<const QtTextMetrics *>(m_metrics.get()))
        m_metrics = std::make_shared<QtTextMetrics>(m_image);
}

bool DrawSurface::shows(const QRectF &box) const
{
    return AutoRedraw && box.intersects(QRectF(m_window));
}

const QImage &DrawSurface::image() const
{
    endPainting();
    return m_image;
}

QPainter &DrawSurface::painter()
{
    // Pen and font stay on the painter from call to call, so a drawing method sets what it needs.
    // With the window at y 200, page row 250 lands on picture row 50.
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        // Everything is drawn in page pixels.
        m_painter->translate(-m_window.topLeft());
    }
    return *m_painter;
}

void DrawSurface::endPainting() const
{
    m_painter.reset();
}

QColor DrawSurface::colourOf(Colour colour) const
{
    return OleColor::TranslateColor(colour);
}

void DrawSurface::Cls()
{
    CurrentX = 0;
    CurrentY = 0;
    if (!AutoRedraw)
        return;
    endPainting();
    m_image.fill(colourOf(m_backColor));
    if (!m_picture.isNull())
        painter().drawImage(0, 0, m_picture);
}

bool DrawSurface::setFontName(const QString &name)
{
    if (name.isEmpty())
        return false;
    // The answer for a name is looked up once and kept, so a font installed later does not change
    // it.
    auto known = m_knownFamilies.find(name);
    if (known == m_knownFamilies.end())
        known = m_knownFamilies.insert(name, QFontDatabase::hasFamily(name));
    if (!*known)
        return false;
    m_font.setFamily(name);
    return true;
}

bool DrawSurface::setFontSize(float points)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(points >= 1 && points <= LargestPointSize))
        return false;
    m_font.setPointSizeF(points);
    return true;
}

double DrawSurface::TextWidth(const QString &text) const
{
    return m_metrics->width(text, m_font);
}

double DrawSurface::TextHeight(const QString &text) const
{
    return m_metrics->height(text, m_font);
}

void DrawSurface::Print(const QString &text)
{
    const double width = TextWidth(text);
    const double height = TextHeight(text);
    // Italics and underlines reach a little past the advance and the line.
    const QRectF box(CurrentX - height, CurrentY - height, width + 2 * height, 3 * height);
    if (shows(box)) {
        QPainter &p = painter();
        p.setFont(m_font);
        p.setPen(colourOf(m_foreColor));
        // drawText takes the baseline, so the ascent is added to bring the top of the line to the
        // pen.
        p.drawText(QPointF(CurrentX, CurrentY + p.fontMetrics().ascent()), text);
    }
    CurrentX += width;
}

void DrawSurface::Line(int x1, int y1, int x2, int y2, Colour colour)
{
    // A level or upright line has a box without area, which intersects nothing, so the box grows
    // by one pixel a side: (10, 5) to (20, 5) becomes 12 by 2.
    if ((x1 == x2 && y1 == y2)
        || !shows(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized().adjusted(-1, -1, 1, 1)))
        return;
    QPainter &painter = this->painter();
    // The end pixel is left out.
    const auto span = [](int from, int to) {
        // span(3, 7) gives 3 to 6 and span(7, 3) gives 4 to 7: the start is kept and the end
        // dropped in both directions.
        return from < to ? std::pair{from, to - 1} : std::pair{to + 1, from};
    };
    if (y1 == y2) {
        const auto [left, right] = span(x1, x2);
        painter.fillRect(QRect(QPoint(left, y1), QPoint(right, y1)), colourOf(colour));
    } else if (x1 == x2) {
        const auto [top, bottom] = span(y1, y2);
        painter.fillRect(QRect(QPoint(x1, top), QPoint(x1, bottom)), colourOf(colour));
    } else {
        painter.setPen(QPen(colourOf(colour), 0));
        painter.drawLine(QPoint(x1, y1), QPoint(x2, y2));
    }
}

void DrawSurface::FilledBox(int x1, int y1, int x2, int y2, Colour colour)
{
    if (!AutoRedraw)
        return;
    // QRect built from two points includes both, so (2, 2) to (5, 4) fills 4 by 3 pixels.
    painter().fillRect(QRect(QPoint(qMin(x1, x2), qMin(y1, y2)), QPoint(qMax(x1, x2), qMax(y1, y2))),
                       colourOf(colour));
}

void DrawSurface::PaintPicture(const QImage &picture, int x, int y, int width, int height)
{
    if (picture.isNull() || width <= 0 || height <= 0 || !shows(QRectF(x, y, width, height)))
        return;
    painter().drawImage(QRect(x, y, width, height), picture);
}

} // namespace qx::html
