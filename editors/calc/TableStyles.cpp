/*
 * Builds the list of style texts once, reads such a text back into options, and lays options onto
 * a block of cells. A style travels as text from BuiltIn through ValuesOf to OptionsOf, whose
 * result Apply turns into cell formats and borders. The eight values keep the same positions all
 * the way, so their order in the tables here, in ValuesOf and in Apply has to agree. Off marks a
 * missing part only in the text; in Options the switches say so, and the colour becomes white.
 */
#include "TableStyles.h"

#include <core/GlobalText.h>
#include <platform/grid/CellFormat.h>
#include <platform/grid/Sheet.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::TableStyles {

namespace G = platform::grid;

namespace {

constexpr int White = 16777215;
constexpr int GrayFrame = 10395294;
constexpr int Silver = 12632256;
constexpr int InactiveBorder = int(0x8000000B);

// One colour's shades for the three families: light is the even band of Bright and Medium, medium
// is the header of Medium, darkEven and darkOdd are the bands of Dark, and frame is the border of
// the colour-framed styles in any family.
struct Hue
{
    const char16_t *name;
    int light, frame, medium, darkEven, darkOdd;
};

// The order here is the order within each group of the list. Another row would add nine styles,
// one for each family and frame, and BuiltInCount would have to grow by nine.
const Hue Hues[] = {
        {u"gray", 14211288, 10855845, 0, 4210752, 7566195},
        {u"blue", 15853019, 9527351, 12419407, 9527351, 12419407},
        {u"red", 14474738, 3487637, 5066944, 3487637, 5066944},
        {u"green", 14545386, 3969653, 5550225, 3969653, 5880731},
        {u"purple", 15524069, 8079712, 10642560, 8079712, 10642560},
        {u"turquoise", 15986395, 10191921, 13020235, 10191921, 13020235},
        {u"orange", 14281213, 683492, 4626167, 683492, 4626167},
};

enum class Family { Bright, Medium, Dark };
enum class Frame { Gray, White, Colour };

QString styleText(const QString &name, const std::array<int, 8> &v)
{
    QString text = name;
    for (int value : v)
        text += u" | "_s + QString::number(value);
    return text;
}

// Gives only the wording of the name; the colours do not depend on it. White and colour frames are
// named alike in every family, while a gray frame is worded by family and hue: "Medium, gray
// frame, red" but "Medium, under gray, blue".
QString groupWords(Family family, Frame frame, const QString &hue)
{
    switch (frame) {
    case Frame::White:
        return u"white frame"_s;
    case Frame::Colour:
        return u"color frame"_s;
    case Frame::Gray:
        break;
    }
    if (family == Family::Dark || (family == Family::Medium && (hue == u"red" || hue == u"orange")))
        return u"gray frame"_s;
    return u"under gray"_s;
}

// Fills the eight positions for one family. Bright has no header, Medium and Dark have one with
// white text, and none of them has a footer. Only Dark uses white text in the bands, on its darker
// backgrounds.
std::array<int, 8> familyValues(Family family, const Hue &hue, int border)
{
    switch (family) {
    case Family::Bright:
        return {Off, 0, Off, 0, hue.light, White, 0, border};
    case Family::Medium:
        return {hue.medium, White, Off, 0, hue.light, White, 0, border};
    case Family::Dark:
        break;
    }
    return {0, White, Off, 0, hue.darkEven, hue.darkOdd, White, border};
}

// Fills the array in list order: 2 plain styles, 3 families x 3 frames x 7 hues = 63, then 10
// more, together 75. The index is not checked against the size, so BuiltInCount must change along
// with the tables.
std::array<QString, BuiltInCount> makeStyles()
{
    std::array<QString, BuiltInCount> styles;
    size_t i = 0;
    styles[i++] = styleText(u"Default Table Format"_s, {Off, 0, Off, 0, White, Off, 0, Off});
    // Differs from the default only in its border: White counts as a border that is switched on,
    // Off as none.
    styles[i++] = styleText(u"Only Table Values"_s, {Off, 0, Off, 0, White, Off, 0, White});
    const std::pair<Family, const char16_t *> families[] = {{Family::Bright, u"Bright"},
                                                            {Family::Medium, u"Medium"},
                                                            {Family::Dark, u"Dark"}};
    for (const auto &[family, familyWord] : families) {
        for (Frame frame : {Frame::Gray, Frame::White, Frame::Colour}) {
            for (const Hue &hue : Hues) {
                const QString hueName = QString::fromUtf16(hue.name);
                const int border = frame == Frame::Gray    ? GrayFrame
                                   : frame == Frame::White ? White
                                                           : hue.frame;
                const QString name = QString::fromUtf16(familyWord) + u", "_s
                                     + groupWords(family, frame, hueName) + u", "_s + hueName;
                styles[i++] = styleText(name, familyValues(family, hue, border));
            }
        }
    }
    const std::pair<const char16_t *, std::array<int, 8>> own[] = {
            {u"light", {6805491, 4210752, Off, 0, 14605003, 15066597, 0, White}},
            {u"gray", {4210752, White, Off, 0, 10855845, 14211288, 0, White}},
            {u"blue", {5066944, White, Off, 0, 14994616, 15853019, 0, White}},
            {u"red", {3948438, White, Off, 0, 12106214, 14474738, 0, White}},
            {u"green", {7566195, White, Off, 0, 12379351, 14545386, 0, White}},
            {u"purple", {8079712, White, Off, 0, 14336204, 15524069, 0, White}},
            {u"turquoise", {4626167, White, Off, 0, 15261110, 15986395, 0, White}},
            {u"orange", {7566195, White, Off, 0, 11851260, 14281213, 0, White}},
            {u"golden-brown", {5474707, White, Off, 0, 14806254, 12835293, 0, 0}},
            {u"green/turquoise", {14932944, 4210752, Off, 0, 15657941, 14545387, 0, 11051890}},
    };
    for (const auto &[word, values] : own)
        styles[i++] = styleText(u"Quillbox Style, "_s + QString::fromUtf16(word), values);
    return styles;
}

} // namespace

const std::array<QString, BuiltInCount> &BuiltIn()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<QString, BuiltInCount> styles = makeStyles();
    return styles;
}

QString NameOf(const QString &style)
{
    // With its trailing blank, as the list shows it.
    return Global::GetField(style, 1, u"|"_s);
}

std::array<int, 8> ValuesOf(const QString &style)
{
    std::array<int, 8> values{};
    // Field 1 is the name, so value i stands in field i + 2. Trimming removes the blanks around
    // the bars. Text that is no number becomes 0, not Off, and so leaves its part switched on.
    for (int i = 0; i < 8; ++i)
        values[size_t(i)] = Global::GetField(style, i + 2, u"|"_s).trimmed().toInt();
    return values;
}

Options OptionsOf(const QString &style, bool rowMode)
{
    const std::array<int, 8> v = ValuesOf(style);
    Options o;
    // Each switch comes from the part's background or border value; the text colours at positions
    // 1 and 3 have no say. The test needs the raw values, because the colours stored below no
    // longer contain Off. defaultStyle is not set here and remains the caller's task.
    o.header = v[0] != Off;
    o.footer = v[2] != Off;
    o.oddBand = v[5] != Off;
    o.borders = v[7] != Off;
    o.rowMode = rowMode;
    for (size_t i = 0; i < 8; ++i)
        o.colors[i] = v[i] == Off ? White : v[i];
    return o;
}

void Apply(G::Sheet &sheet, const G::CellRange &block, const Options &o, bool preview)
{
    // Normalized so that first is not greater than last; with swapped corners the band loop would
    // not run.
    const G::CellRange b = block.normalized();
    const int even = o.colors[4];
    // With the odd band off, all bands take the even colour.
    const int odd = o.oddBand ? o.colors[5] : even;
    const int first = o.rowMode ? b.row : b.col, last = o.rowMode ? b.row2 : b.col2;
    const auto band = [&](int i) {
        return o.rowMode ? G::CellRange{b.col, i, b.col2, i} : G::CellRange{i, b.row, i, b.row2};
    };
    // The first band is an odd one: counted from 1.
    for (int i = first; i <= last; ++i)
        sheet.applyFormat(band(i),
                          G::FormatLayer()
                                  .setBackColor((i - first) % 2 == 0 ? odd : even)
                                  .setForeColor(o.colors[6]));
    // Without a header, bold is cleared only for the default style or on the preview; otherwise
    // the first band keeps the bold it has.
    if (o.header)
        sheet.applyFormat(band(first),
                          G::FormatLayer()
                                  .setBackColor(o.colors[0])
                                  .setForeColor(o.colors[1])
                                  .setBold(true));
    else if (o.defaultStyle || preview)
        sheet.applyFormat(band(first), G::FormatLayer().setBold(false));
    // Applied after the header, so in a block of a single band the footer's colours win.
    if (o.footer)
        sheet.applyFormat(band(last),
                          G::FormatLayer().setBackColor(o.colors[2]).setForeColor(o.colors[3]));
    // Style 0 is used only on a memo without borders, style 1 in all other cases. The preview
    // falls back to silver lines, so its cells stay visible.
    const int style = o.borders || preview ? 1 : 0;
    const int colour = o.borders ? o.colors[7] : preview ? Silver : InactiveBorder;
    sheet.setBorder(b, G::Outline, colour, style);
    sheet.setBorder(b, 15, colour, style);
}

} // namespace qx::TableStyles
