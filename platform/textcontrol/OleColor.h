// Windows colour values (0x00BBGGRR) as the program stores and passes colours.
#pragma once

#include <QColor>

namespace qx::platform {

inline QColor colorFromOle(int ole)
{
    return QColor(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF);
}

inline int oleFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace qx::platform
