/*
 * Checks the translation of Qt keys, modifiers and mouse buttons into the numeric codes and bit
 * masks that Basic key handlers work with. keySwallowed joins these parts: it translates the
 * event, hands code and shift state to a handler and reads the code back to learn whether the key
 * was used up.
 */
#include <platform/runtime/VirtualKeys.h>

#include <support/QtGtest.h>

#include <QKeyEvent>

using namespace qx::platform;

TEST(VirtualKeys, QtKeysGiveTheirVirtualKeyCodes)
{
    // Several Qt keys may share one code: Return and Enter are both 13, and Backtab has the 9 of
    // Tab. 0 means that the key has no code.
    const struct
    {
        int qtKey;
        int code;
    } cases[] = {
            {Qt::Key_A, 65},
            {Qt::Key_V, 86},
            {Qt::Key_0, 48},
            {Qt::Key_F1, 112},
            {Qt::Key_F2, 113},
            {Qt::Key_F24, 135},
            {Qt::Key_Escape, 27},
            {Qt::Key_Return, 13},
            {Qt::Key_Enter, 13},
            {Qt::Key_Backtab, 9},
            {Qt::Key_Up, 38},
            {Qt::Key_Delete, 46},
            {Qt::Key_Menu, 93},
            {Qt::Key_Space, 32},
            {Qt::Key_unknown, 0},
            {Qt::Key_Exclam, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.qtKey);
        EXPECT_EQ(VirtualKeys::fromQtKey(c.qtKey), c.code);
    }
}

TEST(VirtualKeys, NamedCodesAreTheCodesOfTheirQtKeys)
{
    EXPECT_EQ(VirtualKeys::letterKey('V'), VirtualKeys::fromQtKey(Qt::Key_V));
    EXPECT_EQ(VirtualKeys::functionKey(1), 112);
    EXPECT_EQ(VirtualKeys::functionKey(12), VirtualKeys::fromQtKey(Qt::Key_F12));
    EXPECT_EQ(VirtualKeys::KeyEscape, VirtualKeys::fromQtKey(Qt::Key_Escape));
    EXPECT_EQ(VirtualKeys::shiftState(Qt::ControlModifier), VirtualKeys::CtrlBit);
}

TEST(VirtualKeys, ModifiersAndButtonsAddUpTheirBits)
{
    EXPECT_EQ(VirtualKeys::shiftState(Qt::NoModifier), 0);
    // Shift is 1, Ctrl 2 and Alt 4, so Shift with Alt gives 5. The keypad modifier below adds no
    // bit.
    EXPECT_EQ(VirtualKeys::shiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(VirtualKeys::shiftState(Qt::ControlModifier | Qt::KeypadModifier), 2);
    // Left is 1, right 2 and middle 4; the back button has no bit and leaves the sum unchanged.
    EXPECT_EQ(VirtualKeys::buttonState(Qt::LeftButton | Qt::MiddleButton), 5);
    EXPECT_EQ(VirtualKeys::buttonState(Qt::RightButton | Qt::BackButton), 2);
}

TEST(VirtualKeys, AHandlerSwallowsAKeyBySettingItsCodeToZero)
{
    const QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::ShiftModifier);
    QList<std::pair<int, int>> seen;
    EXPECT_FALSE(VirtualKeys::keySwallowed(f2, [&](int &code, int shift) {
        seen.append({code, shift});
    }));
    // The handler gets the code by reference, and the 0 it writes is the answer.
    EXPECT_TRUE(VirtualKeys::keySwallowed(f2, [&](int &code, int) { code = 0; }));
    // F2 is 113 and Shift 1. The second handler records nothing, hence the single entry.
    EXPECT_EQ(seen, (QList<std::pair<int, int>>{{113, 1}}));

    // A key without a code reaches no handler and is never swallowed.
    const QKeyEvent exclam(QEvent::KeyPress, Qt::Key_Exclam, Qt::NoModifier, QStringLiteral("!"));
    EXPECT_FALSE(VirtualKeys::keySwallowed(exclam, [&](int &code, int) {
        seen.append({code, -1});
        code = 0;
    }));
    EXPECT_EQ(seen.size(), 1);
}
