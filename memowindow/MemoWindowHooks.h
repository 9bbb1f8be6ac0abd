// Where the subsystems above the memo window plug their parts into it: each hook is set once
// at start by its owner; an unset hook leaves its part out (an empty pane, nothing opened).
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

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
// Stands in for the window's own opening of an element when set (tests of parts that only need
// to see that an element is opened again).
inline std::function<void(frmMemo &window, const MemoNode &node, bool memoVisible)> MyNodeClick;
// The main window's command host Dock, a click on one of its tools (the command router) and
// the recomputation of its commands' states (true: the tree has the focus).
inline std::function<platform::CommandBars *()> MainCommandBars;
inline std::function<void(platform::CommandTool *tool)> MainCommandClick;
inline std::function<void(bool focusOnTree)> EnableDisableIcons;
// The memo windows of the main window's documents with their document captions, in the
// documents' order (the move/copy dialog offers them as destinations).
inline std::function<QList<std::pair<frmMemo *, QString>>()> DocumentMemoWindows;
// Runs the main window's command "ExitApp".
inline std::function<void()> ExitApp;
// Makes the window's code editor a drop target of the main window (false: no longer).
inline std::function<void(frmMemo &window, QWidget *editor, bool bRegister)> RegUnregDragDrop;

} // namespace MemoWindowHooks
} // namespace qx
