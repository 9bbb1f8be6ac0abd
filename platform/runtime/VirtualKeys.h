// Key and mouse values in the form the program's handlers take: virtual-key codes and the
// Shift/Ctrl/Alt and button bit sets.
#pragma once

#include <Qt>

#include <functional>

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace qx::platform::VirtualKeys {

// The virtual-key codes the handlers compare against. Letters and digits have the codes of
// their ASCII upper-case and digit characters (letterKey); F1 to F24 follow one another.
enum KeyCode : int {
    KeyBackspace = 0x08,
    KeyTab = 0x09,
    KeyReturn = 0x0D,
    KeyShift = 0x10,
    KeyControl = 0x11,
    KeyAlt = 0x12,
    KeyPause = 0x13,
    KeyCapsLock = 0x14,
    KeyEscape = 0x1B,
    KeySpace = 0x20,
    KeyPageUp = 0x21,
    KeyPageDown = 0x22,
    KeyEnd = 0x23,
    KeyHome = 0x24,
    KeyLeft = 0x25,
    KeyUp = 0x26,
    KeyRight = 0x27,
    KeyDown = 0x28,
    KeyInsert = 0x2D,
    KeyDelete = 0x2E,
    KeyMenu = 0x5D,
    KeyF1 = 0x70,
};

constexpr int letterKey(char upperCase)
{
    return upperCase;
}

constexpr int functionKey(int number)
{
    return KeyF1 + number - 1;
}

// Bits of the shift state.
enum ShiftStateBit : int {
    ShiftBit = 1,
    CtrlBit = 2,
    AltBit = 4,
};

// Virtual-key code of a Qt key (F2 = 113, Esc = 27, Up = 38, "V" = 86, ...); 0 for keys without
// one.
int fromQtKey(int qtKey);
// ShiftBit, CtrlBit and AltBit.
int shiftState(Qt::KeyboardModifiers modifiers);
// Bits of the button state.
enum ButtonBit : int {
    LeftButton = 1,
    RightButton = 2,
    MiddleButton = 4,
};
// LeftButton, RightButton and MiddleButton.
int buttonState(Qt::MouseButtons buttons);

// Hands a key that has a virtual-key code to handler (a KeyDown or KeyUp signal) with the shift
// state. True when the handler swallowed the key by setting the code to 0.
bool keySwallowed(const QKeyEvent &event,
                  const std::function<void(int &keyCode, int shift)> &handler);

} // namespace qx::platform::VirtualKeys
