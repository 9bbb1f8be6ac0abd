// Draws a TreeView node with its tag picture and runs the label edit through the tree's events.
#pragma once

#include <QStyledItemDelegate>

namespace qx::platform {

class TreeView;

class TreeViewDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY(TreeViewDelegate)

public:
    explicit TreeViewDelegate(TreeView &tree);

    QWidget *createEditor(QWidget *parent,
                          const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor,
                      QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    TreeView &m_tree;
};

} // namespace qx::platform
