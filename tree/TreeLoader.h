// Reads the memo tree level by level: the fixed top level, a folder's children on expanding,
// dropping them on collapsing, and whole branches.
#pragma once

#include <platform/treeview/TreeNode.h>

namespace qx::platform {
class TreeView;
}

namespace qx {

struct MemoSession;
struct MemoTreeHooks;

class TreeLoader final
{
public:
    TreeLoader(MemoSession &session, platform::TreeView &tree, const MemoTreeHooks &hooks);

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

    MemoSession &m_session;
    platform::TreeView &m_tree;
    const MemoTreeHooks &m_hooks;
};

} // namespace qx
