// What the memo tree calls in its memo window and the main window: set by the memo window.
#pragma once

#include <core/Hook.h>
#include <platform/treeview/TreeNode.h>

#include <QString>

#include <functional>

namespace qx::platform {
class CommandBars;
class CommandTool;
} // namespace qx::platform

namespace qx {

class LabelEditTimer;

// Every hook may stay unset: the tree then behaves as if the call did nothing (questions are
// answered "go on", existence checks "still there"). The names are those of the memo window
// and main window routines they stand for.
struct MemoTreeHooks
{
    // Memo window (frmMemo).
    std::function<void(const platform::TreeNode &node, bool memoVisible)> MyNodeClick;
    std::function<bool(const platform::TreeNode &node)> MemoChange;       // false: user cancelled
    std::function<bool(const platform::TreeNode &node)> IsNodeStillExist; // false: gone, repaired
    std::function<void(bool erzwingeInsert)> MemoSave;
    std::function<void()> ShowTreeTab;
    std::function<void(const QString &text)> SetStatusMemoText;
    std::function<void()> UpdateToolbar;
    std::function<void(bool enabled)> SaveButtonStatus;
    // The Save command is enabled: the open memo has unsaved changes.
    std::function<bool()> HasUnsavedChanges;
    std::function<void()> KennungenEdit;
    // Gives the first memo tab showing the element the new caption.
    std::function<void(const QString &elementId, const QString &caption)> RenameMemoTab;
    // Elements went into the recycle bin or were deleted for good: the memo window lets go of
    // what still shows them (their memo tabs).
    std::function<void()> ElementsDeleted;
    // True while the open element shows the no-access notice.
    std::function<bool()> NoAccess;
    // The text editor's undo recording (off while a text memo is reloaded).
    std::function<void(bool on)> SetUndoRecording;
    // Calculation grid: the active cell (column, row) and its size (columns, rows).
    std::function<std::pair<int, int>()> GridActiveCell;
    std::function<std::pair<int, int>()> GridSize;
    // Makes the cell current through the grid's own navigation (its selection handling runs).
    std::function<void(int column, int row)> GridActivateCell;

    // Operations of the tree that live elsewhere.
    std::function<void(bool doMove)> MoveCopyDialog;
    std::function<void()> MemoPassSet;
    std::function<void()> ShowRights;
    // The tag's name ("Bez" + number of the tags bag); empty when it has none.
    std::function<QString(int tag)> TagName;
    // Sets the main window's commands from the rights on the current element (force: even
    // when they did not change).
    std::function<void(bool Erzwingen)> SetRechte;

    // Main window (frmMDI).
    std::function<platform::CommandBars *()> MainCommandBars;
    std::function<void(platform::CommandTool *tool)> Dock_CommandClick;
    std::function<void(bool focusOnTree)> EnableDisableIcons;
    std::function<void(bool on)> Hourglass;
    // The timer that removes the drag insertion line.
    std::function<LabelEditTimer *()> tmrLabelEdit;
};

// Which hooks are set, for the wiring check.
inline QList<HookState> HookStates(const MemoTreeHooks &hooks)
{
    return Hooks::MemberStates("MemoTreeHooks",
                               hooks,
                               Hooks::member("MyNodeClick", &MemoTreeHooks::MyNodeClick),
                               Hooks::member("MemoChange", &MemoTreeHooks::MemoChange),
                               Hooks::member("IsNodeStillExist", &MemoTreeHooks::IsNodeStillExist),
                               Hooks::member("MemoSave", &MemoTreeHooks::MemoSave),
                               Hooks::member("ShowTreeTab", &MemoTreeHooks::ShowTreeTab),
                               Hooks::member("SetStatusMemoText", &MemoTreeHooks::SetStatusMemoText),
                               Hooks::member("UpdateToolbar", &MemoTreeHooks::UpdateToolbar),
                               Hooks::member("SaveButtonStatus", &MemoTreeHooks::SaveButtonStatus),
                               Hooks::member("HasUnsavedChanges", &MemoTreeHooks::HasUnsavedChanges),
                               Hooks::member("KennungenEdit", &MemoTreeHooks::KennungenEdit),
                               Hooks::member("RenameMemoTab", &MemoTreeHooks::RenameMemoTab),
                               Hooks::member("ElementsDeleted", &MemoTreeHooks::ElementsDeleted),
                               Hooks::member("NoAccess", &MemoTreeHooks::NoAccess),
                               Hooks::member("SetUndoRecording", &MemoTreeHooks::SetUndoRecording),
                               Hooks::member("GridActiveCell", &MemoTreeHooks::GridActiveCell),
                               Hooks::member("GridSize", &MemoTreeHooks::GridSize),
                               Hooks::member("GridActivateCell", &MemoTreeHooks::GridActivateCell),
                               Hooks::member("MoveCopyDialog", &MemoTreeHooks::MoveCopyDialog),
                               Hooks::member("MemoPassSet", &MemoTreeHooks::MemoPassSet),
                               Hooks::member("ShowRights", &MemoTreeHooks::ShowRights),
                               Hooks::member("TagName", &MemoTreeHooks::TagName),
                               Hooks::member("SetRechte", &MemoTreeHooks::SetRechte),
                               Hooks::member("MainCommandBars", &MemoTreeHooks::MainCommandBars),
                               Hooks::member("Dock_CommandClick", &MemoTreeHooks::Dock_CommandClick),
                               Hooks::member("EnableDisableIcons",
                                             &MemoTreeHooks::EnableDisableIcons),
                               Hooks::member("Hourglass", &MemoTreeHooks::Hourglass),
                               Hooks::member("tmrLabelEdit", &MemoTreeHooks::tmrLabelEdit));
}

} // namespace qx
