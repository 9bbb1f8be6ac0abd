// The time-stamp line that the command "TimeStamp" puts into a text or code memo.
#pragma once

#include <QDateTime>
#include <QString>

namespace qx::TimeStampLine {

// "--- <weekday, date and time> (<name>) ---"; the name is text, never format codes.
QString Stamp(const QDateTime &now, const QString &dateTimeFormat, const QString &userFullName);

// "--- <weekday, date and time> (<name>) ---" and CR LF, with the line breaks in front that
// make it start on a line of its own after an empty line: none into an empty text, one CR LF
// after a text that ends with a line feed, two after any other text. The date and time are
// formatted with dateTimeFormat (Global.ShortDateTimeFormat).
QString Line(const QString &text,
             const QDateTime &now,
             const QString &dateTimeFormat,
             const QString &userFullName);

} // namespace qx::TimeStampLine
