// Reads the memo tree level by level: the fixed top level, a folder's children on expanding,
// dropping them on collapsing, and whole branches.
#pragma once

#include "TreeAction.h"

#include <platform/treeview/TreeNode.h>

namespace qx {

class TreeLoader final : private TreeAction
{
public:
    using TreeAction::TreeAction;

    // The tree root with its first level, selected and expanded. The session's prepared
    // commands must be ready.
    void LoadRoot();
    // The recycle-bin node, the second top-level node (after the root's first level).
    void AddBinNode();
    // Adds the children of node as its last children, in position order.
    void LoadChildNodes(const platform::TreeNode &node);
    // Expands node and every folder below it that the user may read.
    void ExpandBranch(const platform::TreeNode &node);
    // Expands the branch of the selected node.
    void AllNodesExpands();

    // Handlers of the tree's events.
    void treMemo_Expand(const platform::TreeNode &node);
    void treMemo_Collapse(const platform::TreeNode &node);

private:
    bool mayRead(const QString &folderId) const;
    void redrawUnlessBusy();
};

} // namespace qx
