// The format layers of the grid's stored form: every format property written and read back
// within the ranges the grid itself produces.
#include "BlockCodecFormats.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid::blockcodec {

namespace {

// Stores each used format layer as a 64-bit mask of the properties it sets, followed by the values
// of those properties in ascending property number. Writing and reading walk the same numbers and
// pick the field by a switch, so writeProperty and readProperty must agree on the width of every
// value. LayerIds collects the layers while the rest of a sheet or block is written; readLayers
// returns them in the order of their ids, and readLayerId later checks each id against their
// number.
constexpr quint32 MaxFormatLayers = 1'000'000;

// keep-in-sync: format-properties
void writeProperty(Writer &w, FormatProperty p, const CellFormat &f)
{
    // There is no default branch, so that a compiler can point out a property added to the enum
    // but not here.
    switch (p) {
    case FormatProperty::CellType:
        w.u8(quint8(f.type));
        break;
    case FormatProperty::FontName:
        w.text(f.fontName);
        break;
    case FormatProperty::FontSize:
        w.f64(f.fontSize);
        break;
    case FormatProperty::Bold:
        w.flag(f.bold);
        break;
    case FormatProperty::Italic:
        w.flag(f.italic);
        break;
    case FormatProperty::Underline:
        w.flag(f.underline);
        break;
    case FormatProperty::Strikeout:
        w.flag(f.strikeout);
        break;
    case FormatProperty::ForeColor:
        w.i32(f.foreColor);
        break;
    case FormatProperty::BackColor:
        w.i32(f.backColor);
        break;
    case FormatProperty::HAlign:
        w.u8(f.hAlign);
        break;
    case FormatProperty::VAlign:
        w.u8(f.vAlign);
        break;
    case FormatProperty::WordWrap:
        w.flag(f.wordWrap);
        break;
    case FormatProperty::BorderLeft:
    case FormatProperty::BorderRight:
    case FormatProperty::BorderTop:
    case FormatProperty::BorderBottom: {
        // The four border properties are consecutive, in the order left, right, top, bottom, so
        // the difference is the index: BorderTop gives 2.
        const Border &b = f.borders[size_t(int(p) - int(FormatProperty::BorderLeft))];
        w.i32(b.color);
        w.u8(b.style);
        break;
    }
    case FormatProperty::Decimals:
        w.u8(f.decimals);
        break;
    case FormatProperty::ThousandsSeparator:
        w.u16(f.thousandsSeparator.unicode());
        break;
    case FormatProperty::ShowSeparator:
        w.flag(f.showSeparator);
        break;
    case FormatProperty::MinValue:
        w.f64(f.minValue);
        break;
    case FormatProperty::MaxValue:
        w.f64(f.maxValue);
        break;
    case FormatProperty::CurrencyShowSeparator:
        w.flag(f.currencyShowSeparator);
        break;
    case FormatProperty::CurrencyMin:
        w.f64(f.currencyMin);
        break;
    case FormatProperty::CurrencyMax:
        w.f64(f.currencyMax);
        break;
    case FormatProperty::DateMin:
        w.i32(f.dateMin);
        break;
    case FormatProperty::DateMax:
        w.i32(f.dateMax);
        break;
    case FormatProperty::DateOrder:
        w.u8(f.dateOrder);
        break;
    case FormatProperty::DateYear4:
        w.flag(f.dateYear4);
        break;
    case FormatProperty::Time24Hour:
        w.flag(f.time24Hour);
        break;
    case FormatProperty::TimeSeconds:
        w.flag(f.timeSeconds);
        break;
    case FormatProperty::CheckCaption:
        w.text(f.checkCaption);
        break;
    case FormatProperty::Locked:
        w.flag(f.locked);
        break;
    // The end mark of the enum, which writeLayer's loop stops short of.
    case FormatProperty::Count:
        break;
    }
}

// keep-in-sync: format-properties
void readProperty(Reader &r, FormatProperty p, FormatLayer &layer)
{
    // Numbers with limits are range-checked on the way in; colors, texts and the separator
    // character are taken as they come.
    switch (p) {
    case FormatProperty::CellType: {
        const quint8 t = r.u8();
        // Tested on the plain number, before the cast makes it a CellType.
        if (!isCellTypeNumber(t))
            invalid(u"unknown cell type"_s);
        layer.setType(CellType(t));
        break;
    }
    case FormatProperty::FontName:
        layer.setFontName(r.text(Unbounded));
        break;
    case FormatProperty::FontSize:
        layer.setFontSize(r.f64(0, MaxFontSize, "font size"));
        break;
    case FormatProperty::Bold:
        layer.setBold(r.flag());
        break;
    case FormatProperty::Italic:
        layer.setItalic(r.flag());
        break;
    case FormatProperty::Underline:
        layer.setUnderline(r.flag());
        break;
    case FormatProperty::Strikeout:
        layer.setStrikeout(r.flag());
        break;
    case FormatProperty::ForeColor:
        layer.setForeColor(r.i32());
        break;
    case FormatProperty::BackColor:
        layer.setBackColor(r.i32());
        break;
    case FormatProperty::HAlign:
        layer.setHAlign(r.u8(AlignCenter, "alignment"));
        break;
    case FormatProperty::VAlign:
        layer.setVAlign(r.u8(AlignVCenter, "alignment"));
        break;
    case FormatProperty::WordWrap:
        layer.setWordWrap(r.flag());
        break;
    case FormatProperty::BorderLeft:
    case FormatProperty::BorderRight:
    case FormatProperty::BorderTop:
    case FormatProperty::BorderBottom: {
        // In the order of the border properties, matching writeProperty's index; a different order
        // would swap the sides.
        static constexpr int Sides[] = {SideLeft, SideRight, SideTop, SideBottom};
        // Read into locals because the order in which C++ evaluates call arguments is not fixed,
        // and the color comes before the style in the bytes.
        const qint32 color = r.i32();
        const quint8 style = r.u8(MaxBorderStyle, "border style");
        layer.setBorder(Sides[int(p) - int(FormatProperty::BorderLeft)], color, style);
        break;
    }
    case FormatProperty::Decimals:
        layer.setDecimals(r.u8(MaxDecimals, "decimal places"));
        break;
    case FormatProperty::ThousandsSeparator:
        layer.setThousandsSeparator(QChar(r.u16()));
        break;
    case FormatProperty::ShowSeparator:
        layer.setShowSeparator(r.flag());
        break;
    case FormatProperty::MinValue:
        layer.setMinValue(r.f64(-MaxNumberLimit, MaxNumberLimit, "minimum"));
        break;
    case FormatProperty::MaxValue:
        layer.setMaxValue(r.f64(-MaxNumberLimit, MaxNumberLimit, "maximum"));
        break;
    case FormatProperty::CurrencyShowSeparator:
        layer.setCurrencyShowSeparator(r.flag());
        break;
    case FormatProperty::CurrencyMin:
        layer.setCurrencyMin(r.f64(-MaxNumberLimit, MaxNumberLimit, "minimum"));
        break;
    case FormatProperty::CurrencyMax:
        layer.setCurrencyMax(r.f64(-MaxNumberLimit, MaxNumberLimit, "maximum"));
        break;
    case FormatProperty::DateMin:
        layer.setDateMin(r.i32(EarliestDay, LatestDay, "date"));
        break;
    case FormatProperty::DateMax:
        layer.setDateMax(r.i32(EarliestDay, LatestDay, "date"));
        break;
    case FormatProperty::DateOrder:
        layer.setDateOrder(r.u8(DateYearMonthDay, "date order"));
        break;
    case FormatProperty::DateYear4:
        layer.setDateYear4(r.flag());
        break;
    case FormatProperty::Time24Hour:
        layer.setTime24Hour(r.flag());
        break;
    case FormatProperty::TimeSeconds:
        layer.setTimeSeconds(r.flag());
        break;
    case FormatProperty::CheckCaption:
        layer.setCheckCaption(r.text(Unbounded));
        break;
    case FormatProperty::Locked:
        layer.setLocked(r.flag());
        break;
    case FormatProperty::Count:
        break;
    }
}

// The property number decides the position of a value, so renumbering FormatProperty changes the
// stored form. A layer that sets just Decimals and DateOrder takes 10 bytes: 8 for the mask and 1
// for each value.
void writeLayer(Writer &w, const FormatLayer &layer)
{
    w.u64(layer.mask());
    for (int p = 0; p < int(FormatProperty::Count); ++p) {
        if (layer.has(FormatProperty(p)))
            writeProperty(w, FormatProperty(p), layer.values());
    }
}

FormatLayer readLayer(Reader &r)
{
    const quint64 mask = r.u64();
    // Values carry no tag, so the reader could not tell how many bytes an unknown property takes
    // or where the next value starts.
    if (mask & ~FormatLayer::AllProperties)
        invalid(u"unknown format property"_s);
    FormatLayer layer;
    for (int p = 0; p < int(FormatProperty::Count); ++p) {
        // Properties outside the mask are left unset in the layer, which is not the same as
        // setting them to a default.
        if (mask & FormatLayer::bit(FormatProperty(p)))
            readProperty(r, FormatProperty(p), layer);
    }
    return layer;
}

} // namespace

// Call it after the last id(): m_order grows with each new layer, and a later one would be
// missing. The entry at index 0 is id 1, so the ids themselves need not be stored.
void LayerIds::write(Writer &w) const
{
    w.u32(quint32(m_order.size()));
    for (quint32 sheetId : m_order)
        writeLayer(w, m_table.at(sheetId));
}

std::vector<FormatLayer> readLayers(Reader &r)
{
    // A layer that sets nothing is its 8-byte mask alone, the least a layer can take.
    const quint32 n = r.count(8, MaxFormatLayers, "formats");
    std::vector<FormatLayer> layers;
    layers.reserve(n);
    for (quint32 i = 0; i < n; ++i)
        layers.push_back(readLayer(r));
    return layers;
}

quint32 readLayerId(Reader &r, size_t layerCount)
{
    const quint32 id = r.u32();
    // Ids start at 1, so layerCount itself is valid: with 3 layers, 0 to 3 pass and 4 is refused.
    // Callers index their id map with the result, and that map has one entry more than there are
    // layers.
    if (id > layerCount)
        invalid(u"unknown format"_s);
    return id;
}

} // namespace qx::platform::grid::blockcodec
