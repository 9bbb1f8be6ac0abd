/*
 * Answers questions about tree nodes by element id, searching the control afresh on each such call
 * and keeping no node of its own. An id that is not found yields an empty node, which the other
 * methods pass on or test.
 */
#include "MemoWindowTree.h"

#include <tree/MemoTreeNodes.h>

#include <platform/treeview/TreeNode.h>
#include <platform/treeview/TreeView.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

MemoWindowTree::MemoWindowTree(platform::TreeView *tree)
    : m_view(tree)
{}

MemoNode MemoWindowTree::fromTreeNode(const platform::TreeNode &n)
{
    return MemoTreeNodes::toMemoNode(n);
}

platform::TreeNode MemoWindowTree::find(const QString &dataKey) const
{
    // A linear search that ignores case and returns the first match, so its cost grows with the
    // tree.
    for (const platform::TreeNode &n : m_view->allNodes()) {
        if (n.dataKey().compare(dataKey, Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}

bool MemoWindowTree::busy() const
{
    // The whole Tag must be the mark, in either case; "x1" would not count.
    return m_view->Tag.compare(u"x"_s, Qt::CaseInsensitive) == 0;
}

bool MemoWindowTree::contains(const QString &dataKey) const
{
    return bool(find(dataKey));
}

MemoNode MemoWindowTree::node(const QString &dataKey) const
{
    return fromTreeNode(find(dataKey));
}

MemoNode MemoWindowTree::parent(const QString &dataKey) const
{
    return fromTreeNode(find(dataKey).parent());
}

QString MemoWindowTree::topLevelDataKey(const QString &dataKey) const
{
    return find(dataKey).root().dataKey();
}

MemoNode MemoWindowTree::selected() const
{
    return fromTreeNode(m_view->selectedNode());
}

void MemoWindowTree::select(const QString &dataKey) const
{
    // An id the tree does not show leaves the selection as it is.
    if (const platform::TreeNode n = find(dataKey))
        m_view->setSelectedNode(n);
}

void MemoWindowTree::remove(const QString &dataKey) const
{
    if (const platform::TreeNode n = find(dataKey))
        m_view->remove(n);
}

void MemoWindowTree::collapseAll() const
{
    m_view->collapseAll();
}

} // namespace qx
