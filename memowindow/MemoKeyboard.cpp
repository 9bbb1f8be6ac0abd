#include "MemoKeyboard.h"

namespace qx {

namespace {
constexpr int KeyEsc = 27;
constexpr int KeyF1 = 112;
constexpr int KeyF9 = 120;
constexpr int KeyF12 = 123;
constexpr int KeyF = 70;
constexpr int KeyQ = 81;
constexpr int KeyT = 84;
constexpr int CtrlAlone = 2;

bool isTypeAheadKey(int keyCode)
{
    return (keyCode >= 64 && keyCode <= 125) || keyCode == 142 || keyCode == 153 || keyCode == 154;
}
} // namespace

MemoKeyDecision DecideMemoKey(int keyCode, int shift, const MemoKeyContext &c)
{
    switch (keyCode) {
    case KeyEsc:
        return {MemoKeyAction::EndMouseModes, false};
    case KeyF12:
        return c.minimizeOnEsc ? MemoKeyDecision{MemoKeyAction::SystemTray, true}
                               : MemoKeyDecision{};
    case KeyF1:
        return {MemoKeyAction::Help, true};
    case KeyF9:
        if (c.picture == 10)
            return {MemoKeyAction::RepaintText, false};
        if (c.picture == 15)
            return {MemoKeyAction::RecalcGrid, false};
        return {};
    default:
        break;
    }
    if (isTypeAheadKey(keyCode) && c.formatListOpen)
        return {MemoKeyAction::TypeAhead, false};
    if (shift != CtrlAlone)
        return {};
    if (keyCode == KeyT)
        return {MemoKeyAction::ChooseQuickSearch, true};
    if (keyCode == KeyF)
        return {MemoKeyAction::ChooseMemoSearch, true};
    if (keyCode == KeyQ)
        return {c.searchBoxTag == KeyT ? MemoKeyAction::FocusQuickSearch
                                       : MemoKeyAction::FocusMemoSearch,
                true};
    return {};
}

int TypeAheadIndex(const QStringList &items, QChar letter)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).startsWith(letter, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

int WindowsKeyCode(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return KeyF1 + (qtKey - Qt::Key_F1);
    if (qtKey == Qt::Key_Escape)
        return KeyEsc;
    return 0;
}

int ShiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace qx
