// The recycle-bin node of a memo tree: its caption, weight and picture follow the number of
// the user's elements in the bin.
#pragma once

namespace qx::platform {
class TreeView;
}

namespace qx {

struct MemoSession;

namespace RecycleBinNode {

// Counts the user's elements in the bin and shows the count on the bin node and in the
// session's BinNode. Raises DatabaseError when the count cannot be read.
void ShowState(MemoSession &session, platform::TreeView &tree);

} // namespace RecycleBinNode
} // namespace qx
