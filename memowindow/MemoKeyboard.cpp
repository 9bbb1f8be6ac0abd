/*
 * Turns a key press into a decision without touching a window. DecideMemoKey looks at fixed keys
 * first, then at letters for an open list, then at Ctrl combinations, and the first match wins.
 * The caller converts Qt keys with WindowsKeyCode beforehand and finds the list entry with
 * TypeAheadIndex.
 */
#include "MemoKeyboard.h"

#include <memosession/MemoContent.h>

#include <platform/runtime/VirtualKeys.h>

namespace qx {

namespace {
namespace VirtualKeys = platform::VirtualKeys;

constexpr int KeyF = VirtualKeys::letterKey('F');
constexpr int KeyQ = VirtualKeys::letterKey('Q');
constexpr int KeyT = VirtualKeys::letterKey('T');

bool isTypeAheadKey(int keyCode)
{
    // The range also covers F1 to F14 (112 to 125), but F1, F9 and F12 have been decided before
    // this is asked.
    return (keyCode >= 64 && keyCode <= 125) || keyCode == 142 || keyCode == 153 || keyCode == 154;
}
} // namespace

MemoKeyDecision DecideMemoKey(int keyCode, int shift, const MemoKeyContext &c)
{
    switch (keyCode) {
    case VirtualKeys::KeyEscape:
        return {MemoKeyAction::EndMouseModes, false};
    case VirtualKeys::functionKey(12):
        return c.minimizeOnEsc ? MemoKeyDecision{MemoKeyAction::SystemTray, true}
                               : MemoKeyDecision{};
    case VirtualKeys::KeyF1:
        return {MemoKeyAction::Help, true};
    case VirtualKeys::functionKey(9):
        if (c.picture == MemoContent::TextMemo)
            return {MemoKeyAction::RepaintText, false};
        if (c.picture == MemoContent::CalcMemo)
            return {MemoKeyAction::RecalcGrid, false};
        return {};
    default:
        break;
    }
    // Tested before Ctrl, so Ctrl+T (84) in an open list picks an entry and does not reach the
    // search box.
    if (isTypeAheadKey(keyCode) && c.formatListOpen)
        return {MemoKeyAction::TypeAhead, false};
    if (shift != VirtualKeys::CtrlBit)
        return {};
    if (keyCode == KeyT)
        return {MemoKeyAction::ChooseQuickSearch, true};
    if (keyCode == KeyF)
        return {MemoKeyAction::ChooseMemoSearch, true};
    // Goes back to the box chosen last. A tag of 0, with none chosen yet, leads to the memo
    // search.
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
    // Return, for example, is not among these keys and gives 0.
    const bool own = (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
                     || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
                     || (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) || qtKey == Qt::Key_Escape;
    return own ? VirtualKeys::fromQtKey(qtKey) : 0;
}

} // namespace qx
