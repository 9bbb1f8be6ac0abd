// A shown tree with a root and three children, and the helpers that drive it like a user.
#pragma once

#include <platform/treeview/TreeView.h>

#include <QTest>
#include <QTreeWidgetItemIterator>

#include <support/QtGtest.h>

namespace qx::test {

class TreeViewFixture : public ::testing::Test
{
protected:
    TreeViewFixture()
    {
        using namespace Qt::Literals::StringLiterals;
        tree.resize(320, 400);
        // The mouse helpers need the row positions of a tree that is laid out.
        tree.show();
        root = tree.add(u"{ROOT}"_s, u"Home"_s, 1, 1, u"{ROOT}"_s);
        a = tree.add(root, platform::TreeRelation::Child, u"{A}"_s, u"Alpha"_s, 2);
        b = tree.add(root, platform::TreeRelation::Child, u"{B}"_s, u"Beta"_s, 10, 11);
        c = tree.add(root, platform::TreeRelation::Child, u"{C}"_s, u"Gamma"_s, 10, 11);
        // Rows below a collapsed root have no visible rectangle, so centreOf could not find a
        // point on them.
        root.setExpanded(true);
        tree.setSelectedNode(root);
    }

    // Matches the node's index, counted from 1, with the place in the iterator's walk from top to
    // bottom: here root is 1 and c is 4.
    QTreeWidgetItem *itemOf(const platform::TreeNode &node)
    {
        int position = 1;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it, ++position) {
            if (position == node.index())
                return *it;
        }
        return nullptr;
    }
    // The node has to be in this tree and visible. The point is in viewport pixels, not twips.
    QPoint centreOf(const platform::TreeNode &node)
    {
        return tree.visualItemRect(itemOf(node)).center();
    }
    // Leaves the button down, for tests that want to see what the press does without a release.
    void press(const platform::TreeNode &node, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(tree.viewport(), button, {}, centreOf(node));
    }
    void click(const platform::TreeNode &node, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(tree.viewport(), button, {}, centreOf(node));
    }
    QStringList childTexts(const platform::TreeNode &parent)
    {
        QStringList texts;
        // Ends at the empty node that follows the last child, which counts as false.
        for (platform::TreeNode n = parent.firstChild(); n; n = n.next())
            texts << n.text();
        return texts;
    }

    platform::TreeView tree;
    platform::TreeNode root, a, b, c;
};

} // namespace qx::test
