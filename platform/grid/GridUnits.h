// The grid's units at the widget boundary: column widths in characters, row heights in points,
// positions in twips, colours as Windows colour values.
#pragma once

#include "GridTypes.h"

#include <platform/runtime/Twips.h>

#include <QColor>
#include <QPalette>
#include <QRect>

#include <cmath>

namespace qx::platform::grid {

// One character of the standard font (Arial 10) at 96 dpi.
inline constexpr double PixelsPerCharacter = 7.0;
inline constexpr double PixelsPerPoint = 96.0 / 72.0;
inline constexpr int TwipsPerPoint = 20;
inline constexpr int TwipsPerCharacter = int(PixelsPerCharacter * TwipsPerPixel);

inline int widthToPixels(double characters)
{
    return int(std::lround(characters * PixelsPerCharacter));
}
inline double pixelsToWidth(int pixels)
{
    return pixels / PixelsPerCharacter;
}
inline int heightToPixels(double points)
{
    return int(std::lround(points * PixelsPerPoint));
}
inline double pixelsToHeight(int pixels)
{
    return pixels / PixelsPerPoint;
}

// Rectangles between pixels and twips, at the widget boundary.
inline QRect twipsRect(const QRect &pixels)
{
    return {pixelsToTwips(pixels.x()),
            pixelsToTwips(pixels.y()),
            pixelsToTwips(pixels.width()),
            pixelsToTwips(pixels.height())};
}
inline QRect pixelRect(const QRect &twips)
{
    return {twipsToPixels(twips.x()),
            twipsToPixels(twips.y()),
            twipsToPixels(twips.width()),
            twipsToPixels(twips.height())};
}

// Plain colours and the system colours (top bit set, the low byte the system colour's number).
QColor colorOf(OleColor color, const QPalette &palette = QPalette());

} // namespace qx::platform::grid
