// Finds an element's node by its id (loading its path) and shows where a node stands.
#pragma once

#include "TreeAction.h"

#include <platform/treeview/TreeNode.h>

#include <QString>
#include <QStringList>

#include <functional>

namespace qx {

class TreeNavigator final : private RefreshingTreeAction
{
public:
    using RefreshingTreeAction::RefreshingTreeAction;

    // Expands the element's path, selects and opens it; true when its node was found. An
    // element that cannot be reached is reported (and repaired where it lost its parent), and
    // the root is opened instead. Leaves the busy mark at "x" for the caller to clear.
    bool Jump2TreeNode(const QString &sMemoID);
    // The node's path in the status pane "StatMsg" of the main window.
    // newLabel: the text the node is about to show instead of its present one.
    void ShowTreePathStatus(const platform::TreeNode &Node, const QString *newLabel = nullptr);

    // The path status text of a node (tagName: the name of a tag number, empty when none).
    static QString PathStatusText(const platform::TreeNode &Node,
                                  const std::function<QString(int)> &tagName,
                                  const QString *newLabel = nullptr);

private:
    // The chain from id upwards until a node of the tree, the root or the bin; empty target
    // key when the walk ended in a loop (which it repairs and reports).
    struct Walk
    {
        QStringList chain;
        QString targetKey;
        bool found = false;
        bool done = false;
    };
    Walk walkUp(const QString &sMemoID) const;
    void expandPath(const QStringList &chain) const;
    void reportUnreachable(const QString &sMemoID) const;
    void selectAndOpen(const QString &targetKey) const;
};

} // namespace qx
