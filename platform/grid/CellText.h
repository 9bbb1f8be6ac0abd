// Between a cell's value and its texts: what it shows, what its editor starts with, what a typed
// text becomes in a cell of each type, and the unformatted value text.
#pragma once

#include "CellFormat.h"
#include "formula/FormulaValue.h"

#include <QString>

namespace qx::platform::grid {

// The regional signs that numbers, dates and times are written with.
struct GridLocale
{
    QChar decimal = u'.';
    QChar group = u',';
    QString currencySymbol;
    bool currencyBefore = true;
    QChar dateSeparator = u'/';
    QString amText = QStringLiteral("AM");
    QString pmText = QStringLiteral("PM");

    // From the user's regional settings (the default QLocale).
    static GridLocale system();
    bool operator==(const GridLocale &) const = default;
};

namespace CellText {

// What the cell shows: numbers with the cell's decimals and separators, dates and times by the
// cell's settings, errors as #DIV/0! and so on; pictures show no text.
QString display(const Value &value, const CellFormat &format, const GridLocale &locale);

// What an editor starts with: numbers without grouping, dates and times as shown.
QString editText(const Value &value, const CellFormat &format, const GridLocale &locale);

// The value of a typed text in a cell of this format. Numeric cells read regional numbers (with
// grouping, currency sign and "%"; a percent cell takes 10 as 10 %), date cells dates in the
// cell's order, time cells times; a text such a cell cannot read stays a text, so nothing typed
// is lost. Edit and static cells keep the text as it is. An empty text empties the cell.
Value parse(const QString &text, const CellFormat &format, const GridLocale &locale);

// The unformatted value: numbers with "." and up to 15 digits, dates as mmddyyyy, times as
// hhnnss, check boxes as 1 or 0, texts as they are.
QString valueText(const Value &value, const CellFormat &format);
Value parseValueText(const QString &text, const CellFormat &format);

// Day numbers of the grid's eight-digit date texts (month, day, year: "01011000"); nothing for
// a text that is no such date.
std::optional<int> dayFromDateText(const QString &mmddyyyy);
QString dateTextFromDay(int day);

} // namespace CellText

} // namespace qx::platform::grid
