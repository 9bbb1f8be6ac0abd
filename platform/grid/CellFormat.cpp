/*
 * Implements a partial cell format: a mask tells which properties a layer sets, and a full
 * CellFormat holds their values. Copying, clearing, applying, comparing and hashing all walk the
 * bits of a mask with forEachSet() and hand each property to visitProperty(), which picks the
 * member and calls back with it from both sides. A new property therefore needs its case there, or
 * all these operations pass over it silently. Values outside the mask carry no meaning.
 */
#include "CellFormat.h"

#include <QHashFunctions>
#include <QtAlgorithms>

namespace qx::platform::grid {

namespace {

// One place that knows which member each property is: copy, compare and hash go through it.
// keep-in-sync: format-properties
template<typename A, typename B, typename F>
void visitProperty(FormatProperty p, A &a, B &b, F f)
{
    switch (p) {
    case FormatProperty::CellType:
        f(a.type, b.type);
        break;
    case FormatProperty::FontName:
        f(a.fontName, b.fontName);
        break;
    case FormatProperty::FontSize:
        f(a.fontSize, b.fontSize);
        break;
    case FormatProperty::Bold:
        f(a.bold, b.bold);
        break;
    case FormatProperty::Italic:
        f(a.italic, b.italic);
        break;
    case FormatProperty::Underline:
        f(a.underline, b.underline);
        break;
    case FormatProperty::Strikeout:
        f(a.strikeout, b.strikeout);
        break;
    case FormatProperty::ForeColor:
        f(a.foreColor, b.foreColor);
        break;
    case FormatProperty::BackColor:
        f(a.backColor, b.backColor);
        break;
    case FormatProperty::HAlign:
        f(a.hAlign, b.hAlign);
        break;
    case FormatProperty::VAlign:
        f(a.vAlign, b.vAlign);
        break;
    case FormatProperty::WordWrap:
        f(a.wordWrap, b.wordWrap);
        break;
    case FormatProperty::BorderLeft:
        f(a.borders[0], b.borders[0]);
        break;
    case FormatProperty::BorderRight:
        f(a.borders[1], b.borders[1]);
        break;
    case FormatProperty::BorderTop:
        f(a.borders[2], b.borders[2]);
        break;
    case FormatProperty::BorderBottom:
        f(a.borders[3], b.borders[3]);
        break;
    case FormatProperty::Decimals:
        f(a.decimals, b.decimals);
        break;
    case FormatProperty::ThousandsSeparator:
        f(a.thousandsSeparator, b.thousandsSeparator);
        break;
    case FormatProperty::ShowSeparator:
        f(a.showSeparator, b.showSeparator);
        break;
    case FormatProperty::MinValue:
        f(a.minValue, b.minValue);
        break;
    case FormatProperty::MaxValue:
        f(a.maxValue, b.maxValue);
        break;
    case FormatProperty::CurrencyShowSeparator:
        f(a.currencyShowSeparator, b.currencyShowSeparator);
        break;
    case FormatProperty::CurrencyMin:
        f(a.currencyMin, b.currencyMin);
        break;
    case FormatProperty::CurrencyMax:
        f(a.currencyMax, b.currencyMax);
        break;
    case FormatProperty::DateMin:
        f(a.dateMin, b.dateMin);
        break;
    case FormatProperty::DateMax:
        f(a.dateMax, b.dateMax);
        break;
    case FormatProperty::DateOrder:
        f(a.dateOrder, b.dateOrder);
        break;
    case FormatProperty::DateYear4:
        f(a.dateYear4, b.dateYear4);
        break;
    case FormatProperty::Time24Hour:
        f(a.time24Hour, b.time24Hour);
        break;
    case FormatProperty::TimeSeconds:
        f(a.timeSeconds, b.timeSeconds);
        break;
    case FormatProperty::CheckCaption:
        f(a.checkCaption, b.checkCaption);
        break;
    case FormatProperty::Locked:
        f(a.locked, b.locked);
        break;
    case FormatProperty::Count:
        break;
    }
}

// Goes from the lowest set bit up: for binary 1010 it calls f with property 1, then 3. The mask is
// a copy, so f may change the layer's own mask.
template<typename F>
void forEachSet(quint64 mask, F f)
{
    while (mask) {
        // Only reached with a bit set, so the result is 0 to 63.
        const int p = qCountTrailingZeroBits(mask);
        mask &= mask - 1;
        f(FormatProperty(p));
    }
}

size_t hashOf(const Border &b, size_t seed)
{
    return qHashMulti(seed, b.color, b.style);
}

// This overload and the one for borders win over the template below, which handles the other
// member types.
size_t hashOf(CellType t, size_t seed)
{
    return ::qHash(int(t), seed);
}

template<typename T>
size_t hashOf(const T &v, size_t seed)
{
    using ::qHash;
    // Built-in types such as bool have no namespace to be searched for qHash, so the global
    // overloads are brought in by name.
    return qHash(v, seed);
}

} // namespace

// The order left, right, top, bottom is shared with the border cases in visitProperty() and with
// the arithmetic in setBorder(). An unknown side, or several sides combined, gives -1.
int borderIndex(int side)
{
    switch (side) {
    case SideLeft:
        return 0;
    case SideRight:
        return 1;
    case SideTop:
        return 2;
    case SideBottom:
        return 3;
    default:
        return -1;
    }
}

// The bit is set even if the value equals the default, so a layer can set a property back to its
// default over another layer.
void FormatLayer::take(FormatProperty p, const CellFormat &values)
{
    visitProperty(p, m_values, values, [](auto &mine, const auto &theirs) { mine = theirs; });
    m_mask |= bit(p);
}

// Where both layers set a property the other one wins; what only this layer sets stays.
void FormatLayer::merge(const FormatLayer &other)
{
    forEachSet(other.m_mask, [&](FormatProperty p) { take(p, other.m_values); });
}

void FormatLayer::clear(quint64 mask)
{
    m_mask &= ~mask;
    // Cleared values go back to their defaults so that equal layers compare and hash equal.
    const CellFormat defaults;
    forEachSet(mask, [&](FormatProperty p) {
        visitProperty(p, m_values, defaults, [](auto &mine, const auto &theirs) { mine = theirs; });
    });
}

// Properties the layer doesn't set keep the value they have in the target, so when layers are
// applied in turn the last one that sets a property decides.
void FormatLayer::applyTo(CellFormat &format) const
{
    forEachSet(m_mask, [&](FormatProperty p) {
        visitProperty(p, format, m_values, [](auto &target, const auto &value) { target = value; });
    });
}

FormatLayer &FormatLayer::setBorder(int side, OleColor color, int style)
{
    const int index = borderIndex(side);
    if (index < 0)
        return *this;
    // The style is clamped before it is narrowed to 8 bits; a style of -1 becomes 0 instead of
    // wrapping to 255.
    m_values.borders[size_t(index)] = Border{color, quint8(std::clamp(style, 0, MaxBorderStyle))};
    // Relies on the four border properties being numbered in a row in borderIndex() order: the top
    // side has index 2, and BorderLeft + 2 has to be BorderTop.
    return set(FormatProperty(int(FormatProperty::BorderLeft) + index));
}

bool FormatLayer::operator==(const FormatLayer &other) const
{
    // Once the masks are known to be equal, walking one of them covers both layers.
    if (m_mask != other.m_mask)
        return false;
    bool equal = true;
    forEachSet(m_mask, [&](FormatProperty p) {
        visitProperty(p, m_values, other.m_values, [&](const auto &a, const auto &b) {
            // The walk can't be stopped early, so after the first difference the remaining
            // comparisons are skipped by the short circuit.
            equal = equal && a == b;
        });
    });
    return equal;
}

size_t qHash(const FormatLayer &layer, size_t seed)
{
    // The global name is spelled out because this function hides it. Mask and set values are what
    // operator== compares too, so equal layers get equal hashes.
    size_t h = ::qHash(layer.mask(), seed);
    forEachSet(layer.mask(), [&](FormatProperty p) {
        visitProperty(p, layer.values(), layer.values(), [&](const auto &a, const auto &) {
            // Each hash seeds the next, which makes the result depend on the order; forEachSet()
            // keeps that order fixed.
            h = hashOf(a, h);
        });
    });
    return h;
}

} // namespace qx::platform::grid
