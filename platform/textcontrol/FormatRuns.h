// Character formats collected while walking a document and set once the walk is over, so that
// setting them cannot split or merge the fragments still to be visited.
#pragma once

#include <QList>
#include <QTextCharFormat>

QT_BEGIN_NAMESPACE
class QTextCursor;
QT_END_NAMESPACE

namespace qx::platform {

struct FormatRun
{
    int start;
    int end;
    QTextCharFormat format;
};

using FormatRuns = QList<FormatRun>;

// Gives each run's characters its format, through cursor (whose document it changes).
void ApplyFormatRuns(QTextCursor &cursor, const FormatRuns &runs);

} // namespace qx::platform
