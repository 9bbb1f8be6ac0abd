/*
 * Registers this class by name with the accessible factory whenever a bar is constructed.
 */
#include "MenuBar.h"

#include "MenuBarAccessible.h"

namespace qx::platform {

MenuBar::MenuBar(QWidget *parent)
    : QMenuBar(parent)
{
    UseMenuBarAccessible(staticMetaObject);
}

} // namespace qx::platform
