// OLE colours as the controls keep them: 0x00BBGGRR, or a system colour index in the low byte
// when the high bit is set. System colours come from the application palette.
#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

namespace qx::OleColor {

inline constexpr quint32 SystemColorFlag = 0x80000000u;
inline constexpr quint32 ButtonFace = 0x8000000Fu;
inline constexpr quint32 ButtonShadow = 0x80000010u;

constexpr bool isSystemColor(quint32 ole)
{
    return (ole & SystemColorFlag) != 0;
}

// The colour a system colour index stands for in palette; indexes the system lacks give black.
QColor SystemColor(int index, const QPalette &palette);

// The concrete colour of an OLE colour, system colours resolved through palette.
QColor TranslateColor(quint32 ole, const QPalette &palette);
QColor TranslateColor(quint32 ole);

// The plain OLE colour of c (alpha dropped).
inline quint32 fromColor(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace qx::OleColor
