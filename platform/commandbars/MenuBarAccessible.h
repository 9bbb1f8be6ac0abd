// What assistive technology sees of a menu bar: its menus, one item per action as Qt shows
// them, then the widgets in its corners, each with its own interface.
#pragma once

#include <QMetaObject>

namespace qx::platform {

// Menu bars of this class and of its subclasses get that interface. Cheap to repeat: a bar's
// constructor calls it for its own class.
void UseMenuBarAccessible(const QMetaObject &barClass);

} // namespace qx::platform
