/*
 * Answers questions about tree nodes and translates between live nodes and the session's MemoNode
 * copies, which find their node again by key. Missing things give empty results instead of errors:
 * an invalid node yields an empty copy, and a missing main window a null tool.
 */
#include "MemoTreeNodes.h"

#include "MemoTreeHooks.h"

#include <core/GlobalMessages.h>
#include <database/DatabaseMessages.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/treeview/TreeView.h>

namespace qx::MemoTreeNodes {

bool isFolderLike(const platform::TreeNode &node)
{
    return isFolderLike(node.picture());
}

bool inRecycleBin(const platform::TreeNode &node)
{
    // The topmost ancestor decides, so an element nested several folders deep in the bin counts
    // too.
    return node.isValid() && node.root().key().compare(BinKey, Qt::CaseInsensitive) == 0;
}

platform::TreeNode childWithDataKey(const platform::TreeNode &parent, const QString &dataKey)
{
    // Looks at direct children already in the tree only; a folder whose children are not loaded
    // yet gives no match.
    for (platform::TreeNode c = parent.firstChild(); c; c = c.next()) {
        if (c.dataKey().compare(dataKey, Qt::CaseInsensitive) == 0)
            return c;
    }
    return {};
}

MemoNode toMemoNode(const platform::TreeNode &node)
{
    if (!node)
        return {};
    return MemoNode{node.key(), node.dataKey(), node.text(), node.picture(), node.tagPicture()};
}

platform::TreeNode treeNodeOf(const platform::TreeView &tree, const MemoNode &node)
{
    return node.isValid() ? tree.node(node.Key) : platform::TreeNode{};
}

platform::CommandTool *mainTool(const MemoTreeHooks &hooks, const QString &key)
{
    platform::CommandBars *bars = hooks.MainCommandBars ? hooks.MainCommandBars() : nullptr;
    return bars ? bars->tool(key) : nullptr;
}

void showStatusMessage(const MemoTreeHooks &hooks, const QString &text)
{
    // Without a main window or pane the text is dropped silently.
    if (platform::CommandTool *pane = mainTool(hooks, QStringLiteral("StatMsg")))
        pane->setText(text);
}

void showNotPossible(const QString &prompt)
{
    Global::ShowMsg(prompt, DatabaseMessages::vbExclamation, QStringLiteral("Execution is not possible."));
}

} // namespace qx::MemoTreeNodes
