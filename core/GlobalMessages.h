// The one way the program shows a message box and reports a failure.
#pragma once

#include <QPixmap>
#include <QString>
#include <QVariant>

namespace qx::Global {

// Shows a message box through the main window's message box control. buttons is the platform's
// style value (button set + icon + default button); exOptions are the control's option flags.
// Returns the platform's result code (1 OK, 2 Cancel, ... 6 Yes, 7 No), 0 when nothing showed.
int ShowMsg(const QString &prompt,
            int buttons = 0,
            const QString &title = {},
            const QString &helpFile = {},
            int context = 0,
            int exOptions = 0,
            const QString &details = {},
            bool detailsCopySendButton = false,
            const QPixmap &icon = {},
            bool useCustomButtonText = false);

// Reports the current error (platform::Err()) for the routine "context" and goes on.
void ErrorReport(const QString &context, const QString &extraText = {}, int number = 0);

} // namespace qx::Global
