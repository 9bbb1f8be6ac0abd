// A node of a TreeView as callers hold it: a small handle that stays safe after its node is gone.
#pragma once

#include <QPointer>
#include <QString>

namespace qx::platform {

class TreeView;
class TreeNodeItem;

// Where add() puts a node relative to another one; the numbers are the callers' relation codes.
namespace TreeRelation {
enum Code : int { First = 0, Last = 1, Next = 2, Previous = 3, Child = 4 };
}

// Expand-button modes of a node.
namespace TreeExpandButton {
enum Mode : int {
    Auto = 0,     // a button while child nodes are loaded
    OnDemand = 1, // a button although no child nodes are loaded yet
    Kept = 2,     // as OnDemand: a left folder keeps its button until it is known to be empty
    None = 3,     // no button, and the user cannot open the node (code still can)
};
}

// A handle, like a pointer: a const handle still changes its node. Two handles compare equal
// exactly when they name the same node object; a node that was removed (or a default-constructed
// handle) is invalid: its getters return empty values and its setters do nothing. UI thread only.
class TreeNode final
{
public:
    TreeNode() = default;

    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    bool operator==(const TreeNode &other) const
    {
        return m_id == other.m_id && m_tree == other.m_tree;
    }

    TreeView *tree() const;

    QString text() const;
    void setText(const QString &text) const;
    // Unique among the nodes of the tree, compared without regard to case. The key "DELETED"
    // frees the node's key so that another node can take it; a key that another node holds
    // raises ComError 35602.
    QString key() const;
    void setKey(const QString &key) const;
    QString dataKey() const;
    void setDataKey(const QString &dataKey) const;

    // Picture numbers of the tree's picture source; 0 = none.
    int picture() const;
    void setPicture(int picture) const;
    int selectedPicture() const;
    void setSelectedPicture(int picture) const;
    int expandedPicture() const;
    void setExpandedPicture(int picture) const;
    // The second picture, shown between the picture and the text.
    int tagPicture() const;
    void setTagPicture(int picture) const;

    // Colours in the 0x00BBGGRR form; -1 = the tree's default.
    int backColor() const;
    void setBackColor(int color) const;
    int foreColor() const;
    void setForeColor(int color) const;
    bool bold() const;
    void setBold(bool bold) const;
    bool underline() const;
    void setUnderline(bool underline) const;

    int expandButtonMode() const;
    void setExpandButtonMode(int mode) const;
    bool expanded() const;
    // Expanding raises the tree's Expand event before this returns, so that the children the
    // handler adds are there when the caller goes on.
    void setExpanded(bool expanded) const;
    bool selected() const;
    // Selecting from code raises no NodeClick and no BeforeSelectionChange.
    void setSelected(bool selected) const;

    TreeNode parent() const;
    TreeNode firstChild() const;
    TreeNode next() const;
    TreeNode previous() const;
    TreeNode lastSibling() const;
    int children() const;
    // The top-level node of this node's branch (the node itself at the top level).
    TreeNode root() const;
    // 1 at the top level.
    int level() const;
    // Position in the walk of all nodes, the first node of the tree being 1.
    int index() const;
    // The texts from the top-level node down to this one, joined by "\".
    QString fullPath() const;
    // Expands the ancestors and scrolls the node into view.
    void ensureVisible() const;

private:
    friend class TreeView;
    TreeNode(TreeView *tree, quint64 id)
        : m_tree(tree)
        , m_id(id)
    {}
    TreeNodeItem *item() const;
    TreeNodeItem *changeableItem() const;
    TreeNode handle(const TreeNodeItem *item) const;
    template<typename T>
    T field(T TreeNodeItem::*member, T fallback) const;
    template<typename T>
    void setShownField(T TreeNodeItem::*member, T value) const;

    QPointer<TreeView> m_tree;
    quint64 m_id = 0;
};

} // namespace qx::platform
