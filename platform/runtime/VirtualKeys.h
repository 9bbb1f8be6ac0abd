// Key and mouse values in the form the program's handlers take: virtual-key codes and the
// Shift/Ctrl/Alt and button bit sets.
#pragma once

#include <Qt>

#include <functional>

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace qx::platform::VirtualKeys {

// Virtual-key code of a Qt key (F2 = 113, Esc = 27, Up = 38, "V" = 86, ...); 0 for keys without
// one.
int fromQtKey(int qtKey);
// Bits 1 Shift, 2 Ctrl, 4 Alt.
int shiftState(Qt::KeyboardModifiers modifiers);
// Bits 1 left, 2 right, 4 middle.
int buttonState(Qt::MouseButtons buttons);

// Hands a key that has a virtual-key code to handler (a KeyDown or KeyUp signal) with the shift
// state. True when the handler swallowed the key by setting the code to 0.
bool keySwallowed(const QKeyEvent &event,
                  const std::function<void(int &keyCode, int shift)> &handler);

} // namespace qx::platform::VirtualKeys
