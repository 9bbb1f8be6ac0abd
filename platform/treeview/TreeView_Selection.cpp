// The tree control's selection: moves from code, the BeforeSelectionChange gate for the user's
// moves, NodeClick after an input event, and the drop highlight.
#include "TreeView.h"

#include "TreeNodeItem.h"

#include <QScopedValueRollback>

namespace qx::platform {

TreeNode TreeView::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? TreeNode() : handle(nodeItem(selected.first()));
}

void TreeView::setSelectedNode(const TreeNode &node)
{
    selectFromCode(itemOf(node));
}

void TreeView::selectFromCode(QTreeWidgetItem *item)
{
    const QScopedValueRollback fromCode(m_selectingFromCode, true);
    if (item)
        setCurrentItem(item);
    else
        clearSelection();
}

// Asked before the current or selected node moves. Only a move the user makes is asked about,
// once per step; the answer of BeforeSelectionChange decides.
bool TreeView::selectionGate(const QModelIndex &target)
{
    if (m_selectingFromCode)
        return true;
    TreeNodeItem *item = nodeItem(target);
    if (!item || item->isSelected())
        return true;
    const quint64 id = item->id;
    if (m_askedTarget == id)
        return m_askedAllowed;
    m_askedTarget = id;
    m_askedAllowed = true;
    bool cancel = false;
    {
        const QScopedValueRollback fromCode(m_userInput, false);
        Q_EMIT BeforeSelectionChange(handle(item), cancel);
    }
    // The handler may have selected from code (which ends a step) or removed the node.
    m_askedTarget = id;
    m_askedAllowed = !cancel && m_items.contains(id);
    if (m_askedAllowed)
        m_userChosen = id;
    else
        m_vetoed = true;
    return m_askedAllowed;
}

// The view asks for the command right before it moves the selection, also for the moves the
// user makes with keys; the function is const only because the view never expected a veto.
QItemSelectionModel::SelectionFlags TreeView::selectionCommand(const QModelIndex &index,
                                                               const QEvent *event) const
{
    if (!const_cast<TreeView *>(this)->selectionGate(index))
        return QItemSelectionModel::NoUpdate;
    return QTreeWidget::selectionCommand(index, event);
}

void TreeView::beginUserInput()
{
    m_askedTarget = 0;
    m_userChosen = 0;
    m_vetoed = false;
}

// A node the user selected in this input event gets its NodeClick now, after the view is done.
// After a veto the view may still have moved its current (focus) row: it goes back.
void TreeView::endUserInput()
{
    const quint64 chosen = std::exchange(m_userChosen, 0);
    m_askedTarget = 0;
    if (std::exchange(m_vetoed, false)) {
        const QList<QTreeWidgetItem *> selected = selectedItems();
        if (!selected.isEmpty() && currentItem() != selected.first())
            selectionModel()->setCurrentIndex(indexFromItem(selected.first()),
                                              QItemSelectionModel::NoUpdate);
    }
    TreeNodeItem *item = m_items.value(chosen);
    if (item && item->isSelected())
        Q_EMIT NodeClick(handle(item));
}

TreeNode TreeView::dropHighlight() const
{
    return handle(m_items.value(m_dropHighlight));
}

void TreeView::setDropHighlight(const TreeNode &node)
{
    TreeNodeItem *before = m_items.value(m_dropHighlight);
    TreeNodeItem *after = itemOf(node);
    m_dropHighlight = after ? after->id : 0;
    if (before != after) {
        if (before)
            before->changed();
        if (after)
            after->changed();
    }
}

bool TreeView::isDropHighlight(const TreeNodeItem &item) const
{
    return item.id == m_dropHighlight;
}

void TreeView::setRedraw(bool on)
{
    setUpdatesEnabled(on);
}

} // namespace qx::platform
