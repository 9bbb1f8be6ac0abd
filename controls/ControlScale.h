// The user coordinate system of a container surface: the scale left, top, width and height
// that map onto the surface's pixels. Child positions and mouse coordinates are read in it.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>

namespace qx {

class ControlScale final
{
public:
    float ScaleLeft = 0;
    float ScaleTop = 0;
    float ScaleWidth = 1;
    float ScaleHeight = 1;

    // The twips scale of a surface of pixels: origin top left, 15 twips a pixel.
    static ControlScale twips(QSize pixels);

    // A pixel position of a surface of that size in this scale, and back. A zero scale
    // extent maps everything onto its origin instead of dividing by zero.
    QPointF fromPixels(QPointF pixel, QSize pixels) const;
    QPointF toPixels(QPointF user, QSize pixels) const;
    QRectF toPixels(const QRectF &user, QSize pixels) const;
    QRectF fromPixels(const QRectF &pixel, QSize pixels) const;

    friend bool operator==(const ControlScale &, const ControlScale &) = default;
};

} // namespace qx
