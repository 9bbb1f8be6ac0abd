/*
 * Translates Qt key, modifier and mouse button values into the integer codes and bit sets that
 * handlers take. keySwallowed ties the key side together: fromQtKey gives the code, shiftState the
 * modifiers, and the handler answers by changing the code it gets by reference. Code 0 stands both
 * for a key without a code and for a swallowed one, so the moment at which it appears tells the
 * two apart.
 */
#include "VirtualKeys.h"

#include <QKeyEvent>

namespace qx::platform::VirtualKeys {

namespace {

struct QtKeyCode
{
    int qtKey;
    int code;
};

// Several Qt keys may share a code: Qt reports Shift+Tab as Key_Backtab and the keypad's Enter as
// Key_Enter, and handlers see them as Tab and Return.
constexpr QtKeyCode keyCodes[] = {
        {Qt::Key_Backspace, KeyBackspace},
        {Qt::Key_Tab, KeyTab},
        {Qt::Key_Backtab, KeyTab},
        {Qt::Key_Return, KeyReturn},
        {Qt::Key_Enter, KeyReturn},
        {Qt::Key_Shift, KeyShift},
        {Qt::Key_Control, KeyControl},
        {Qt::Key_Alt, KeyAlt},
        {Qt::Key_Pause, KeyPause},
        {Qt::Key_CapsLock, KeyCapsLock},
        {Qt::Key_Escape, KeyEscape},
        {Qt::Key_Space, KeySpace},
        {Qt::Key_PageUp, KeyPageUp},
        {Qt::Key_PageDown, KeyPageDown},
        {Qt::Key_End, KeyEnd},
        {Qt::Key_Home, KeyHome},
        {Qt::Key_Left, KeyLeft},
        {Qt::Key_Up, KeyUp},
        {Qt::Key_Right, KeyRight},
        {Qt::Key_Down, KeyDown},
        {Qt::Key_Insert, KeyInsert},
        {Qt::Key_Delete, KeyDelete},
        {Qt::Key_Menu, KeyMenu},
};

} // namespace

int fromQtKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // the same codes as ASCII upper case and digits
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return KeyF1 + (qtKey - Qt::Key_F1);
    for (const QtKeyCode &key : keyCodes) {
        if (key.qtKey == qtKey)
            return key.code;
    }
    return 0;
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? ShiftBit : 0)
           | (modifiers & Qt::ControlModifier ? CtrlBit : 0)
           | (modifiers & Qt::AltModifier ? AltBit : 0);
}

int buttonState(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? LeftButton : 0) | (buttons & Qt::RightButton ? RightButton : 0)
           | (buttons & Qt::MiddleButton ? MiddleButton : 0);
}

bool keySwallowed(const QKeyEvent &event,
                  const std::function<void(int &keyCode, int shift)> &handler)
{
    int keyCode = fromQtKey(event.key());
    // Without this exit a key that has no code would count as swallowed below, though the handler
    // never saw it.
    if (keyCode == 0)
        return false;
    handler(keyCode, shiftState(event.modifiers()));
    return keyCode == 0;
}

} // namespace qx::platform::VirtualKeys
