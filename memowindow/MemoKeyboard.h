// The memo window's own keys, looked at before the focused control gets them: Esc ends the
// mouse modes, F12 goes to the tray, F1 opens the help, F9 refreshes or recalculates, letters
// in an open list of the format bar pick an entry, Ctrl+T, Ctrl+F and Ctrl+Q reach the search
// boxes. The decision is a pure function; frmMemo applies it.
#pragma once

#include <core/Hook.h>

#include <QStringList>

#include <functional>

namespace qx {

struct MemoKeyContext
{
    int picture = 0;             // picture number of the current node (10 text, 15 calculation)
    bool minimizeOnEsc = false;  // Global.MinimizeOnEsc is 1
    bool formatListOpen = false; // a drop-down list of the format bar is open and focused
    int searchBoxTag = 0;        // the key code of the last Ctrl+T or Ctrl+F (tag of "cboSuch")
};

enum class MemoKeyAction {
    None,
    EndMouseModes,
    SystemTray,
    Help,
    RepaintText,
    RecalcGrid,
    TypeAhead,
    ChooseQuickSearch, // Ctrl+T: the main window's quick search box, then as Ctrl+Q
    ChooseMemoSearch,  // Ctrl+F: the memo window's search box, then as Ctrl+Q
    FocusQuickSearch,
    FocusMemoSearch,
};

struct MemoKeyDecision
{
    MemoKeyAction action = MemoKeyAction::None;
    bool swallow = false; // KeyCode becomes 0

    friend bool operator==(const MemoKeyDecision &, const MemoKeyDecision &) = default;
};

// keyCode: Windows virtual key code (27 Esc, 112 F1, 65 A, ...); shift: 1 Shift, 2 Ctrl, 4 Alt.
MemoKeyDecision DecideMemoKey(int keyCode, int shift, const MemoKeyContext &context);

// The index in items of the first entry that begins with letter, ignoring case; -1 for none.
int TypeAheadIndex(const QStringList &items, QChar letter);

// The Windows key code of a Qt key (letters, digits, F keys, Esc); 0 for others.
int WindowsKeyCode(int qtKey);

// What the memo window's keys reach above it; set by the main window.
namespace MemoKeyboardHooks {
inline Hook<void(bool bVerstecken)> SystemTray{"MemoKeyboardHooks::SystemTray"};
inline Hook<void()> ShowMainHelp{"MemoKeyboardHooks::ShowMainHelp"};
// Focus into the main window's quick search box with its text selected.
inline Hook<void()> FocusQuickSearch{"MemoKeyboardHooks::FocusQuickSearch"};
} // namespace MemoKeyboardHooks

} // namespace qx
