// The runtime's Format of a date and time with a user-defined date pattern.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace qx::platform {

// Formats value with a date/time pattern of the runtime's Format: d dd ddd dddd ddddd dddddd,
// w ww, m mm mmm mmmm (minutes right after an hour), q, y yy yyyy, h hh, n nn, s ss, ttttt, c,
// AM/PM am/pm A/P a/p AMPM (12-hour clock), "/" and ":" as the locale's separators, "\x" and
// "quoted" literals. Names and separators come from locale.
QString FormatDate(const QDateTime &value, const QString &pattern, const QLocale &locale = {});

} // namespace qx::platform
