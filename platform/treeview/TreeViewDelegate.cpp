#include "TreeViewDelegate.h"

#include "TreeNodeItem.h"
#include "TreeView.h"

#include <QLineEdit>

namespace qx::platform {

TreeViewDelegate::TreeViewDelegate(TreeView &tree)
    : QStyledItemDelegate(&tree)
    , m_tree(tree)
{}

// The editor exists only when BeforeLabelEdit let the edit start; a null editor ends it.
QWidget *TreeViewDelegate::createEditor(QWidget *parent,
                                        const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    return m_tree.openLabelEditor(parent);
}

// Enter, focus loss and endLabelEdit() come here; Esc closes the editor without passing here.
void TreeViewDelegate::setModelData(QWidget *editor,
                                    QAbstractItemModel *,
                                    const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    TreeNodeItem *item = m_tree.nodeItem(index);
    if (lineEdit && item)
        m_tree.commitLabel(*item, lineEdit->text());
}

void TreeViewDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const TreeNodeItem *item = m_tree.nodeItem(index);
    if (!item)
        return;
    // The decoration of a node with a tag picture is both pictures side by side.
    if (item->tagPicture > 0 && !option->icon.isNull())
        option->decorationSize = m_tree.tagDecorationSize();
    if (m_tree.isDropHighlight(*item))
        option->state |= QStyle::State_Selected;
}

} // namespace qx::platform
