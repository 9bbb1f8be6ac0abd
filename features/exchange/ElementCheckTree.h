// The check-mark tree of the folder content window and the export wizard: a first node for the
// chosen folder or memo, and below each node the elements FolderElements offers, loaded when
// the node first opens, each with a check mark of the tree's TreeChecks.
#pragma once

#include "FolderElements.h"

#include <platform/treeview/TreeChecks.h>
#include <platform/treeview/TreeView.h>

namespace qx::ElementCheckTree {

// Folders show picture 2 (3 while open); a memo shows its type picture (10 and up), plus one
// while selected.
inline constexpr int FolderPicture = 2;
inline constexpr int OpenFolderPicture = 3;
inline constexpr int MemoPictures = 10;

// The first node, unticked and opened: the tree's Expand handler loads its children.
void AddFirstNode(platform::TreeView &tree,
                  const platform::TreeChecks &checks,
                  const QString &key,
                  const QString &text,
                  int picture,
                  const FolderElements::Source &source);

// The offered children of node, unticked; a folder keeps its expand button until it opens.
// A database error is told and leaves the node as far as it came.
void AddChildren(platform::TreeView &tree,
                 const platform::TreeChecks &checks,
                 const platform::TreeNode &node,
                 const FolderElements::Source &source);

// A node opened for the first time gets its children, ticked when the node is. The tree
// redraws afterwards only with redrawAfter.
void LoadOnFirstExpand(platform::TreeView &tree,
                       const platform::TreeChecks &checks,
                       const platform::TreeNode &node,
                       const FolderElements::Source &source,
                       bool redrawAfter);

// The captions from the first node down to node, joined by "¿": the path of an element in an
// assembled document (FolderAssembly::PrintItem), whose heading and contents level it gives.
QString CaptionPath(const platform::TreeNode &node);

} // namespace qx::ElementCheckTree
