#include "TreeNode.h"

#include "TreeNodeItem.h"
#include "TreeView.h"

#include <platform/runtime/Assert.h>

namespace qx::platform {

namespace {

// The sibling offset places away, or null past either end.
QTreeWidgetItem *sibling(const TreeView &tree, QTreeWidgetItem *item, int offset)
{
    QTreeWidgetItem *parent = item->parent();
    const int row = (parent ? parent->indexOfChild(item) : tree.indexOfTopLevelItem(item)) + offset;
    return parent ? parent->child(row) : tree.topLevelItem(row);
}

} // namespace

bool TreeNode::isValid() const
{
    return item() != nullptr;
}

TreeView *TreeNode::tree() const
{
    return isValid() ? m_tree.data() : nullptr;
}

TreeNodeItem *TreeNode::item() const
{
    return m_tree ? m_tree->itemOf(*this) : nullptr;
}

TreeNode TreeNode::handle(const TreeNodeItem *node) const
{
    return m_tree ? m_tree->handle(node) : TreeNode();
}

// Getters of a removed node answer empty values, as the callers' "pass over" handling expects.
#define QX_NODE_GET(expr, fallback) \
    const TreeNodeItem *node = item(); \
    return node ? (expr) : (fallback)

// Setters of a removed node are a caller's mistake: warn and leave everything as it is.
#define QX_NODE_SET \
    TreeNodeItem *node = item(); \
    QX_ASSERT(node, return)

QString TreeNode::text() const { QX_NODE_GET(node->text(0), QString()); }
void TreeNode::setText(const QString &text) const
{
    QX_NODE_SET;
    node->setText(0, text);
}

QString TreeNode::key() const { QX_NODE_GET(node->key, QString()); }
void TreeNode::setKey(const QString &key) const
{
    QX_NODE_SET;
    m_tree->setNodeKey(*node, key);
}

QString TreeNode::dataKey() const { QX_NODE_GET(node->dataKey, QString()); }
void TreeNode::setDataKey(const QString &dataKey) const
{
    QX_NODE_SET;
    node->dataKey = dataKey;
}

// Each shown field: set it, then redraw the row.
#define QX_NODE_DISPLAY_SETTER(Setter, field, Type) \
    void TreeNode::Setter(Type value) const \
    { \
        QX_NODE_SET; \
        if (node->field == value) \
            return; \
        node->field = value; \
        node->changed(); \
    }

int TreeNode::picture() const { QX_NODE_GET(node->picture, 0); }
QX_NODE_DISPLAY_SETTER(setPicture, picture, int)
int TreeNode::selectedPicture() const { QX_NODE_GET(node->selectedPicture, 0); }
QX_NODE_DISPLAY_SETTER(setSelectedPicture, selectedPicture, int)
int TreeNode::expandedPicture() const { QX_NODE_GET(node->expandedPicture, 0); }
QX_NODE_DISPLAY_SETTER(setExpandedPicture, expandedPicture, int)
int TreeNode::tagPicture() const { QX_NODE_GET(node->tagPicture, 0); }
QX_NODE_DISPLAY_SETTER(setTagPicture, tagPicture, int)
int TreeNode::backColor() const { QX_NODE_GET(node->backColor, -1); }
QX_NODE_DISPLAY_SETTER(setBackColor, backColor, int)
int TreeNode::foreColor() const { QX_NODE_GET(node->foreColor, -1); }
QX_NODE_DISPLAY_SETTER(setForeColor, foreColor, int)
bool TreeNode::bold() const { QX_NODE_GET(node->bold, false); }
QX_NODE_DISPLAY_SETTER(setBold, bold, bool)
bool TreeNode::underline() const { QX_NODE_GET(node->underline, false); }
QX_NODE_DISPLAY_SETTER(setUnderline, underline, bool)

#undef QX_NODE_DISPLAY_SETTER

int TreeNode::expandButtonMode() const { QX_NODE_GET(node->expandButtonMode, 0); }
void TreeNode::setExpandButtonMode(int mode) const
{
    QX_NODE_SET;
    node->expandButtonMode = mode;
    node->updateIndicator();
}

bool TreeNode::expanded() const { QX_NODE_GET(node->isExpanded(), false); }
void TreeNode::setExpanded(bool expanded) const
{
    QX_NODE_SET;
    node->setExpanded(expanded);
}

bool TreeNode::selected() const { QX_NODE_GET(m_tree->isSelected(*node), false); }
void TreeNode::setSelected(bool selected) const
{
    QX_NODE_SET;
    if (selected)
        m_tree->setSelectedNode(*this);
    else if (m_tree->isSelected(*node))
        m_tree->setSelectedNode({});
}

TreeNode TreeNode::parent() const
{
    QX_NODE_GET(handle(m_tree->nodeItem(node->parent())), TreeNode());
}

TreeNode TreeNode::firstChild() const
{
    QX_NODE_GET(handle(m_tree->nodeItem(node->child(0))), TreeNode());
}

TreeNode TreeNode::next() const
{
    TreeNodeItem *node = item();
    return node ? handle(m_tree->nodeItem(sibling(*m_tree, node, 1))) : TreeNode();
}

TreeNode TreeNode::previous() const
{
    TreeNodeItem *node = item();
    return node ? handle(m_tree->nodeItem(sibling(*m_tree, node, -1))) : TreeNode();
}

TreeNode TreeNode::lastSibling() const
{
    TreeNodeItem *node = item();
    if (!node)
        return {};
    QTreeWidgetItem *parent = node->parent();
    QTreeWidgetItem *last = parent ? parent->child(parent->childCount() - 1)
                                   : m_tree->topLevelItem(m_tree->topLevelItemCount() - 1);
    return handle(m_tree->nodeItem(last));
}

int TreeNode::children() const { QX_NODE_GET(node->childCount(), 0); }

TreeNode TreeNode::root() const
{
    const TreeNodeItem *node = item();
    if (!node)
        return {};
    const QTreeWidgetItem *top = node;
    while (top->parent())
        top = top->parent();
    return handle(m_tree->nodeItem(top));
}

int TreeNode::level() const
{
    const TreeNodeItem *node = item();
    int level = 0;
    for (const QTreeWidgetItem *at = node; at; at = at->parent())
        ++level;
    return level;
}

int TreeNode::index() const
{
    const TreeNodeItem *node = item();
    return node ? m_tree->positionOf(*node) : 0;
}

QString TreeNode::fullPath() const
{
    const TreeNodeItem *node = item();
    QStringList texts;
    for (const QTreeWidgetItem *at = node; at; at = at->parent())
        texts.prepend(at->text(0));
    return texts.join(u'\\');
}

void TreeNode::ensureVisible() const
{
    QX_NODE_SET;
    m_tree->scrollToItem(node);
}

#undef QX_NODE_GET
#undef QX_NODE_SET

} // namespace qx::platform
