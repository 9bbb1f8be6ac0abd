// Draws a TreeView node with its tag picture and its title over the tree's MaxLines, and runs
// the label edit through the tree's events.
#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

namespace qx::platform {

class TreeNodeItem;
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
    // A title wrapped over the tree's MaxLines, kept while title, font and width stay.
    struct WrappedTitle
    {
        QString title;
        QFont font;
        int width = 0;
        int maxLines = 0;
        QString shown;
    };

    QString wrappedTitle(const TreeNodeItem &item, const QStyleOptionViewItem &option) const;
    // The width the title's text gets in the node's row.
    int titleWidth(const TreeNodeItem &item, const QStyleOptionViewItem &option) const;

    TreeView &m_tree;
    mutable QHash<quint64, WrappedTitle> m_wrapped; // by node id
};

} // namespace qx::platform
