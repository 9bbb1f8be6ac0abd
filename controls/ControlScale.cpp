/*
 * Converts points and rectangles between a surface's pixels and its user scale, by offset and
 * ratio on each axis separately.
 */
#include "ControlScale.h"

#include <platform/runtime/Twips.h>

namespace qx {

namespace {

double ratio(double numerator, double denominator)
{
    return denominator == 0 ? 0 : numerator / denominator;
}

} // namespace

ControlScale ControlScale::twips(QSize pixels)
{
    return {0,
            0,
            float(platform::pixelsToTwips(pixels.width())),
            float(platform::pixelsToTwips(pixels.height()))};
}

// With ScaleLeft 0, ScaleWidth 1500 and a surface 100 pixels wide, pixel 50 lies at 750.
QPointF ControlScale::fromPixels(QPointF pixel, QSize pixels) const
{
    return {ScaleLeft + pixel.x() * ratio(ScaleWidth, pixels.width()),
            ScaleTop + pixel.y() * ratio(ScaleHeight, pixels.height())};
}

QPointF ControlScale::toPixels(QPointF user, QSize pixels) const
{
    return {(user.x() - ScaleLeft) * ratio(pixels.width(), ScaleWidth),
            (user.y() - ScaleTop) * ratio(pixels.height(), ScaleHeight)};
}

// Both corners are converted, so a negative scale extent yields a rectangle of negative width or
// height.
QRectF ControlScale::toPixels(const QRectF &user, QSize pixels) const
{
    return {toPixels(user.topLeft(), pixels), toPixels(user.bottomRight(), pixels)};
}

QRectF ControlScale::fromPixels(const QRectF &pixel, QSize pixels) const
{
    return {fromPixels(pixel.topLeft(), pixels), fromPixels(pixel.bottomRight(), pixels)};
}

} // namespace qx
