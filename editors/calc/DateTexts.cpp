/*
 * Reads typed cell text as a date, a time or a number by the regional settings. parse tries the
 * trimmed text as a time, then as a date, then as both, parted at the first blank. parseDate asks
 * regionalOrder for the order of the parts on each call, so a changed default locale counts at
 * once. number works apart from this and also decides isNumeric.
 */
#include "DateTexts.h"

#include <platform/runtime/VBConvert.h>
#include <platform/runtime/VBDates.h>
#include <platform/runtime/VBFormat.h>

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace qx::DateTexts {

namespace {

// Places 0 to 2 of the parts in a typed date, used as indexes into parts. The defaults, day first,
// hold when the short date format lacks one of the three letters.
struct Order
{
    int day = 0;
    int month = 1;
    int year = 2;
};

// Day, month and year positions of the regional short date.
Order regionalOrder()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat).toLower();
    const qsizetype d = format.indexOf(u'd'), m = format.indexOf(u'm'), y = format.indexOf(u'y');
    if (d < 0 || m < 0 || y < 0)
        return {};
    Order o;
    // Each place is the count of the other two letters standing before it: M/d/yy has m at 0, d at
    // 2 and y at 4, so month is 0, day 1 and year 2.
    o.day = int((d > m) + (d > y));
    o.month = int((m > d) + (m > y));
    o.year = int((y > d) + (y > m));
    return o;
}

std::optional<QTime> parseTime(const QString &text)
{
    static const QRegularExpression re(
            u"^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?$"_s);
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 counts as 0 before the half is added: 12:30 AM is 0:30, 12:30 PM stays 12:30 and 1:05
        // PM is 13:05.
        hour = hour % 12 + (half == u"PM" ? 12 : 0);
    }
    const QTime time(hour, minute, second);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

std::optional<QDate> parseDate(const QString &text)
{
    static const QRegularExpression re(u"^(\\d{1,4})[./,-](\\d{1,4})(?:[./,-](\\d{1,4}))?$"_s);
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const Order o = regionalOrder();
    int parts[3] = {m.captured(1).toInt(), m.captured(2).toInt(), 0};
    int day, month, year;
    if (m.captured(3).isEmpty()) {
        // Two parts: day and month of this year, in their regional order.
        const bool dayFirst = o.day < o.month;
        day = dayFirst ? parts[0] : parts[1];
        month = dayFirst ? parts[1] : parts[0];
        year = QDate::currentDate().year();
    } else {
        parts[2] = m.captured(3).toInt();
        day = parts[o.day];
        month = parts[o.month];
        year = parts[o.year];
        // The digits typed decide, not the value alone: 24 becomes 2024 and 30 becomes 1930, while
        // 0024 is refused. Group 0 is the whole match, hence the 1.
        const qsizetype yearDigits = m.captured(1 + o.year).size();
        if (yearDigits <= 2)
            year += year < 30 ? 2000 : 1900;
        else if (year < 100)
            return std::nullopt;
    }
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

std::optional<QDateTime> parse(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const auto time = parseTime(t))
        return QDateTime(platform::vb::OleEpoch(), *time);
    if (const auto date = parseDate(t))
        return QDateTime(*date, QTime(0, 0));
    // Parting at the first blank leaves the one before PM in "1.2.2024 1:05 PM" with the time.
    const qsizetype blank = t.indexOf(u' ');
    if (blank > 0) {
        const auto date = parseDate(t.left(blank));
        const auto time = parseTime(t.mid(blank + 1));
        if (date && time)
            return QDateTime(*date, *time);
    }
    return std::nullopt;
}

QString shortDate(const QDate &date)
{
    return platform::vb::Format(QDateTime(date, QTime(0, 0)), u"ddddd"_s);
}

std::optional<double> number(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const auto n = platform::vb::ParseNumber(t))
        return n;
    const QLocale locale;
    bool ok = false;
    double n = locale.toDouble(t, &ok);
    if (ok)
        return n;
    // As the regional test of the original runtime: group signs count wherever they stand
    // (1.2.2024 is a number where "." groups), and a currency sign may come with the number.
    QString plain = t;
    plain.remove(locale.currencySymbol());
    plain.remove(locale.groupSeparator());
    plain = plain.trimmed();
    // With nothing taken out, a second reading would fail like the first. A lone currency sign
    // leaves an empty text and is no number.
    if (plain != t && !plain.isEmpty()) {
        n = locale.toDouble(plain, &ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

bool isNumeric(const QString &text)
{
    return number(text).has_value();
}

} // namespace qx::DateTexts
