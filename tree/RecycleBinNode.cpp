/*
 * Reads the bin's caption, weight and picture once, then writes them to the tree node and to the
 * session's copy.
 */
#include "RecycleBinNode.h"

#include "MemoTreeNodes.h"

#include <memosession/MemoSession.h>
#include <memosession/MemoSessionSetup.h>
#include <platform/treeview/TreeView.h>

namespace qx::RecycleBinNode {

void ShowState(MemoSession &session, platform::TreeView &tree)
{
    const MemoSessionSetup::BinState state = MemoSessionSetup::RecycleBinState(session);
    if (const platform::TreeNode bin = tree.node(MemoTreeNodes::BinKey)) {
        bin.setText(state.text);
        bin.setBold(state.bold);
        bin.setPicture(state.picture);
        bin.setSelectedPicture(state.picture);
    }
    // The session's copy is updated even when the tree has no bin node.
    session.BinNode.Text = state.text;
    session.BinNode.Picture = state.picture;
}

} // namespace qx::RecycleBinNode
