// Where the subsystems above the memo window plug their parts into it: each hook is set once
// at start by its owner; an unset hook leaves its part out (an empty pane, nothing opened).
#pragma once

#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QTreeWidget;
class QWidget;
QT_END_NAMESPACE

namespace qx {

class frmMemo;
struct MemoNode;

namespace MemoWindowHooks {

// The memo tree control of a new window (default: a plain tree widget).
inline std::function<QTreeWidget *(frmMemo &window, QWidget *parent)> CreateTree;
// The details panel (fDetails) and the attachment panel (fAnhang) of a new window.
inline std::function<QWidget *(frmMemo &window)> CreateDetailsPanel;
inline std::function<QWidget *(frmMemo &window)> CreateAttachmentPanel;
// Loads a tree node's children.
inline std::function<void(frmMemo &window, const MemoNode &node)> LoadChildNodes;
// Selects and opens a remembered element; true when it was found and selected.
inline std::function<bool(frmMemo &window, const QString &memoId)> Jump2TreeNode;
// Stands in for the window's own opening of an element when set (tests of parts that only need
// to see that an element is opened again).
inline std::function<void(frmMemo &window, const MemoNode &node, bool memoVisible)> MyNodeClick;
// Runs the main window's command "ExitApp".
inline std::function<void()> ExitApp;

} // namespace MemoWindowHooks
} // namespace qx
