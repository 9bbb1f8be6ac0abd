/*
 * Turns a rate into a fixed-point factor and applies it to an amount in one of three directions,
 * giving captions and figures together. Products and quotients are formed in double and rounded to
 * four decimals, while the second line is an exact difference of rounded amounts, so the three
 * lines add up. The text helpers read numbers from cells and currency texts, with an empty
 * optional for "no number".
 */
#include "VatCalculation.h"

#include <platform/grid/Sheet.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

Currency Currency::fromDouble(double value)
{
    return {qint64(std::llround(value * Scale))};
}

namespace VatCalculation {

Currency RateFactor(double rate)
{
    return Currency::fromDouble((rate + 100) / 100);
}

std::optional<Lines> Compute(Direction direction, Currency amount, Currency rateFactor)
{
    const double a = amount.toDouble();
    const double f = rateFactor.toDouble();
    Lines lines;
    lines.amount = amount;
    switch (direction) {
    case GrossToNet:
        // A rate of -100 gives the factor 0, which cannot divide.
        if (rateFactor.units == 0)
            return std::nullopt;
        lines.caption1 = u"Gross Amount:"_s;
        lines.caption2 = u"Net of Tax Amount:"_s;
        lines.caption3 = u"= Net Amount:"_s;
        // 119 at the factor 1.19 gives 100, and the second line is -19.
        lines.result = Currency::fromDouble(a / f);
        // The tax taken off shows as a negative amount.
        lines.second = lines.result - amount;
        return lines;
    case NetToGross:
        lines.caption1 = u"Net Amount:"_s;
        lines.caption2 = u"Plus Tax Amount:"_s;
        lines.caption3 = u"= Gross Amount:"_s;
        lines.result = Currency::fromDouble(a * f);
        lines.second = lines.result - amount;
        return lines;
    case GrossOfTax: {
        // The amount is the tax here: 19 at 1.19 gives 2261 / 19 = 119 gross, which leaves 100
        // net.
        const Currency numerator = Currency::fromDouble(100 * f * a);
        const Currency denominator = Currency::fromDouble(100 * f - 100);
        // Tested after rounding, so a rate as small as 0.001, whose factor rounds to 1, gives no
        // result either.
        if (denominator.units == 0)
            return std::nullopt;
        lines.caption1 = u"Tax Amount:"_s;
        lines.caption2 = u"Plus Net Amount:"_s;
        lines.caption3 = u"= Gross Amount:"_s;
        lines.result = Currency::fromDouble(numerator.toDouble() / denominator.toDouble());
        lines.second = lines.result - amount;
        return lines;
    }
    }
    return std::nullopt;
}

std::optional<double> NumberOf(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The regional reading wins: under German settings "1.234" is 1234, not 1.234.
    double value = locale.toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // Texts such as "inf" or "nan" can parse as numbers; they would spoil a sum.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> SumOfNumericCells(const platform::grid::Sheet &sheet,
                                        const platform::grid::CellRange &block,
                                        const QLocale &locale)
{
    const platform::grid::CellRange b = sheet.resolve(block);
    // Stays empty until the first number, so cells that add up to 0 differ from a block without
    // numbers.
    std::optional<double> sum;
    for (int row = b.row; row <= b.row2; ++row) {
        for (int col = b.col; col <= b.col2; ++col) {
            if (const auto value = NumberOf(sheet.text(col, row), locale))
                sum = sum.value_or(0) + *value;
        }
    }
    return sum;
}

QString WithoutCurrencySymbol(const QString &text, const QLocale &locale)
{
    QString plain = text;
    const QString symbol = locale.currencySymbol();
    if (!symbol.isEmpty())
        plain.remove(symbol);
    // The separating blank is a no-break space in many regional formats.
    return plain.remove(QChar(0x00A0)).trimmed();
}

} // namespace VatCalculation
} // namespace qx
