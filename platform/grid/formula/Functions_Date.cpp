// Dates and times as day numbers: whole days since 30 December 1899, the time of day as the
// fraction, the numbers that date and time cells hold.
#include "FunctionGroups.h"

#include <platform/runtime/VBDates.h>

#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace {

using fn::error;

// The largest day number a date cell shows: 31 December 9999.
constexpr double MaxSerial = 2958465;

struct DayParts
{
    QDate date;
    int seconds = 0; // of the day, to the nearest second
};

// The time of day of a text such as "12:30" or "7:05:30", as a fraction of a day.
std::optional<double> timeOfText(const QString &text)
{
    static const QRegularExpression pattern(u"^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"_s);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt(), min = m.captured(2).toInt(), sec = m.captured(3).toInt();
    if (h > 23 || min > 59 || sec > 59)
        return std::nullopt;
    return (h * 3600 + min * 60 + sec) / 86400.0;
}

// A date written as text, as a spreadsheet converts it for its date functions: the ISO form,
// the regional short and long forms, or day.month.year; a time of day may follow a space.
std::optional<double> serialOfText(const QString &raw)
{
    const QString text = raw.trimmed();
    if (const auto time = timeOfText(text))
        return time;
    QString datePart = text, timePart;
    const qsizetype gap = text.indexOf(QRegularExpression(u"[ T]"_s));
    if (gap > 0) {
        datePart = text.left(gap);
        timePart = text.mid(gap + 1).trimmed();
    }
    const QLocale locale;
    QDate date;
    for (const QString &form : {u"yyyy-M-d"_s,
                                locale.dateFormat(QLocale::ShortFormat),
                                locale.dateFormat(QLocale::LongFormat),
                                u"d.M.yyyy"_s}) {
        date = locale.toDate(datePart, form);
        if (date.isValid())
            break;
    }
    if (!date.isValid())
        return std::nullopt;
    double serial = vb::OleDayNumber(date);
    if (!timePart.isEmpty()) {
        const auto time = timeOfText(timePart);
        if (!time)
            return std::nullopt;
        serial += *time;
    }
    return serial;
}

// The day number of an argument: a number, or a text that holds a number, a date or a time.
FunctionArgs::Number serialArg(FunctionArgs &a, int i)
{
    FunctionArgs::Number x = a.number(i);
    if (x.ok() || a.isMissing(i))
        return x;
    const Value v = a.value(i);
    if (!v.isText())
        return x;
    if (const auto serial = serialOfText(v.asText())) {
        x.value = *serial;
        x.error = Value();
    }
    return x;
}

bool splitSerial(FunctionArgs &a, DayParts &parts, Value &failure)
{
    const auto x = serialArg(a, 0);
    if (!x.ok()) {
        failure = x.error;
        return false;
    }
    // Day numbers run from 30 December 1899 to the last moment of 31 December 9999.
    if (x.value < 0 || x.value >= MaxSerial + 1) {
        failure = error(ErrorCode::Num);
        return false;
    }
    double day = std::floor(x.value);
    int seconds = int(std::lround((x.value - day) * 86400));
    if (seconds >= 86400) {
        // Rounded up to the next midnight: past the last day that stays its last second.
        if (day < MaxSerial) {
            seconds -= 86400;
            day += 1;
        } else {
            seconds = 86399;
        }
    }
    parts.date = vb::FromOleDayNumber(int(day));
    parts.seconds = seconds;
    return true;
}

template<typename F>
Value datePart(FunctionArgs &a, F part)
{
    DayParts parts;
    Value failure;
    if (!splitSerial(a, parts, failure))
        return failure;
    return Value::number(part(parts));
}

Value fnYear(FunctionArgs &a)
{
    return datePart(a, [](const DayParts &p) { return p.date.year(); });
}

Value fnMonth(FunctionArgs &a)
{
    return datePart(a, [](const DayParts &p) { return p.date.month(); });
}

Value fnDay(FunctionArgs &a)
{
    return datePart(a, [](const DayParts &p) { return p.date.day(); });
}

Value fnHour(FunctionArgs &a)
{
    return datePart(a, [](const DayParts &p) { return p.seconds / 3600; });
}

Value fnMinute(FunctionArgs &a)
{
    return datePart(a, [](const DayParts &p) { return p.seconds / 60 % 60; });
}

Value fnSecond(FunctionArgs &a)
{
    return datePart(a, [](const DayParts &p) { return p.seconds % 60; });
}

// WEEKDAY(serial, type): type 1 Sunday 1 to Saturday 7, 2 Monday 1 to Sunday 7, 3 Monday 0
// to Sunday 6.
Value fnWeekday(FunctionArgs &a)
{
    DayParts parts;
    Value failure;
    if (!splitSerial(a, parts, failure))
        return failure;
    const auto type = a.number(1, 1);
    if (!type.ok())
        return type.error;
    const int iso = parts.date.dayOfWeek(); // Monday 1 .. Sunday 7
    switch (int(std::trunc(type.value))) {
    case 1:
        return Value::number(iso % 7 + 1);
    case 2:
        return Value::number(iso);
    case 3:
        return Value::number(iso - 1);
    default:
        return error(ErrorCode::Num);
    }
}

// DATE(year, month, day): years below 1900 count from 1900; months and days beyond their
// range carry over into the next year or month.
Value fnDate(FunctionArgs &a)
{
    const auto y = a.number(0), m = a.number(1), d = a.number(2);
    if (!y.ok())
        return y.error;
    if (!m.ok())
        return m.error;
    if (!d.ok())
        return d.error;
    double year = std::trunc(y.value);
    if (year < 0 || year > 9999)
        return error(ErrorCode::Num);
    if (year < 1900)
        year += 1900;
    const double month = std::trunc(m.value), day = std::trunc(d.value);
    if (std::fabs(month) > 120000 || std::fabs(day) > 4e6)
        return error(ErrorCode::Num);
    const QDate date = QDate(int(year), 1, 1).addMonths(int(month) - 1).addDays(qint64(day) - 1);
    const double serial = vb::OleDayNumber(date);
    if (!date.isValid() || serial < 0 || serial > MaxSerial)
        return error(ErrorCode::Num);
    return Value::number(serial);
}

Value fnTime(FunctionArgs &a)
{
    const auto h = a.number(0), m = a.number(1), s = a.number(2);
    if (!h.ok())
        return h.error;
    if (!m.ok())
        return m.error;
    if (!s.ok())
        return s.error;
    // Each part takes at most 32767, as in every spreadsheet program.
    constexpr double MaxPart = 32767;
    if (h.value >= MaxPart + 1 || m.value >= MaxPart + 1 || s.value >= MaxPart + 1)
        return error(ErrorCode::Num);
    const double total = std::trunc(h.value) * 3600 + std::trunc(m.value) * 60
                         + std::trunc(s.value);
    if (total < 0 || total > 1e12)
        return error(ErrorCode::Num);
    return Value::number(std::fmod(total, 86400) / 86400);
}

Value fnNow(FunctionArgs &a)
{
    return Value::number(vb::ToOleDate(a.context().now()));
}

Value fnToday(FunctionArgs &a)
{
    return Value::number(vb::OleDayNumber(a.context().now().date()));
}

constexpr std::array Functions = {
        FunctionDef{u"DATE", 3, 3, false, fnDate},
        FunctionDef{u"DAY", 1, 1, false, fnDay},
        FunctionDef{u"HOUR", 1, 1, false, fnHour},
        FunctionDef{u"MINUTE", 1, 1, false, fnMinute},
        FunctionDef{u"MONTH", 1, 1, false, fnMonth},
        FunctionDef{u"NOW", 0, 0, true, fnNow},
        FunctionDef{u"SECOND", 1, 1, false, fnSecond},
        FunctionDef{u"TIME", 3, 3, false, fnTime},
        FunctionDef{u"TODAY", 0, 0, true, fnToday},
        FunctionDef{u"WEEKDAY", 1, 2, false, fnWeekday},
        FunctionDef{u"YEAR", 1, 1, false, fnYear},
};

} // namespace

std::span<const FunctionDef> dateFunctions()
{
    return Functions;
}

} // namespace qx::platform::grid
