// The memo window's view of its tree by element id: finding, selecting and removing nodes and
// their folders on the memo tree control.
#pragma once

#include <memosession/MemoSession.h>

namespace qx::platform {
class TreeNode;
class TreeView;
} // namespace qx::platform

namespace qx {

class MemoWindowTree final
{
public:
    explicit MemoWindowTree(platform::TreeView *tree);

    static MemoNode fromTreeNode(const platform::TreeNode &node);

    // The tree's busy mark ("x" in its Tag): someone moves its selection from code.
    bool busy() const;
    bool contains(const QString &dataKey) const;
    // The element's folder as the tree shows it; invalid for a top-level node or one the tree
    // does not show.
    MemoNode parent(const QString &dataKey) const;
    // The element id of the top-level node of the element's branch; empty when not shown.
    QString topLevelDataKey(const QString &dataKey) const;
    MemoNode node(const QString &dataKey) const;
    MemoNode selected() const;
    // Selects from code: no click is raised.
    void select(const QString &dataKey) const;
    void remove(const QString &dataKey) const;
    void collapseAll() const;

private:
    platform::TreeNode find(const QString &dataKey) const;

    platform::TreeView *m_view;
};

} // namespace qx
