/*
 * Turns Qt's key, modifier and button values into plain integers by range arithmetic, a linear
 * table search and bit tests; the functions keep no state and do not depend on each other.
 */
#include "WindowsInput.h"

#include <QKeyEvent>

namespace qx::platform::WindowsInput {

namespace {

struct KeyPair
{
    int qtKey;
    int code;
};

// Several Qt keys may share a code: Tab and Backtab both give 9, Return and Enter both 13.
constexpr KeyPair keyPairs[] = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
        {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},  {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},     {Qt::Key_Home, 36},
        {Qt::Key_Left, 37},     {Qt::Key_Up, 38},       {Qt::Key_Right, 39},   {Qt::Key_Down, 40},
        {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},   {Qt::Key_Menu, 93},
};

} // namespace

int keyCode(const QKeyEvent &event)
{
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // the letters and digits share their numbers
    // The F keys are consecutive in both numberings: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    for (const KeyPair &pair : keyPairs) {
        if (pair.qtKey == key)
            return pair.code;
    }
    return 0;
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    // Modifiers outside the three tested add nothing; Shift with Alt gives 1 | 4 = 5.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

int buttons(Qt::MouseButtons pressed)
{
    return (pressed & Qt::LeftButton ? 1 : 0) | (pressed & Qt::RightButton ? 2 : 0)
           | (pressed & Qt::MiddleButton ? 4 : 0);
}

} // namespace qx::platform::WindowsInput
