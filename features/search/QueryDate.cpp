/*
 * Turns a date typed in a search term into a QDate, taking day or month first as the regional
 * format says and returning nullopt for text that names no calendar day.
 */
#include "QueryDate.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace qx::QueryDate {

DateOrder DateOrderOf(const QString &dateFormat)
{
    return dateFormat.startsWith(u"mm"_s, Qt::CaseInsensitive) ? DateOrder::MonthDayYear
                                                               : DateOrder::DayMonthYear;
}

std::optional<QDate> ParseDate(const QString &text, DateOrder order)
{
    static const QRegularExpression form(u"^ *(\\d{1,4})[./-](\\d{1,2})[./-](\\d{1,4}) *$"_s);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int day = 0, month = 0, year = 0;
    if (m.capturedLength(1) == 4) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else {
        // A three-digit year such as 1.1.202 is refused here; a three-digit first number needs no
        // test, as it makes no valid day or month.
        if (m.capturedLength(3) == 3)
            return std::nullopt;
        const int first = m.captured(1).toInt();
        const int second = m.captured(2).toInt();
        day = order == DateOrder::DayMonthYear ? first : second;
        month = order == DateOrder::DayMonthYear ? second : first;
        year = m.captured(3).toInt();
        if (m.capturedLength(3) <= 2)
            year += year < 30 ? 2000 : 1900;
    }
    // QDate rejects what the pattern lets through, such as 31.2.2020.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace qx::QueryDate
