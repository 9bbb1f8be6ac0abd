// The memo window's view of its tree by element id: finding, selecting and removing nodes and
// their folders, on the memo tree control or on a plain tree widget.
#pragma once

#include "MemoSession.h"

QT_BEGIN_NAMESPACE
class QTreeWidget;
class QTreeWidgetItem;
QT_END_NAMESPACE

namespace qx::platform {
class TreeNode;
class TreeView;
} // namespace qx::platform

namespace qx {

// A plain tree widget keeps the element id in Qt::UserRole of column 0 and, for elements, the
// picture and the second picture in the two roles after it.
// keep-in-sync: tree-data-key-role (frmMemo.cpp)
inline constexpr int TreeDataKeyRole = Qt::UserRole;

class MemoWindowTree final
{
public:
    explicit MemoWindowTree(QTreeWidget *tree);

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
    QTreeWidgetItem *item(const QString &dataKey) const;
    MemoNode nodeOf(const QTreeWidgetItem *item) const;

    QTreeWidget *m_widget;
    platform::TreeView *m_view; // null for a plain tree widget
};

} // namespace qx
