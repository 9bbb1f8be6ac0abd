/*
 * Carries out calls on a node handle by looking its item up in the tree by id each time, so no
 * item pointer is kept between calls. Getters read the item or fall back to an empty value, while
 * setters go through changeableItem(). Navigation takes the neighbouring Qt item and wraps it in a
 * new handle; a null item passes through nodeItem() and handle() as an invalid handle, which is
 * what ends loops over siblings or ancestors.
 */
#include "TreeNode.h"

#include "TreeNodeItem.h"
#include "TreeView.h"

#include <platform/runtime/Assert.h>

namespace qx::platform {

namespace {

// The sibling offset places away, or null past either end. The row comes from the model, which
// remembers it, so walking a folder of thousands of nodes stays linear.
QTreeWidgetItem *sibling(const TreeView &tree, QTreeWidgetItem *item, int offset)
{
    QTreeWidgetItem *parent = item->parent();
    const int row = tree.indexFromItem(item).row() + offset;
    return parent ? parent->child(row) : tree.topLevelItem(row);
}

} // namespace

bool TreeNode::isValid() const
{
    return item() != nullptr;
}

// Null also when the tree lives on but this node was removed from it.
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
template<typename T>
T TreeNode::field(T TreeNodeItem::*member, T fallback) const
{
    const TreeNodeItem *node = item();
    return node ? node->*member : fallback;
}

// Setters of a removed node are a caller's mistake: warn and leave everything as it is.
TreeNodeItem *TreeNode::changeableItem() const
{
    TreeNodeItem *node = item();
    QX_ASSERT(node, return nullptr);
    return node;
}

// A field that the node shows: set it, then redraw the row.
template<typename T>
void TreeNode::setShownField(T TreeNodeItem::*member, T value) const
{
    TreeNodeItem *node = changeableItem();
    // An equal value costs no repaint, which helps callers that may write the same mark again, as
    // TreeChecks does for the ancestors on a toggle.
    if (!node || node->*member == value)
        return;
    node->*member = value;
    node->changed();
}

QString TreeNode::text() const
{
    const TreeNodeItem *node = item();
    return node ? node->text(0) : QString();
}

void TreeNode::setText(const QString &text) const
{
    if (TreeNodeItem *node = changeableItem())
        node->setText(0, text);
}

QString TreeNode::key() const
{
    return field(&TreeNodeItem::key, QString());
}

void TreeNode::setKey(const QString &key) const
{
    // The tree indexes its nodes by key, so the key must not be assigned here directly. The tree
    // looks for another holder before it drops the old key; when it throws, the node is still
    // found under that old key.
    if (TreeNodeItem *node = changeableItem())
        m_tree->setNodeKey(*node, key);
}

QString TreeNode::dataKey() const
{
    return field(&TreeNodeItem::dataKey, QString());
}

void TreeNode::setDataKey(const QString &dataKey) const
{
    if (TreeNodeItem *node = changeableItem())
        node->dataKey = dataKey;
}

int TreeNode::picture() const
{
    return field(&TreeNodeItem::picture, 0);
}

void TreeNode::setPicture(int picture) const
{
    setShownField(&TreeNodeItem::picture, picture);
}

int TreeNode::selectedPicture() const
{
    return field(&TreeNodeItem::selectedPicture, 0);
}

void TreeNode::setSelectedPicture(int picture) const
{
    setShownField(&TreeNodeItem::selectedPicture, picture);
}

int TreeNode::expandedPicture() const
{
    return field(&TreeNodeItem::expandedPicture, 0);
}

void TreeNode::setExpandedPicture(int picture) const
{
    setShownField(&TreeNodeItem::expandedPicture, picture);
}

int TreeNode::tagPicture() const
{
    return field(&TreeNodeItem::tagPicture, 0);
}

void TreeNode::setTagPicture(int picture) const
{
    setShownField(&TreeNodeItem::tagPicture, picture);
}

int TreeNode::backColor() const
{
    // The fallback is -1 because 0 is a real colour, black.
    return field(&TreeNodeItem::backColor, -1);
}

void TreeNode::setBackColor(int color) const
{
    setShownField(&TreeNodeItem::backColor, color);
}

int TreeNode::foreColor() const
{
    return field(&TreeNodeItem::foreColor, -1);
}

void TreeNode::setForeColor(int color) const
{
    setShownField(&TreeNodeItem::foreColor, color);
}

bool TreeNode::bold() const
{
    return field(&TreeNodeItem::bold, false);
}

void TreeNode::setBold(bool bold) const
{
    setShownField(&TreeNodeItem::bold, bold);
}

bool TreeNode::underline() const
{
    return field(&TreeNodeItem::underline, false);
}

void TreeNode::setUnderline(bool underline) const
{
    setShownField(&TreeNodeItem::underline, underline);
}

int TreeNode::expandButtonMode() const
{
    return field(&TreeNodeItem::expandButtonMode, 0);
}

void TreeNode::setExpandButtonMode(int mode) const
{
    if (TreeNodeItem *node = changeableItem()) {
        node->expandButtonMode = mode;
        // The mode takes effect through the item's indicator policy, which has to be worked out
        // again here.
        node->updateIndicator();
    }
}

bool TreeNode::expanded() const
{
    const TreeNodeItem *node = item();
    return node && node->isExpanded();
}

void TreeNode::setExpanded(bool expanded) const
{
    if (TreeNodeItem *node = changeableItem())
        node->setExpanded(expanded);
}

bool TreeNode::selected() const
{
    const TreeNodeItem *node = item();
    return node && node->isSelected();
}

void TreeNode::setSelected(bool selected) const
{
    TreeNodeItem *node = changeableItem();
    if (!node)
        return;
    // The selection is emptied only while this node holds it; otherwise deselecting this node
    // would take the selection from another one.
    if (selected)
        m_tree->setSelectedNode(*this);
    else if (node->isSelected())
        m_tree->setSelectedNode({});
}

TreeNode TreeNode::parent() const
{
    const TreeNodeItem *node = item();
    return node ? handle(m_tree->nodeItem(node->parent())) : TreeNode();
}

TreeNode TreeNode::firstChild() const
{
    const TreeNodeItem *node = item();
    return node ? handle(m_tree->nodeItem(node->child(0))) : TreeNode();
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
    // The node is its own sibling, so the count is at least 1 and the last row exists; the result
    // can be the node itself.
    QTreeWidgetItem *parent = node->parent();
    QTreeWidgetItem *last = parent ? parent->child(parent->childCount() - 1)
                                   : m_tree->topLevelItem(m_tree->topLevelItemCount() - 1);
    return handle(m_tree->nodeItem(last));
}

int TreeNode::children() const
{
    const TreeNodeItem *node = item();
    return node ? node->childCount() : 0;
}

TreeNode TreeNode::root() const
{
    const TreeNodeItem *node = item();
    if (!node)
        return {};
    return handle(node->topLevel);
}

int TreeNode::level() const
{
    // Counts the node and its ancestors: a grandchild of a top-level node gives 3, a removed node
    // 0.
    int level = 0;
    for (const QTreeWidgetItem *at = item(); at; at = at->parent())
        ++level;
    return level;
}

int TreeNode::index() const
{
    const TreeNodeItem *node = item();
    // The position is counted from the first node on each call, so asking for it in a loop over a
    // large tree is slow. For A with children B and C, followed by D, D is at 4.
    return node ? m_tree->positionOf(*node) : 0;
}

QString TreeNode::fullPath() const
{
    QStringList texts;
    // The walk runs upwards, so each text goes in front of those below it; a removed node gives an
    // empty path.
    for (const QTreeWidgetItem *at = item(); at; at = at->parent())
        texts.prepend(at->text(0));
    return texts.join(u'\\');
}

void TreeNode::ensureVisible() const
{
    if (TreeNodeItem *node = changeableItem())
        m_tree->scrollToItem(node);
}

} // namespace qx::platform
