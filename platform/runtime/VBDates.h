// Dates as OLE day numbers: whole days since 30 December 1899, the time of day as the fraction.
#pragma once

#include <QDate>
#include <QDateTime>

namespace qx::platform::vb {

// Day 0 of the day numbers.
QDate OleEpoch();

// Whole day number of a date (1 January 2001 is 36892).
int OleDayNumber(QDate date);
QDate FromOleDayNumber(int day);

// Date and time as a day number with the time as fraction. Before the epoch the fraction
// counts away from zero: -1.25 is 29 December 1899, 06:00. Local time, to the millisecond.
double ToOleDate(const QDateTime &dateTime);
QDateTime FromOleDate(double oleDate);

} // namespace qx::platform::vb
