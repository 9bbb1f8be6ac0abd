// Format: dates and numbers turned into text by the program's format patterns.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace qx::platform::vb {

// Date patterns: d dd ddd dddd, ddddd (regional short date), dddddd (regional long date), w ww,
// m mm mmm mmmm (m right after an hour is the minute), q, y yy yyyy, h hh, n nn, s ss, ttttt,
// c, AM/PM am/pm A/P a/p AMPM (these make h a 12-hour clock); "\x" and "..." are literal, as is
// every other character ("/" and ":" included). Names come from the default QLocale.
QString Format(const QDateTime &dateTime, const QString &pattern);

// Number patterns: "0" digit, "#" optional digit, "." decimal sign, "," between digits groups
// the thousands, "%" multiplies by 100; up to three sections "positive;negative;zero". Halves
// round away from zero at the last shown digit, as the runtime's Format does (unlike CLng).
// Decimal and group signs come from the default QLocale. An empty pattern gives CStr.
QString Format(double number, const QString &pattern);

// Dates as dates, numbers (and texts that hold one) as numbers; other texts unchanged.
QString Format(const QVariant &value, const QString &pattern);

} // namespace qx::platform::vb
