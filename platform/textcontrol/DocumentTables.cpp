/*
 * Walks the frame tree depth first with an explicit stack, so nesting costs no recursion, and
 * collects the frames that are tables.
 */
#include "DocumentTables.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace qx::platform {

QList<QTextTable *> TablesOf(const QTextDocument &document)
{
    QList<QTextTable *> tables;
    QList<QTextFrame *> pending = document.rootFrame()->childFrames();
    std::reverse(pending.begin(), pending.end());
    while (!pending.isEmpty()) {
        QTextFrame *frame = pending.takeLast();
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables.append(table);
        const QList<QTextFrame *> children = frame->childFrames();
        // Children go on in reverse, so takeLast() gets the first one next.
        pending.append(QList<QTextFrame *>(children.crbegin(), children.crend()));
    }
    return tables;
}

} // namespace qx::platform
