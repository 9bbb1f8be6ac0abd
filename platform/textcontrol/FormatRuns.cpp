/*
 * Selects each collected run through the cursor and replaces its character format, in the list's
 * order.
 */
#include "FormatRuns.h"

#include <QTextCursor>

namespace qx::platform {

void ApplyFormatRuns(QTextCursor &cursor, const FormatRuns &runs)
{
    for (const FormatRun &run : runs) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
}

} // namespace qx::platform
