// Facts of memo tree nodes: picture numbers, folders, the recycle bin, the session's copy.
#pragma once

#include <platform/treeview/TreeNode.h>

#include <QString>

namespace qx::platform {
class CommandTool;
}

namespace qx {

struct MemoNode;
struct MemoTreeHooks;

namespace MemoTreeNodes {

// Picture numbers of the tree's picture list; a memo's picture is its type code.
enum Picture : int {
    RootPicture = 1,
    FolderPicture = 2,
    OpenFolderPicture = 3,
    EmptyBinPicture = 5,
    PasswordMark = 8,
    TextMemo = 10,
    CalcMemo = 15,
    PdfMemo = 18,
    CodeMemo = 21,
    FirstTagPicture = 25,
};

// The key of the recycle-bin node (its data key is TrashID).
inline const QString BinKey = QStringLiteral("X");
inline constexpr int RootTextColor = 0x404000;

// Folders, the root and the recycle bin have pictures below 10.
inline bool isFolderLike(int picture)
{
    return picture < TextMemo;
}
bool isFolderLike(const platform::TreeNode &node);
// The node lies in the recycle bin (or is the bin node itself).
bool inRecycleBin(const platform::TreeNode &node);

// The child of parent whose data key is dataKey (without regard to case); invalid when none.
platform::TreeNode childWithDataKey(const platform::TreeNode &parent, const QString &dataKey);

// The session's copy of a node, and the tree's node for that copy (invalid when gone).
MemoNode toMemoNode(const platform::TreeNode &node);
platform::TreeNode treeNodeOf(const platform::TreeView &tree, const MemoNode &node);

// The main window's tool with that key ("StatMsg", "PosUp", ...); null without a main window.
platform::CommandTool *mainTool(const MemoTreeHooks &hooks, const QString &key);
// Shows text in the main window's status pane "StatMsg".
void showStatusMessage(const MemoTreeHooks &hooks, const QString &text);
// Why a move or copy cannot be done, titled "Execution is not possible.".
void showNotPossible(const QString &prompt);

} // namespace MemoTreeNodes
} // namespace qx
