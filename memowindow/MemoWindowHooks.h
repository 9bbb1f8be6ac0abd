// Where the subsystems above the memo window plug their parts into it: each hook is set once
// at start by its owner; an unset hook leaves its part out (an empty pane, nothing opened).
#pragma once

#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
} // namespace qx::platform

namespace qx {

class frmMemo;
struct MemoNode;

namespace MemoWindowHooks {

// The details panel (fDetails) and the attachment panel (fAnhang) of a new window.
inline std::function<QWidget *(frmMemo &window)> CreateDetailsPanel;
inline std::function<QWidget *(frmMemo &window)> CreateAttachmentPanel;
// Opens a node into the editors (MyNodeClick).
inline std::function<void(frmMemo &window, const MemoNode &node, bool memoVisible)> MyNodeClick;
// Saves the current element (MemoSave); true when it is stored.
inline std::function<bool(frmMemo &window, bool erzwingeInsert)> MemoSave;
// The main window's command host Dock, a click on one of its tools (the command router) and
// the recomputation of its commands' states (true: the tree has the focus).
inline std::function<platform::CommandBars *()> MainCommandBars;
inline std::function<void(platform::CommandTool *tool)> MainCommandClick;
inline std::function<void(bool focusOnTree)> EnableDisableIcons;
// Runs the main window's command "ExitApp".
inline std::function<void()> ExitApp;

} // namespace MemoWindowHooks
} // namespace qx
