// The arithmetic of the tax calculator: amounts in the fixed-point Currency of four decimal
// places, the three lines of each direction, and the amount picked up from a grid selection.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace qx::platform::grid {
class Sheet;
struct CellRange;
} // namespace qx::platform::grid

namespace qx {

// A signed amount in ten-thousandths, as the Currency type keeps it.
struct Currency
{
    qint64 units = 0;
    static constexpr qint64 Scale = 10000;

    // The nearest value with four decimals.
    static Currency fromDouble(double value);
    double toDouble() const { return double(units) / Scale; }
    friend Currency operator-(Currency a, Currency b) { return {a.units - b.units}; }
    friend bool operator==(Currency, Currency) = default;
};

namespace VatCalculation {

enum Direction { GrossToNet = 0, NetToGross = 1, GrossOfTax = 2 };

// (rate + 100) / 100 as Currency: 19 gives 1.19, 16.5 gives 1.165.
Currency RateFactor(double rate);

struct Lines
{
    QString caption1, caption2, caption3;
    Currency amount;
    Currency second; // tax or net part
    Currency result;
};

// The three lines of a direction; none when the factor allows no result (a rate of 0 leaves
// no tax to take a gross amount from).
std::optional<Lines> Compute(Direction direction, Currency amount, Currency rateFactor);

// A text that is a number by the regional settings (group separators allowed), or by the
// program's own "." notation.
std::optional<double> NumberOf(const QString &text, const QLocale &locale);

// The sum of the block's cells whose shown text is a number; none when no cell is.
std::optional<double> SumOfNumericCells(const platform::grid::Sheet &sheet,
                                        const platform::grid::CellRange &block,
                                        const QLocale &locale);

// A currency text without its symbol and the blank beside it: "119,00 €" gives "119,00".
QString WithoutCurrencySymbol(const QString &text, const QLocale &locale);

} // namespace VatCalculation
} // namespace qx
