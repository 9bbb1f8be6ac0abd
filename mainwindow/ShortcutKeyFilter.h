// The shortcut-key filter: before a command runs because its shortcut was pressed, it decides
// from the focused control, the current element and the user's rights whether the command runs
// or the keystroke is left to the focused control. It drops shortcuts that follow each other
// within 250 ms, puts a tab into text-memo tables and follows the Insert key's toggle.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace qx::platform {
class CommandTool;
}

namespace qx {

struct MemoWindowAccess;

// What the decision reads. Without a memo window only hasMemoWindow counts.
struct ShortcutFacts
{
    bool hasMemoWindow = false;
    QString activeControl; // the memo window's active control ("treMemo", "txtFunc", ...)
    bool treeLabelEdited = false;
    bool flatEditFocused = false; // an edit box of a form or panel has the focus
    int elementType = 0;
    bool gridCellEdited = false;
    bool clipboardHasText = false;
    bool rEdit = false;
    bool rExp = false;
    bool caretInTable = false;
    bool folderListVisible = false;
};

enum class ShortcutAction {
    None,
    FollowInsertToggle,   // the text editor's insert/overwrite mode follows the Insert key
    FocusEditor,          // the current element's editor takes the focus
    InsertTab,            // one tab character replaces the text editor's selection
    SelectFolderListRows, // every data row of the folder list is selected
};

struct ShortcutDecision
{
    bool cancel = false;
    ShortcutAction action = ShortcutAction::None;

    bool operator==(const ShortcutDecision &) const = default;
};

// The decision for the command key of a pressed shortcut (the debounce aside).
ShortcutDecision DecideShortcut(const QString &key, const ShortcutFacts &facts);

class ShortcutKeyFilter final
{
public:
    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;
    static constexpr qint64 DebounceMs = 250;

    explicit ShortcutKeyFilter(const MemoWindowAccess &memoWindows, Clock clock = {});

    // The shortcut event of the command host: Cancel keeps the command from running, and the
    // keystroke then goes on to the focused control.
    void Dock_ShortcutKey(platform::CommandTool *Command, bool &Cancel);

    // The facts of this moment: focus, current memo window, clipboard.
    ShortcutFacts currentFacts() const;

private:
    void perform(ShortcutAction action);

    const MemoWindowAccess &m_memoWindows;
    Clock m_clock;
    qint64 m_lastAccepted = 0;
    // The Insert key's toggle, which this system does not report: flipped on each press.
    bool m_insertToggled = false;
};

} // namespace qx
