#include "CGradient.h"
#include "OleColor.h"

#include <platform/runtime/WindowHandle.h>

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QWidget>
#include <QtDebug>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr quint32 SystemColourFlag = 0x80000000u;
constexpr int LastSystemColour = 24;

int colourRef(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QColor fromColourRef(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int storedColour(int lData)
{
    const quint32 value = quint32(lData);
    if ((value & SystemColourFlag) && (value & ~SystemColourFlag) <= quint32(LastSystemColour))
        return CGradient::SystemColour(int(value & ~SystemColourFlag));
    return lData;
}

int roundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

// a / b rounded down, for a positive b.
qint64 floorDivide(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The pixels of one sweep line inside a width × height area: one per row of a steep line, one
// per column of a flat one, each rounded from the line's own start. The painter's line drawing
// rounds from where it clips the line to the area, so neighbouring lines stop being copies of
// each other moved by a pixel and leave single pixels out between them; these never do.
QPolygon linePixels(QPoint from, QPoint to, int width, int height)
{
    const bool steep = std::abs(to.y() - from.y()) >= std::abs(to.x() - from.x());
    const auto major = [steep](const QPoint &p) { return steep ? p.y() : p.x(); };
    const auto minor = [steep](const QPoint &p) { return steep ? p.x() : p.y(); };
    if (major(to) < major(from))
        std::swap(from, to);
    const qint64 run = major(to) - major(from);
    const qint64 rise = minor(to) - minor(from);
    const int majorEnd = std::min(major(to), steep ? height : width);
    const int minorEnd = steep ? width : height;
    QPolygon pixels;
    if (run == 0)
        return pixels;
    for (int m = std::max(major(from), 0); m < majorEnd; ++m) {
        // The nearest pixel to the line, halves rounded up.
        const int n = minor(from) + int(floorDivide(2 * (m - major(from)) * rise + run, 2 * run));
        if (n >= 0 && n < minorEnd)
            pixels << (steep ? QPoint(n, m) : QPoint(m, n));
    }
    return pixels;
}

} // namespace

int CGradient::SystemColour(int index)
{
    if (index < 0 || index > LastSystemColour)
        return 0;
    return colourRef(OleColor::SystemColor(index, QApplication::palette()));
}

void CGradient::setColor1(int lData)
{
    mColor1 = storedColour(lData);
}

void CGradient::setColor2(int lData)
{
    mColor2 = storedColour(lData);
}

void CGradient::setAngle(float fData)
{
    const double angle = fData;
    mAngle = float(angle - 360.0 * std::floor(angle / 360.0));
}

double CGradient::DivideOrZero(double numerator, double denominator)
{
    return denominator == 0 ? 0 : numerator / denominator;
}

int CGradient::BlendColors(int lColor1, int lColor2, int lSteps, QList<int> &laRetColors)
{
    if (lSteps < 2)
        lSteps = 2;
    const int r1 = lColor1 & 0xFF, g1 = (lColor1 >> 8) & 0xFF, b1 = (lColor1 >> 16) & 0xFF;
    const int r2 = lColor2 & 0xFF, g2 = (lColor2 >> 8) & 0xFF, b2 = (lColor2 >> 16) & 0xFF;
    // Divided by the number of colours, not the number of steps between them.
    const float dR = float(DivideOrZero(r2 - r1, lSteps));
    const float dG = float(DivideOrZero(g2 - g1, lSteps));
    const float dB = float(DivideOrZero(b2 - b1, lSteps));

    laRetColors = QList<int>(lSteps);
    laRetColors[0] = lColor1;
    laRetColors[lSteps - 1] = lColor2;
    for (int i = 1; i <= lSteps - 2; ++i) {
        const int r = roundHalfEven(double(i) * dR + r1);
        const int g = roundHalfEven(double(i) * dG + g1);
        const int b = roundHalfEven(double(i) * dB + b1);
        laRetColors[i] = g * 256 + r + b * 65536;
    }
    return lSteps;
}

void CGradient::RotatePoint(float cx, float cy, float &px, float &py, float angle)
{
    const float a = float(angle * 0.017453292519943278);
    const float dx = px - cx;
    const float dy = py - cy;
    const double cosA = std::cos(double(a));
    const double sinA = std::sin(double(a));
    px = float(cx + dx * cosA + dy * sinA);
    py = float(cy - dx * sinA + dy * cosA);
}

QList<QPoint> CGradient::PaintGradientLines(float Angle, int width, int height)
{
    const float cx = float(width / 2);
    const float cy = float(height / 2);
    const double m = std::max(width, height);
    const float r = float((std::sqrt(m * m + m * m) + 2) / 2);
    float p0x = cx - r, p0y = cy;
    float p1x = cx + r, p1y = cy;
    const double turned = double(Angle) + 90;
    const float theta = float(turned - 360 * std::floor(turned / 360));
    RotatePoint(cx, cy, p0x, p0y, theta);
    RotatePoint(cx, cy, p1x, p1y, theta);

    const float dX = std::fabs(p0x - p1x);
    const float dY = std::fabs(p0y - p1y);
    // One comparison of P0 with P1 gives both the maximum and the minimum.
    const float maxX = p0x > p1x ? p0x : p1x, minX = p0x > p1x ? p1x : p0x;
    const float maxY = p0y > p1y ? p0y : p1y, minY = p0y > p1y ? p1y : p0y;
    const bool steep = dY >= dX;
    const bool fromLeft = Angle <= 90 || Angle > 270;
    const bool fromBottom = Angle <= 180;
    float sx = 0, sy = 0;
    int stepX = 0, stepY = 0;
    if (steep) {
        sx = fromLeft ? -maxX : float(width) - minX;
        stepX = fromLeft ? 1 : -1;
    } else {
        sy = fromBottom ? float(height) - minY : -maxY;
        stepY = fromBottom ? -1 : 1;
    }

    const auto beyondFarEdge = [&](const QPoint &p) {
        if (stepX > 0)
            return p.x() > width;
        if (stepX < 0)
            return p.x() < 0;
        if (stepY > 0)
            return p.y() > height;
        return p.y() < 0;
    };

    QList<QPoint> points;
    points.reserve(1000);
    points << QPoint(roundHalfEven(sx + p0x), roundHalfEven(sy + p0y))
           << QPoint(roundHalfEven(sx + p1x), roundHalfEven(sy + p1y));
    // The sweep crosses the area plus the segment's own span: a bound against a loop that a
    // broken coordinate could keep from ending.
    const qint64 limit = 2 * (qint64(width) + height + 2 * qint64(std::ceil(r)) + 8);
    while (points.size() < limit) {
        const QPoint next = points[points.size() - 2] + QPoint(stepX, stepY);
        points << next;
        if (beyondFarEdge(next) && beyondFarEdge(points[points.size() - 2]))
            break;
    }
    return points;
}

QList<GradientLine> CGradient::Lines(float Angle, int width, int height)
{
    const QList<QPoint> points = PaintGradientLines(Angle, width, height);
    QList<GradientLine> lines;
    lines.reserve(points.size() / 2);
    for (int k = 0; k + 1 < points.size(); k += 2)
        lines.append({points[k], points[k + 1], k / 2});
    return lines;
}

void CGradient::reportFailure(const QString &description)
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    qWarning().noquote() << u"CGradient.Draw: %1"_s.arg(description);
}

bool CGradient::Draw(const GradientSurface &picObj)
{
    const QWidget *window = platform::WindowOf(picObj.hWnd);
    if (!window)
        return false;
    if (window->width() <= 1 || window->height() <= 1)
        return false;
    if (!picObj.hDC || !picObj.hDC->isActive()) {
        reportFailure(u"the surface has no device context"_s);
        return false;
    }
    return Draw(*picObj.hDC, window->size());
}

bool CGradient::Draw(QPainter &painter, const QSize &size)
{
    const int width = size.width();
    const int height = size.height();
    if (width <= 1 || height <= 1)
        return false;
    const QList<QPoint> points = PaintGradientLines(mAngle, width, height);
    QList<int> colours;
    BlendColors(mColor1, mColor2, roundHalfEven(points.size() / 2.0), colours);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Both ends of every line lie outside the area, so the left-out end pixel never shows.
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap);
    int k = 0;
    for (; k <= points.size() - 2; k += 2) {
        const QPolygon pixels = linePixels(points[k], points[k + 1], width, height);
        if (pixels.isEmpty())
            continue;
        pen.setColor(fromColourRef(colours[k / 2]));
        painter.setPen(pen);
        painter.drawPoints(pixels);
    }
    painter.restore();
    return k > 0;
}

} // namespace qx
