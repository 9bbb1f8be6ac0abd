/*
 * Converts dates to day numbers and back by counting from one epoch, with the time as a fraction
 * of the day's milliseconds.
 */
#include "VBDates.h"

#include <cmath>

namespace qx::platform::vb {

namespace {
constexpr double kMsPerDay = 86400000.0;
}

QDate OleEpoch()
{
    return QDate(1899, 12, 30);
}

int OleDayNumber(QDate date)
{
    return int(OleEpoch().daysTo(date));
}

QDate FromOleDayNumber(int day)
{
    return OleEpoch().addDays(day);
}

double ToOleDate(const QDateTime &dateTime)
{
    const double days = OleDayNumber(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the time is subtracted: day -2 at 18:00 is -2.75.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime FromOleDate(double oleDate)
{
    double whole = std::trunc(oleDate);
    qint64 ms = std::llround(std::fabs(oleDate - whole) * kMsPerDay);
    // For 1.9999999999 the milliseconds round to 86400000, which QTime cannot hold, so the result
    // is midnight of day 2.
    if (ms >= qint64(kMsPerDay)) { // a fraction that rounds up to the next midnight
        ms = 0;
        whole += oleDate < 0 ? -1 : 1;
    }
    return QDateTime(FromOleDayNumber(int(whole)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace qx::platform::vb
