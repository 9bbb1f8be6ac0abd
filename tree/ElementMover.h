// Moving elements among their siblings and into other folders, sorting a folder's children
// and the position after a folder's last child.
#pragma once

#include "TreeAction.h"

#include <QString>

namespace qx::platform {
class TreeNode;
}

namespace qx {

class ElementMover final : private RefreshingTreeAction
{
public:
    using RefreshingTreeAction::RefreshingTreeAction;

    // Writes one move in one transaction: room among the new siblings next to ZielDataKey
    // (none when it is the new parent), the element's new parent and position and, when the
    // recycle bin is involved, the deletion mark of its whole subtree. ZielPos: in, the position
    // without room made; out, the position written. Positions that would leave the 16-bit
    // range renumber the folder 1, 2, 3 first. Failures are reported as "DragDrop to DB";
    // false then, and nothing was written.
    bool SchreibeDragDropZuDB(const QString &QuellDataKey,
                              const QString &ZielDataKey,
                              const QString &NeuParentDataKey,
                              qint16 &ZielPos,
                              bool Aufwaerts,
                              bool QuellIsTrash,
                              bool ZielIsTrash,
                              bool DragIsFolder);
    // Richtung: 0 first, 1 last, 2 one down, 3 one up among the siblings of the current
    // element. A direction without a sibling is reported as "Move Element".
    void MoveNode(int Richtung, bool bRedraw);
    // Renumbers the children of the selected folder 1, 2, 3 by the sort key ("SortUp", ...).
    void SortNodes(const QString &sSortArt);
    // The largest position below the folder plus one; 0 for an empty folder or on failure.
    qint16 NextNodePos(const QString &sDataKey);

    // The raising core of SchreibeDragDropZuDB, for callers inside their own transaction.
    void WriteMove(const QString &QuellDataKey,
                   const QString &ZielDataKey,
                   const QString &NeuParentDataKey,
                   qint16 &ZielPos,
                   bool Aufwaerts,
                   bool QuellIsTrash,
                   bool ZielIsTrash);

    // Enables "PosUp" and "PosTop" when the node has a previous sibling, "PosDown" and
    // "PosBottom" when it has a next one.
    void ShowPositionTools(const platform::TreeNode &node) const;

private:
    int makeRoom(const QString &parent, const QString &target, bool aufwaerts);
};

} // namespace qx
