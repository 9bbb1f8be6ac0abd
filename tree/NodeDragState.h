// The one node drag of the program: shared by the trees of all memo windows, so that a node
// dragged in one window can be dropped on the tree of another.
#pragma once

#include <platform/treeview/TreeView.h>

#include <QPointer>

namespace qx {

class MemoTree;

namespace Global {

// MouseDownX while no drag is pending.
inline constexpr double NoDragPending = -222;

// The memo window (its tree) in which the drag was armed.
inline QPointer<MemoTree> DragSourceMemoWindow;
// The node a drag may move: the selected node at the last mouse-down that armed a drag.
inline platform::TreeNode DraggedNode;
// From the start of a drag until the next drop.
inline bool NodeDragActive = false;
// The drag picture while a drop is possible: 2 folder, 3 text memo, 4 calculation memo,
// 5 any other node; 1 shows a refused drop.
inline quint8 DragIconIndex = 0;
// Where the arming mouse-down was, twips in the source tree.
inline double MouseDownX = NoDragPending;
inline double MouseDownY = 0;

// Back to no drag at all; tests call it.
inline void ResetNodeDrag()
{
    DragSourceMemoWindow = nullptr;
    DraggedNode = {};
    NodeDragActive = false;
    DragIconIndex = 0;
    MouseDownX = NoDragPending;
    MouseDownY = 0;
}

} // namespace Global
} // namespace qx
