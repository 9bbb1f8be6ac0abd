#include "GlobalMessages.h"

#include <platform/runtime/ComError.h>

#include <QDebug>

namespace qx::Global {

// Interim forms until the message box control is wired in: they keep every caller honest
// about its arguments and never block.
int ShowMsg(const QString &prompt,
            int buttons,
            const QString &title,
            const QString &,
            int,
            int,
            const QString &details,
            bool,
            const QPixmap &,
            bool)
{
    qWarning().noquote() << "ShowMsg" << title << prompt << details << buttons;
    return 0;
}

void ErrorReport(const QString &context, const QString &extraText, int number)
{
    const auto &e = platform::Err();
    qWarning().noquote() << "ErrorReport" << context << e.Number << e.Description << e.Line
                         << extraText << number;
}

} // namespace qx::Global
