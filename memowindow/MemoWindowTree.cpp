#include "MemoWindowTree.h"

#include <tree/MemoTreeNodes.h>

#include <database/MemoSchema.h>
#include <platform/treeview/TreeNode.h>
#include <platform/treeview/TreeView.h>

#include <QSignalBlocker>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int RootPicture = 1;
constexpr int BinPicture = 5;

platform::TreeNode viewNode(const platform::TreeView &view, const QString &dataKey)
{
    for (const platform::TreeNode &n : view.allNodes()) {
        if (n.dataKey().compare(dataKey, Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}

} // namespace

MemoWindowTree::MemoWindowTree(QTreeWidget *tree)
    : m_widget(tree)
    , m_view(qobject_cast<platform::TreeView *>(tree))
{}

MemoNode MemoWindowTree::fromTreeNode(const platform::TreeNode &n)
{
    return MemoTreeNodes::toMemoNode(n);
}

QTreeWidgetItem *MemoWindowTree::item(const QString &dataKey) const
{
    for (QTreeWidgetItemIterator it(m_widget); *it; ++it) {
        if ((*it)->data(0, TreeDataKeyRole).toString().compare(dataKey, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

MemoNode MemoWindowTree::nodeOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return {};
    const QString dataKey = item->data(0, TreeDataKeyRole).toString();
    if (dataKey == MemoSchema::TrashID)
        return {u"X"_s, dataKey, item->text(0), BinPicture};
    if (dataKey == MemoSchema::RootID)
        return {dataKey, dataKey, item->text(0), RootPicture};
    return {dataKey,
            dataKey,
            item->text(0),
            item->data(0, TreeDataKeyRole + 1).toInt(),
            item->data(0, TreeDataKeyRole + 2).toInt()};
}

bool MemoWindowTree::busy() const
{
    const QString mark = m_view ? m_view->Tag : m_widget->property("Tag").toString();
    return mark.compare(u"x"_s, Qt::CaseInsensitive) == 0;
}

bool MemoWindowTree::contains(const QString &dataKey) const
{
    return m_view ? bool(viewNode(*m_view, dataKey)) : item(dataKey) != nullptr;
}

MemoNode MemoWindowTree::node(const QString &dataKey) const
{
    return m_view ? fromTreeNode(viewNode(*m_view, dataKey)) : nodeOf(item(dataKey));
}

MemoNode MemoWindowTree::parent(const QString &dataKey) const
{
    if (m_view)
        return fromTreeNode(viewNode(*m_view, dataKey).parent());
    const QTreeWidgetItem *i = item(dataKey);
    return i ? nodeOf(i->parent()) : MemoNode{};
}

QString MemoWindowTree::topLevelDataKey(const QString &dataKey) const
{
    if (m_view)
        return viewNode(*m_view, dataKey).root().dataKey();
    const QTreeWidgetItem *i = item(dataKey);
    while (i && i->parent())
        i = i->parent();
    return i ? i->data(0, TreeDataKeyRole).toString() : QString();
}

MemoNode MemoWindowTree::selected() const
{
    return m_view ? fromTreeNode(m_view->selectedNode()) : nodeOf(m_widget->currentItem());
}

void MemoWindowTree::select(const QString &dataKey) const
{
    if (m_view) {
        if (const platform::TreeNode n = viewNode(*m_view, dataKey))
            m_view->setSelectedNode(n);
        return;
    }
    if (QTreeWidgetItem *i = item(dataKey)) {
        const QSignalBlocker quiet(m_widget);
        m_widget->setCurrentItem(i);
    }
}

void MemoWindowTree::remove(const QString &dataKey) const
{
    if (m_view) {
        if (const platform::TreeNode n = viewNode(*m_view, dataKey))
            m_view->remove(n);
        return;
    }
    delete item(dataKey);
}

void MemoWindowTree::collapseAll() const
{
    m_widget->collapseAll();
}

} // namespace qx
