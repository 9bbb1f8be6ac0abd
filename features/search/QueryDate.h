// Dates inside search terms (">1.1.2020", "=[31.12.2019]"): read in the order of the user's
// regional date format.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace qx::QueryDate {

enum class DateOrder { DayMonthYear, MonthDayYear };

// The order of Global::DateFormat ("mm/dd/yyyy" reads month first; anything else day first).
DateOrder DateOrderOf(const QString &dateFormat);

// Three numbers separated by ".", "/" or "-" in the regional order, or year first when the first
// number has four digits (2020-01-31). A two-digit year below 30 is in the 2000s, else the 1900s.
std::optional<QDate> ParseDate(const QString &text, DateOrder order);

} // namespace qx::QueryDate
