// Dates, times and numbers in typed cell texts, read as the user's regional settings write them.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qx::DateTexts {

// A date ("1.2.2024", "1/2/24", "1,2,2024"; day, month and year in the regional order, two
// parts for a day of this year), a time ("12:30", "9:30:15", "1:05 PM"), or a date and a time.
// A time alone lies on day 0 (30 December 1899). Nothing for anything else.
std::optional<QDateTime> parse(const QString &text);
// The regional short date.
QString shortDate(const QDate &date);
// A number in the regional format (group signs anywhere, a currency sign and an exponent
// allowed) or with a point as decimal sign.
bool isNumeric(const QString &text);
std::optional<double> number(const QString &text);

} // namespace qx::DateTexts
