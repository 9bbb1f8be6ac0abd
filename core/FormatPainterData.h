// The format painter's picked-up formats (Global.FormatPainterData): one record per cell of the
// picked block, indexed (column offset, row offset); a text memo picks up exactly one.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <array>

namespace qx {

struct FormatPainterCell
{
    // Marks a record taken from a text memo: a grid applies only its font fields and colours.
    static constexpr int FromTextMemo = -111;

    QString FontName;
    int FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontStrikethru = false;
    bool FontUnderline = false;
    int TextAttribute = 0;
    int ForeColor = 0;
    int BackColor = 0;
    // The grid's border index codes 16, 1, 2, 4, 8 in this order.
    std::array<QVariant, 5> BorderStyle;
    std::array<QVariant, 5> BorderColor;
    QVariant CellType;
    QString DecimalChar;
    int DecimalPlaces = 0;
    QVariant ShowSeparator;
    QVariant HAlign;
    QVariant VAlign;
};

namespace FormatPainter {
// The pick-up's switch of the "FormatUE" button (Global.FormatPainterTool): on when it was off,
// off otherwise, and a painter for one use either way. True when the painter is on now; false
// also without the button.
bool Toggle();
} // namespace FormatPainter

namespace Global {
// Written by the format painter's pick-up, read by the editors' apply steps; the last pick-up
// stays until the next one.
inline QList<QList<FormatPainterCell>> FormatPainterData;
} // namespace Global

} // namespace qx
