// Key and mouse values in the form the program's handlers take: virtual-key codes and the
// Shift/Ctrl/Alt and button bit sets.
#pragma once

#include <Qt>

namespace qx::platform::VirtualKeys {

// Virtual-key code of a Qt key (F2 = 113, Esc = 27, Up = 38, "V" = 86, ...); 0 for keys without
// one.
int fromQtKey(int qtKey);
// Bits 1 Shift, 2 Ctrl, 4 Alt.
int shiftState(Qt::KeyboardModifiers modifiers);
// Bits 1 left, 2 right, 4 middle.
int buttonState(Qt::MouseButtons buttons);

} // namespace qx::platform::VirtualKeys
