/*
 * Sends a message to the hook if one is set, otherwise to the program's message box.
 */
#include "DatabaseMessages.h"

#include <core/GlobalMessages.h>

namespace qx::DatabaseMessages {

int Show(const QString &prompt, int buttons, const QString &title)
{
    if (ShowHook)
        return ShowHook(prompt, buttons, title);
    return Global::ShowMsg(prompt, buttons, title);
}

} // namespace qx::DatabaseMessages
