/*
 * Treats Qt's stack of override cursors as one setting: Set exchanges the top entry if there is
 * one and pushes only onto an empty stack.
 */
#include "ScreenPointer.h"

#include <QGuiApplication>

namespace qx::ScreenPointer {

std::optional<QCursor> Current()
{
    if (const QCursor *cursor = QGuiApplication::overrideCursor())
        return *cursor;
    return std::nullopt;
}

void Set(const std::optional<QCursor> &cursor)
{
    if (!cursor) {
        // One restore removes one entry, so entries pushed elsewhere need the loop too.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(*cursor);
    else
        QGuiApplication::setOverrideCursor(*cursor);
}

} // namespace qx::ScreenPointer
