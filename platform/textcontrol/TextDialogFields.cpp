/*
 * Converts between what a dialog shows and what the program stores. Lengths are shown in the unit
 * of the user's locale but go in and out as whole twips, and colours are picked by name or swatch
 * while the entry's data carries the stored number. Callers therefore need not know which unit or
 * which list entry is on display.
 */
#include "TextDialogFields.h"

#include "OleColor.h"

#include <QLocale>
#include <QPixmap>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

bool inCentimetres()
{
    return QLocale().measurementSystem() == QLocale::MetricSystem;
}

// An inch has 1440 twips, which makes about 566.93 to the centimetre.
double twipsPerUnit()
{
    return inCentimetres() ? 1440 / 2.54 : 1440;
}

} // namespace

TwipsBox::TwipsBox(int minimum, int maximum, QWidget *parent)
    : QDoubleSpinBox(parent)
{
    // The decimals come first, because the spin box rounds its range and value to them.
    setDecimals(3);
    setSingleStep(inCentimetres() ? 0.25 : 0.125);
    setRange(minimum / twipsPerUnit(), maximum / twipsPerUnit());
    setSuffix(inCentimetres() ? u" cm"_s : u" in"_s);
}

int TwipsBox::twips() const
{
    return int(std::lround(value() * twipsPerUnit()));
}

// 720 twips show as 1.27 cm or 0.5 in, and twips() turns either back into 720.
void TwipsBox::setTwips(int twips)
{
    setValue(twips / twipsPerUnit());
}

ColorBox::ColorBox(bool withNone, QWidget *parent)
    : QComboBox(parent)
{
    // The numbers have blue in the high byte and red in the low one, so 0x0000FF is red.
    const struct
    {
        const char16_t *name;
        int color;
    } colors[] = {
            {u"Black", 0x000000},      {u"Dark Gray", 0x404040}, {u"Gray", 0x808080},
            {u"Light Gray", 0xC0C0C0}, {u"White", 0xFFFFFF},     {u"Red", 0x0000FF},
            {u"Dark Red", 0x000080},   {u"Orange", 0x0080FF},    {u"Yellow", 0x00FFFF},
            {u"Light Yellow", 0xC0FFFF}, {u"Green", 0x008000},   {u"Light Green", 0xC0FFC0},
            {u"Blue", 0xFF0000},       {u"Dark Blue", 0x800000}, {u"Light Blue", 0xFFE0C0},
            {u"Purple", 0x800080},
    };
    if (withNone)
        addItem(u"None"_s, -1);
    for (const auto &c : colors) {
        QPixmap swatch(14, 14);
        swatch.fill(colorFromOle(c.color));
        addItem(QIcon(swatch), QString::fromUtf16(c.name), c.color);
    }
}

int ColorBox::color() const
{
    return currentData().toInt();
}

// A colour added here stays in the list, so setting it again finds that entry instead of adding
// another.
void ColorBox::setColor(int color)
{
    int index = findData(color);
    if (index < 0) {
        // A colour of the document that is not in the list is offered as it is.
        QPixmap swatch(14, 14);
        swatch.fill(colorFromOle(color));
        addItem(QIcon(swatch), u"#%1"_s.arg(color, 6, 16, QLatin1Char('0')).toUpper(), color);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

// The dialog owns the buttons as its child; the caller still has to put them into a layout.
QDialogButtonBox *TextDialogSupport::OkCancel(QDialog &dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace qx::platform
