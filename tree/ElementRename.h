// Renaming an element by editing its node's label: start, the end of the edit, and the guard
// before the selection moves.
#pragma once

#include "TreeAction.h"

#include <platform/treeview/TreeNode.h>

#include <QString>

namespace qx {

class TreeNavigator;

class ElementRename final : private HistoryTreeAction
{
public:
    ElementRename(MemoSession &session,
                  platform::TreeView &tree,
                  const MemoTreeHooks &hooks,
                  clsNodeHistorie &history,
                  TreeNavigator &navigator);

    // Data key of the node whose label is being edited; kept until the next edit starts.
    QString LabelEditKey;

    // Starts the label edit of the selected node.
    void StartRename();
    void treMemo_AfterLabelEdit(bool &Cancel, QString &NewString);
    void treMemo_BeforeSelectionChange(const platform::TreeNode &Node, bool &Cancel);

    // A typed title as it is stored: without the characters list texts cannot hold, trimmed,
    // at most 254 characters.
    static QString CleanTitle(const QString &typed);

private:
    void showRenamedCurrent(const QString &newText);

    TreeNavigator &m_navigator;
};

} // namespace qx
