// Dates and times as day numbers: whole days since 30 December 1899, the time of day as the
// fraction, the numbers that date and time cells hold.
#include "FunctionGroups.h"

#include <platform/runtime/VBDates.h>

#include <array>
#include <cmath>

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

bool splitSerial(FunctionArgs &a, DayParts &parts, Value &failure)
{
    const auto x = a.number(0);
    if (!x.ok()) {
        failure = x.error;
        return false;
    }
    if (x.value < 0 || x.value > MaxSerial + 1) {
        failure = error(ErrorCode::Num);
        return false;
    }
    double day = std::floor(x.value);
    int seconds = int(std::lround((x.value - day) * 86400));
    if (seconds >= 86400) {
        seconds -= 86400;
        day += 1;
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
