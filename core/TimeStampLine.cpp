/*
 * Formats a stamp from a time and a name, and adds the line breaks that suit the end of the text
 * before it.
 */
#include "TimeStampLine.h"

#include <platform/runtime/VBFormat.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::TimeStampLine {

QString Stamp(const QDateTime &now, const QString &dateTimeFormat, const QString &userFullName)
{
    return u"--- "_s + platform::vb::Format(now, dateTimeFormat) + u" ("_s + userFullName
           + u") ---"_s;
}

QString Line(const QString &text,
             const QDateTime &now,
             const QString &dateTimeFormat,
             const QString &userFullName)
{
    QString line = Stamp(now, dateTimeFormat, userFullName) + u"\r\n"_s;
    if (!text.isEmpty()) {
        line.prepend(u"\r\n"_s);
        // Only the last character counts, so CR LF and a bare line feed are treated alike.
        if (!text.endsWith(u'\n'))
            line.prepend(u"\r\n"_s);
    }
    return line;
}

} // namespace qx::TimeStampLine
