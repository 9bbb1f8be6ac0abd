// Tri-state check marks: a ticked node ticks what is loaded below it, and ancestors show
// whether all, some or none of their children are ticked.
#include "TreeViewFixture.h"

#include <platform/treeview/TreeChecks.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TreeChecks;
using platform::TreeNode;
using platform::TreeRelation::Child;

namespace {

constexpr int Off = 20;
constexpr int Partly = 21;
constexpr int On = 22;

class TreeChecksTest : public test::TreeViewFixture
{
protected:
    TreeChecksTest()
    {
        a1 = tree.add(a, Child, u"{A1}"_s, u"Alpha one"_s, 10);
        a2 = tree.add(a, Child, u"{A2}"_s, u"Alpha two"_s, 10);
        // Gives every node a picture of the tri-state set, so each test starts from an unticked
        // tree.
        for (const TreeNode &node : tree.allNodes())
            node.setTagPicture(Off);
    }

    // Gives one state per node in the order of allNodes, so a comparison covers the whole tree and
    // also catches nodes that should have stayed as they were.
    QList<int> states() const
    {
        QList<int> shown;
        for (const TreeNode &node : tree.allNodes())
            shown << checks.state(node);
        return shown;
    }

    // The order of the pictures matters: unticked, partly ticked, ticked.
    TreeChecks checks{{Off, Partly, On}};
    TreeNode a1;
    TreeNode a2;
};

} // namespace

// Order of allNodes: root, a, a1, a2, b, c.
TEST_F(TreeChecksTest, TickingAFolderTicksItsChildrenAndMarksTheParentPartly)
{
    // Ticks a with a1 and a2; b and c stay unticked, so the root is only partly ticked.
    checks.toggle(a);
    EXPECT_EQ(states(), (QList<int>{Partly, On, On, On, Off, Off}));
    checks.toggle(a);
    EXPECT_EQ(states(), (QList<int>{Off, Off, Off, Off, Off, Off}));
}

TEST_F(TreeChecksTest, AncestorsFollowTheirChildren)
{
    const struct
    {
        const char *name;
        // Toggled one after the other. With {root, a2} the root first ticks all six nodes, then
        // unticking a2 turns a and the root to Partly.
        QList<TreeNode> toggled;
        QList<int> expected;
    } cases[] = {
            {"one child of a folder", {a1}, {Partly, Partly, On, Off, Off, Off}},
            {"the last unticked child completes the folder",
             {a1, a2},
             {Partly, On, On, On, Off, Off}},
            {"everything below the root ticks the root", {a, b, c}, {On, On, On, On, On, On}},
            {"unticking one child of a ticked root", {root, a2}, {Partly, Partly, On, Off, On, On}},
            {"a partly ticked node ticks fully", {a1, a}, {Partly, On, On, On, Off, Off}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one tree, so the marks of the row before must go first.
        checks.setStateDeep(root, Off);
        for (const TreeNode &node : c.toggled)
            checks.toggle(node);
        EXPECT_EQ(states(), c.expected);
    }
}

TEST_F(TreeChecksTest, ThePicturesDiffer)
{
    // Compared as images, since QPixmap has no equality operator.
    const QImage off = TreeChecks::Picture(Qt::Unchecked).pixmap(16).toImage();
    const QImage partly = TreeChecks::Picture(Qt::PartiallyChecked).pixmap(16).toImage();
    const QImage on = TreeChecks::Picture(Qt::Checked).pixmap(16).toImage();
    EXPECT_NE(off, on);
    EXPECT_NE(partly, on);
    EXPECT_NE(off, partly);
}
