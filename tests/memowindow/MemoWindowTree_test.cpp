// The memo window's view of its tree by element id, on the memo tree control.
#include <database/MemoSchema.h>
#include <memowindow/MemoWindowTree.h>
#include <platform/treeview/TreeNode.h>
#include <platform/treeview/TreeView.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Checks MemoWindowTree, which answers questions about a tree view by element id: a node's data,
// its parent, the top of its branch, selection and removal. One small tree is built on a real
// TreeView and checked through the wrapper, which works directly on that view. The bin is the
// special case, because its node key differs from its data key.
const QString Folder = u"{ABCDEF00-0000-4000-8000-000000000001}"_s;
const QString Memo = u"{ABCDEF00-0000-4000-8000-000000000002}"_s;
const QString Binned = u"{ABCDEF00-0000-4000-8000-000000000003}"_s;

// Root > Folder > Memo, and the recycle bin (key "X") > Binned.
void fillView(platform::TreeView &view)
{
    using platform::TreeRelation::Child;
    const platform::TreeNode root = view.add(MemoSchema::RootID,
                                             u"Memos"_s,
                                             1,
                                             1,
                                             MemoSchema::RootID);
    const platform::TreeNode folder = view.add(root, Child, Folder, u"Ordner"_s, 2, 3, Folder);
    view.add(folder, Child, Memo, u"Grüße"_s, 10, 11, Memo).setTagPicture(8);
    // Elsewhere key and data key are the same id; here the key is "X" and the data key is TrashID,
    // so a mix-up of the two shows.
    const platform::TreeNode bin = view.add(u"X"_s, u"Recycle Bin"_s, 5, 5, MemoSchema::TrashID);
    view.add(bin, Child, Binned, u"Weg"_s, 10, 11, Binned);
}

void checkTree(platform::TreeView &view)
{
    const MemoWindowTree tree(&view);
    const MemoNode memo = tree.node(Memo);
    EXPECT_EQ(memo.DataKey, Memo);
    EXPECT_EQ(memo.Text, u"Grüße"_s);
    EXPECT_EQ(memo.Picture, 10);
    EXPECT_EQ(memo.TagPicture, 8);
    EXPECT_EQ(tree.parent(Memo).DataKey, Folder);
    EXPECT_EQ(tree.parent(Memo).Picture, 2);
    // A top node has no parent and yields an invalid node.
    EXPECT_FALSE(tree.parent(MemoSchema::RootID).isValid());
    // The climb goes from Memo over Folder to the root.
    EXPECT_EQ(tree.topLevelDataKey(Memo), MemoSchema::RootID);
    EXPECT_EQ(tree.topLevelDataKey(Binned), MemoSchema::TrashID);
    EXPECT_EQ(tree.parent(Binned).Key, u"X"_s);
    // An unknown id gives an empty key.
    EXPECT_TRUE(tree.topLevelDataKey(u"{00000000-0000-0000-0000-00000000FFFF}"_s).isEmpty());

    tree.select(Memo);
    EXPECT_EQ(tree.selected().DataKey, Memo);
    // Removes the whole branch, including the selected Memo.
    tree.remove(Folder);
    EXPECT_FALSE(tree.contains(Memo));
    EXPECT_FALSE(tree.contains(Folder));
    EXPECT_TRUE(tree.contains(MemoSchema::RootID));
}

TEST(MemoWindowTreeAccess, FindsParentsBranchesAndRemovesSubtreesOnTheTreeControl)
{
    platform::TreeView view;
    fillView(view);
    checkTree(view);
    EXPECT_FALSE(MemoWindowTree(&view).busy());
    // The busy state lives in the view's Tag, so a newly made wrapper sees it.
    view.Tag = u"X"_s;
    EXPECT_TRUE(MemoWindowTree(&view).busy());
}

} // namespace
