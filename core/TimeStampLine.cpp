#include "TimeStampLine.h"

#include <platform/runtime/VBFormat.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::TimeStampLine {

QString Line(const QString &text,
             const QDateTime &now,
             const QString &dateTimeFormat,
             const QString &userFullName)
{
    QString line = u"--- "_s + platform::vb::Format(now, dateTimeFormat) + u" ("_s + userFullName
                   + u") ---\r\n"_s;
    if (!text.isEmpty()) {
        line.prepend(u"\r\n"_s);
        if (!text.endsWith(u'\n'))
            line.prepend(u"\r\n"_s);
    }
    return line;
}

} // namespace qx::TimeStampLine
