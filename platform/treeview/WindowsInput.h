// Key codes, shift states and mouse buttons in the numbering that the tree's event handlers use.
#pragma once

#include <Qt>

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace qx::platform::WindowsInput {

// The virtual-key code of the key (F2 = 113, Esc = 27, Up = 38, "V" = 86, ...); 0 for keys that
// have none.
int keyCode(const QKeyEvent &event);
// 1 Shift, 2 Ctrl, 4 Alt, added up.
int shiftState(Qt::KeyboardModifiers modifiers);
// 1 left, 2 right, 4 middle, added up.
int buttons(Qt::MouseButtons buttons);

} // namespace qx::platform::WindowsInput
