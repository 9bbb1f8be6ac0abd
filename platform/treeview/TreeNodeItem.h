// The QTreeWidgetItem behind a TreeNode: holds the node's keys and pictures and shows them.
#pragma once

#include <QString>
#include <QTreeWidgetItem>

namespace qx::platform {

class TreeView;

// Only TreeView creates these. Deleting one (or its parent, or clearing the tree) unregisters
// it and its subtree from the tree's key and handle indexes.
class TreeNodeItem final : public QTreeWidgetItem
{
public:
    TreeNodeItem(TreeView &tree, quint64 id);
    ~TreeNodeItem() override;

    QVariant data(int column, int role) const override;

    // Shows a changed picture, colour or font; the plain fields below are set directly.
    void changed() { emitDataChanged(); }
    // Applies the expand-button mode to the current expanded state and child count.
    void updateIndicator();
    // The picture the node shows now: expanded, selected or plain.
    int currentPicture() const;

    TreeView &tree;
    const quint64 id;
    QString key;
    QString dataKey;
    int picture = 0;
    int selectedPicture = 0;
    int expandedPicture = 0;
    int tagPicture = 0;
    int backColor = -1;
    int foreColor = -1;
    bool bold = false;
    bool underline = false;
    int expandButtonMode = 0;
    bool childrenRequested = false; // load on demand: the tree asked for this node's children
    // The top-level node above this one (itself at the top): nodes never change their parent,
    // so it is known when the node is added and the root of a deep node costs no walk.
    const TreeNodeItem *topLevel = this;
};

} // namespace qx::platform
