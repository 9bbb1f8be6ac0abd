// Deleting the tree's selected element: into the user's recycle bin or for good, after the
// user's confirmation, and emptying the bin.
#pragma once

#include "TreeAction.h"

#include <QString>

namespace qx::platform {
class TreeNode;
}

namespace qx {

class ElementDeletion final : private HistoryTreeAction
{
public:
    using HistoryTreeAction::HistoryTreeAction;

    // Deletes the selected element, or empties the bin when the bin node is selected.
    // IfDeleteShiftKey: a modifier was held, the element is deleted for good. Needs the delete
    // right on the element; the root is never deleted.
    void ItemDelete(bool IfDeleteShiftKey);
    // Empties the user's recycle bin whatever node is selected.
    void EmptyRecycleBin();

    // The question for an element ("Text Memo" and the like by its type code).
    static QString Question(bool isFolder, int picture, bool toBin);
    // Shows the count of the user's elements in the bin on its node; errors are reported as
    // "Bin-Function".
    void SetTrashState();

private:
    enum class Target { Element, Bin };
    bool confirm(const platform::TreeNode &node, bool isFolder, bool toBin) const;
    bool confirmEmptyBin() const;
    void run(const platform::TreeNode &node, Target target, bool isFolder, bool toBin);
    void afterElementGone(const platform::TreeNode &node);
    void hourglass(bool on) const;
};

} // namespace qx
