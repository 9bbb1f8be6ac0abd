/*
 * Exercises a tree widget through node handles: placing, moving and removing nodes, expanding
 * them, drawing and hit tests, and filling levels on request. Most tests start from the fixture's
 * small tree, where root holds a, b and c, and compare what the handles say with what the Qt item
 * view lays out or paints. Signal handlers add or remove nodes while an expansion or collapse is
 * still running, so the order of event, change and return matters throughout. The last group
 * answers the tree's requests for children from a table of keys and logs them, which fixes how
 * often the tree asks and from which node on.
 */
#include "TreeViewFixture.h"

#include <platform/runtime/ComError.h>

#include <QPainter>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;
using qx::test::TreeViewFixture;

namespace {

// Picture n is a solid square whose colour encodes n, so a test can tell what a node shows.
QColor pictureColour(int number)
{
    // The products are reduced before the subtraction, so each part stays within 0 to 255. Picture
    // 10 gives (90, 205, 30) and picture 11 gives (99, 200, 33), which an exact pixel comparison
    // can tell apart.
    return QColor(number * 9 % 256, 255 - number * 5 % 256, number * 3 % 256);
}

// The pixmap has the 16 by 16 size the tests ask the icon for, and the even fill lets them sample
// it at any point.
QIcon solidPicture(int number)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(pictureColour(number));
    return QIcon(pixmap);
}

} // namespace

using TreeNodes = TreeViewFixture;

TEST_F(TreeNodes, AddPlacesTheNodeByRelationToItsRelative)
{
    const struct
    {
        int relation;
        QStringList rootChildren;
        QStringList betaChildren;
    } cases[] = {
            {TreeRelation::First, {u"New"_s, u"Alpha"_s, u"Beta"_s, u"Gamma"_s}, {}},
            {TreeRelation::Last, {u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"New"_s}, {}},
            {TreeRelation::Next, {u"Alpha"_s, u"Beta"_s, u"New"_s, u"Gamma"_s}, {}},
            {TreeRelation::Previous, {u"Alpha"_s, u"New"_s, u"Beta"_s, u"Gamma"_s}, {}},
            {TreeRelation::Child, {u"Alpha"_s, u"Beta"_s, u"Gamma"_s}, {u"New"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.relation);
        // Each case adds relative to b, the middle child, so the sibling positions all differ:
        // Next lands between Beta and Gamma, Last behind Gamma. Child leaves root's list alone and
        // fills Beta's instead.
        const TreeNode added = tree.add(b, c.relation, u"{NEW}"_s, u"New"_s, 10, 11, u"{NEW}"_s);
        EXPECT_EQ(childTexts(root), c.rootChildren);
        EXPECT_EQ(childTexts(b), c.betaChildren);
        EXPECT_EQ(added.dataKey(), u"{NEW}"_s);
        // Puts the tree back to its three children and frees {NEW}, which the next case uses
        // again.
        tree.remove(added);
    }
}

TEST_F(TreeNodes, WithoutRelativeANodeBecomesTheLastTopLevelNode)
{
    // This overload takes no relative, so the node lands beside root and not below it. Levels
    // start at 1, which is why a node without a parent has level 1.
    const TreeNode bin = tree.add(u"X"_s, u"Recycle Bin"_s, 5, 5, u"{TRASH}"_s);
    EXPECT_EQ(root.next(), bin);
    EXPECT_FALSE(bin.parent());
    EXPECT_EQ(bin.level(), 1);
    EXPECT_EQ(tree.firstNode(), root);
}

TEST_F(TreeNodes, KeysAreUniqueWithoutRegardToCase)
{
    EXPECT_EQ(tree.node(u"{a}"_s), a);
    try {
        tree.add(root, TreeRelation::Child, u"{a}"_s, u"Twin"_s);
        // Reached only if add returned without throwing. The error is caught by hand because its
        // number is checked too.
        FAIL() << "a taken key was accepted";
    } catch (const ComError &error) {
        EXPECT_EQ(error.Number, 35602);
    }
    // Still root, a, b and c: a refused add leaves no half-made node behind.
    EXPECT_EQ(tree.count(), 4);
    EXPECT_THROW(b.setKey(u"{A}"_s), ComError);
    // A refused rename must leave the old key on the node and in the lookup. {A} differs from the
    // taken key not even in case here, so this is the plain conflict.
    EXPECT_EQ(b.key(), u"{B}"_s);
    EXPECT_EQ(tree.node(u"{B}"_s), b);
}

TEST_F(TreeNodes, TheKeyDeletedFreesTheKeyForANewNode)
{
    // A node moves: its old node gives up the key, the new one takes it, the old one goes.
    a.setKey(u"DELETED"_s);
    EXPECT_FALSE(tree.node(u"{A}"_s));
    // The node carries this key, but a lookup does not find it. That is what allows several nodes
    // to hold it at the same time.
    EXPECT_FALSE(tree.node(u"DELETED"_s));
    const TreeNode moved = tree.add(c, TreeRelation::Child, u"{A}"_s, u"Alpha"_s, 2, 0, u"{A}"_s);
    b.setKey(u"DELETED"_s); // two nodes may hold it at once
    // The old node goes after the new one has taken {A}. Its removal must not take the lookup
    // entry with it, which now belongs to the moved node.
    tree.remove(a);
    EXPECT_EQ(tree.node(u"{A}"_s), moved);
    EXPECT_EQ(moved.parent(), c);
}

TEST_F(TreeNodes, RemovingANodeTakesItsSubtreeAndInvalidatesTheirHandles)
{
    const TreeNode child = tree.add(a, TreeRelation::Child, u"{A1}"_s, u"Inner"_s);
    const TreeNode grandChild = tree.add(child, TreeRelation::Child, u"{A2}"_s, u"Innermost"_s);
    tree.remove(a);
    // Two nodes were added to the fixture's four, and three go with a, so root, b and c are left.
    EXPECT_EQ(tree.count(), 3);
    // Handles outlive their nodes. Reading through one whose node is gone gives empty values: no
    // text, picture 0 and an empty parent.
    for (const TreeNode &gone : {a, child, grandChild}) {
        EXPECT_FALSE(gone.isValid());
        EXPECT_EQ(gone.text(), QString());
        EXPECT_EQ(gone.picture(), 0);
        EXPECT_FALSE(gone.parent());
    }
    EXPECT_FALSE(tree.node(u"{A2}"_s));
    // The keys are free again, and a new node at the same place is not the removed one.
    const TreeNode again = tree.add(root, TreeRelation::Child, u"{A}"_s, u"Alpha"_s);
    // Key, text and parent are the same as before, yet the handles differ, so equality goes by the
    // node itself and not by its key.
    EXPECT_NE(again, a);
    // Reading through a dead handle is tolerated, adding relative to it is not. An empty handle is
    // another matter: FolderSource below passes one to add at the top level.
    EXPECT_THROW(tree.add(a, TreeRelation::Child, u"{Z}"_s, u"Orphan"_s), ComError);
}

TEST_F(TreeNodes, RemovingTheSelectedNodeAsksNobody)
{
    tree.setSelectedNode(b);
    // child(1) of the first top-level item is b. Making it the current item as well means Qt has
    // to find another current item when b goes, and that change must not reach the handlers as a
    // user's selection.
    tree.setCurrentItem(tree.topLevelItem(0)->child(1));
    // The handlers are connected after the selection is made, so the list holds only what the
    // removal raises.
    QStringList asked;
    QObject::connect(&tree, &TreeView::BeforeSelectionChange, [&](const TreeNode &n, bool &) {
        asked << n.text();
    });
    QObject::connect(&tree, &TreeView::NodeClick, [&](const TreeNode &n) { asked << n.text(); });
    tree.remove(b);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u", "_s).toStdString();
}

TEST_F(TreeNodes, ClearingTheTreeDropsAllNodesAndKeys)
{
    tree.clear();
    EXPECT_EQ(tree.count(), 0);
    EXPECT_FALSE(root.isValid());
    EXPECT_FALSE(tree.node(u"{ROOT}"_s));
    // An entry left over from the cleared tree would make this key count as taken, and add would
    // throw.
    EXPECT_NO_THROW(tree.add(u"{ROOT}"_s, u"Home"_s));
}

TEST_F(TreeNodes, NavigationLevelIndexAndFullPath)
{
    // The ampersand has to come through fullPath unchanged.
    const TreeNode inner = tree.add(b, TreeRelation::Child, u"{B1}"_s, u"Notes & Ideas"_s);
    const TreeNode bin = tree.add(u"X"_s, u"Recycle Bin"_s, 5, 5);
    EXPECT_EQ(root.firstChild(), a);
    EXPECT_EQ(a.next(), b);
    EXPECT_EQ(b.previous(), a);
    EXPECT_FALSE(a.previous());
    // Stepping past either end of a row of siblings gives an empty handle, which tests as false.
    EXPECT_FALSE(c.next());
    EXPECT_EQ(a.lastSibling(), c);
    EXPECT_EQ(root.children(), 3);
    EXPECT_EQ(inner.parent(), b);
    EXPECT_EQ(inner.root(), root);
    EXPECT_EQ(bin.root(), bin);
    EXPECT_EQ(inner.level(), 3);
    // The path runs from the top-level node down to the node itself, with a backslash between the
    // texts.
    EXPECT_EQ(inner.fullPath(), u"Home\\Beta\\Notes & Ideas"_s);
    // Indexes count every node before its children, the root being 1.
    const struct
    {
        TreeNode node;
        // inner is a child of b, so it takes 4 and moves c from 4 to 5. A node's index therefore
        // changes when nodes are added above it.
        int index;
    } indexes[] = {{root, 1}, {a, 2}, {b, 3}, {inner, 4}, {c, 5}, {bin, 6}};
    for (const auto &row : indexes)
        EXPECT_EQ(row.node.index(), row.index) << row.node.text().toStdString();
    EXPECT_EQ(tree.allNodes().size(), 6);
    // The list has the same order but starts at 0, so the node with index 4 stands at position 3.
    EXPECT_EQ(tree.allNodes().at(3), inner);
}

using TreeExpansion = TreeViewFixture;

TEST_F(TreeExpansion, ExpandingFromCodeRaisesExpandBeforeItReturns)
{
    int events = 0;
    // The handler adds the children while setExpanded is still running. They must be there when
    // the call returns, because calling code goes on to use them.
    QObject::connect(&tree, &TreeView::Expand, [&](const TreeNode &node) {
        ++events;
        EXPECT_EQ(node, a);
        for (int i = 0; i < 3; ++i)
            tree.add(node, TreeRelation::Child, u"{A%1}"_s.arg(i), u"Child %1"_s.arg(i));
    });
    a.setExpanded(true);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(a.children(), 3);
    EXPECT_TRUE(a.expanded());
    a.setExpanded(true); // already expanded: no second event
    EXPECT_EQ(events, 1);
}

TEST(TreeExpansionHidden, ATreeNotYetShownRaisesExpandToo)
{
    // A tree of its own that is never shown, so neither the event nor the expanded state may
    // depend on the view having been laid out on screen.
    TreeView hidden;
    const TreeNode top = hidden.add(u"{R}"_s, u"Home"_s);
    int events = 0;
    QObject::connect(&hidden, &TreeView::Expand, [&](const TreeNode &node) {
        ++events;
        hidden.add(node, TreeRelation::Child, u"{C}"_s, u"Child"_s);
    });
    top.setExpanded(true);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(top.children(), 1);
    EXPECT_TRUE(top.expanded());
}

TEST_F(TreeExpansion, AnEmptyFolderWithoutButtonStillRaisesExpand)
{
    int events = 0;
    QObject::connect(&tree, &TreeView::Expand, [&](const TreeNode &) { ++events; });
    a.setExpanded(true);
    EXPECT_EQ(events, 1);
    // The state holds although there was nothing to unfold. The valid rectangle of the child added
    // next shows that the view treats a as open.
    EXPECT_TRUE(a.expanded());
    // The first element of an empty folder appears below the expanded folder.
    const TreeNode first = tree.add(a, TreeRelation::Child, u"{A1}"_s, u"First"_s);
    EXPECT_TRUE(tree.visualItemRect(itemOf(first)).isValid());
}

TEST_F(TreeExpansion, CollapseHandlerCanDropTheChildrenAndReexpandTheRoot)
{
    // The shape of a tree that reads each level when it opens and forgets it when it closes.
    int loads = 0;
    QObject::connect(&tree, &TreeView::Expand, [&](const TreeNode &node) {
        // Loads only into an empty node, so a node that still has its children is not filled
        // twice. The loaded nodes get an empty key.
        if (node.children() == 0) {
            ++loads;
            tree.add(node, TreeRelation::Child, {}, u"Loaded"_s);
        }
    });
    QObject::connect(&tree, &TreeView::Collapse, [&](const TreeNode &node) {
        // The first child is asked for again on each turn, since the one just removed leaves a
        // dead handle. The loop ends when firstChild gives an empty handle.
        while (node.firstChild())
            tree.remove(node.firstChild());
        // Without children the node would lose its button in the automatic mode. On demand it
        // keeps one and can be opened again.
        node.setExpandButtonMode(TreeExpandButton::OnDemand);
        // Index 1 is the root. Expanding it here raises Expand from inside the Collapse handler,
        // before the outer call has returned.
        if (node.index() == 1)
            node.setExpanded(true);
    });
    // This one call drops Alpha, Beta and Gamma, opens the root again and loads one child. The
    // root therefore ends up expanded although the call asked for the opposite.
    root.setExpanded(false);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(root.expanded());
    EXPECT_EQ(childTexts(root), QStringList{u"Loaded"_s});
}

TEST_F(TreeExpansion, ExpandButtonFollowsTheMode)
{
    // The view draws an expand button where the model reports children, so the model is asked and
    // no pixels are compared.
    const auto showsButton = [&](const TreeNode &node) {
        return tree.model()->hasChildren(tree.indexFromItem(itemOf(node)));
    };
    const struct
    {
        int mode;
        bool button;
    } cases[] = {{TreeExpandButton::Auto, false},
                 {TreeExpandButton::OnDemand, true},
                 {TreeExpandButton::Kept, true},
                 {TreeExpandButton::None, false}};
    // a has no children here, so a button can only come from the mode: OnDemand and Kept show one
    // on an empty node, Auto and None do not.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        a.setExpandButtonMode(c.mode);
        EXPECT_EQ(a.expandButtonMode(), c.mode);
        EXPECT_EQ(showsButton(a), c.button);
    }
    // An on-demand button goes once an expansion found no children, and comes back on collapse.
    a.setExpandButtonMode(TreeExpandButton::OnDemand);
    // No handler is connected, so the expansion finds nothing to add and the button has to go.
    a.setExpanded(true);
    EXPECT_FALSE(showsButton(a));
    a.setExpanded(false);
    EXPECT_TRUE(showsButton(a));
    // Loaded children show a button, except in the mode without one.
    tree.add(b, TreeRelation::Child, {}, u"Inner"_s);
    EXPECT_TRUE(showsButton(b));
    b.setExpandButtonMode(TreeExpandButton::None);
    EXPECT_FALSE(showsButton(b));
}

TEST_F(TreeExpansion, TheUserCannotOpenANodeWithoutExpandButton)
{
    // With a child below it, b could be opened in any mode that shows a button. When the gestures
    // fail, the mode is the reason.
    tree.add(b, TreeRelation::Child, {}, u"Inner"_s);
    b.setExpandButtonMode(TreeExpandButton::None);
    int events = 0;
    QObject::connect(&tree, &TreeView::Expand, [&](const TreeNode &) { ++events; });
    // Collapse is counted too, because a node opened and closed again by a gesture would look
    // untouched by its state alone.
    QObject::connect(&tree, &TreeView::Collapse, [&](const TreeNode &) { ++events; });
    const struct
    {
        const char *gesture;
        std::function<void()> act;
    } gestures[] = {
            {"double click",
             [&] {
                 QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, centreOf(b));
             }},
            {"Right key",
             [&] {
                 tree.setSelectedNode(b);
                 QTest::keyClick(&tree, Qt::Key_Right);
             }},
            {"plus key",
             [&] {
                 tree.setSelectedNode(b);
                 QTest::keyClick(&tree, Qt::Key_Plus);
             }},
    };
    for (const auto &g : gestures) {
        SCOPED_TRACE(g.gesture);
        // The key gestures act on the current item, so b is made current before each of them.
        tree.setCurrentItem(itemOf(b));
        g.act();
        EXPECT_FALSE(b.expanded());
        EXPECT_EQ(events, 0);
    }
    // The mode holds back the user's gestures only: setExpanded opens the node and raises its one
    // event.
    b.setExpanded(true);
    EXPECT_TRUE(b.expanded()) << "code still opens it";
    EXPECT_EQ(events, 1);
}

TEST_F(TreeExpansion, ClickOnTheExpandButtonRaisesExpandWithoutSelecting)
{
    a.setExpandButtonMode(TreeExpandButton::OnDemand);
    QList<TreeNode> expanded, clicked;
    QObject::connect(&tree, &TreeView::Expand, [&](const TreeNode &node) {
        expanded << node;
        tree.add(node, TreeRelation::Child, {}, u"Loaded"_s);
    });
    QObject::connect(&tree, &TreeView::NodeClick, [&](const TreeNode &node) { clicked << node; });
    const QRect row = tree.visualItemRect(itemOf(a));
    // The item's rectangle begins to the right of its button, and the button column is one
    // indentation wide. Half an indentation to the left of the row is therefore the middle of the
    // button.
    QTest::mouseClick(tree.viewport(),
                      Qt::LeftButton,
                      {},
                      QPoint(row.left() - tree.indentation() / 2, row.center().y()));
    EXPECT_EQ(expanded, QList<TreeNode>{a});
    EXPECT_TRUE(a.expanded());
    EXPECT_EQ(a.children(), 1);
    EXPECT_TRUE(clicked.isEmpty());
    // root was selected before the click and has to stay so.
    EXPECT_EQ(tree.selectedNode(), root);
}

using TreeDisplay = TreeViewFixture;

TEST_F(TreeDisplay, ShowsThePictureOfTheNodesState)
{
    // Records each number the tree asks for, so the last check can tell a remembered picture from
    // one fetched again.
    QList<int> asked;
    tree.setPictureSource([&](int number) {
        asked << number;
        return solidPicture(number);
    });
    a.setExpandedPicture(3);
    // Reads the icon the model hands to the view instead of a screenshot, so that selection
    // colours cannot tint the sample. The pictures are solid, and any point inside would do.
    const auto shownColour = [&](const TreeNode &node) {
        const QIcon icon = tree.model()
                                   ->data(tree.indexFromItem(itemOf(node)), Qt::DecorationRole)
                                   .value<QIcon>();
        return icon.pixmap(16, 16).toImage().pixelColor(4, 8);
    };
    // The cases run in order on one tree and build on each other: "closed again" needs the folder
    // that "open folder" left open.
    const struct
    {
        const char *state;
        std::function<void()> act;
        TreeNode node;
        int picture;
    } cases[] = {
            {"memo", [] {}, b, 10},
            {"selected memo", [&] { tree.setSelectedNode(b); }, b, 11},
            {"folder", [] {}, a, 2},
            {"open folder", [&] { a.setExpanded(true); }, a, 3},
            {"closed again", [&] { a.setExpanded(false); }, a, 2},
            {"selected root keeps its one picture", [&] { tree.setSelectedNode(root); }, root, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        c.act();
        EXPECT_EQ(shownColour(c.node), pictureColour(c.picture));
    }
    // a shows picture 2 twice, first closed and then closed again, but the source hears of it
    // once.
    EXPECT_EQ(asked.count(2), 1) << "each picture is asked for once";
}

TEST_F(TreeDisplay, TagPictureIsDrawnBesideThePicture)
{
    tree.setPictureSource(solidPicture);
    // Takes a new screenshot on each call and walks along the middle of the row from the left. The
    // result is the first column in exactly that picture's colour, or -1 if the row does not show
    // it.
    const auto columnOf = [&](const TreeNode &node, int picture) {
        const QImage shot = tree.viewport()->grab().toImage();
        const QRect row = tree.visualItemRect(itemOf(node));
        for (int x = row.left(); x < row.right(); ++x) {
            if (shot.pixelColor(x, row.center().y()) == pictureColour(picture))
                return x;
        }
        return -1;
    };
    const int textStart = tree.visualRect(tree.indexFromItem(itemOf(b))).left();
    b.setTagPicture(30);
    const int picture = columnOf(b, 10);
    const int tag = columnOf(b, 30);
    EXPECT_GE(picture, textStart);
    // A picture is 16 pixels wide, so a tag that starts at or after that column does not cover it.
    EXPECT_GE(tag, picture + 16);
    // Tag picture 0 means no tag. The node's own picture must not have moved.
    b.setTagPicture(0);
    EXPECT_EQ(columnOf(b, 30), -1);
    EXPECT_EQ(columnOf(b, 10), picture);
}

TEST_F(TreeDisplay, BackgroundAndTextColoursComeAsBlueGreenRed)
{
    // The number is read as 0xBBGGRR, with red in the lowest byte. Taken in Qt's order, 0xRRGGBB,
    // this value would come out blue.
    b.setBackColor(0x0000FF); // red
    c.setForeColor(0x404000); // red 0, green 64, blue 64
    root.setBold(true);
    a.setUnderline(true);
    const auto data = [&](const TreeNode &node, int role) {
        return tree.model()->data(tree.indexFromItem(itemOf(node)), role);
    };
    EXPECT_EQ(data(b, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(data(c, Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 64, 64));
    // An invalid value for the role leaves the view to paint its usual background.
    EXPECT_FALSE(data(a, Qt::BackgroundRole).isValid()) << "-1 keeps the tree's background";
    EXPECT_TRUE(data(root, Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(data(a, Qt::FontRole).value<QFont>().underline());
    EXPECT_EQ(a.backColor(), -1);

    // And on screen: the unselected red row is red behind its text.
    const QImage shot = tree.viewport()->grab().toImage();
    const QRect row = tree.visualItemRect(itemOf(b));
    // Two pixels from the right edge is past the end of the short title, so the sample shows the
    // row's background.
    EXPECT_EQ(shot.pixelColor(row.right() - 2, row.center().y()), QColor(255, 0, 0));
}

TEST_F(TreeDisplay, HitTestsAndVisibleRowsWorkInTwips)
{
    const QPoint centre = centreOf(b);
    // There are 15 twips to a pixel, so pixel 40 is passed as 600.
    EXPECT_EQ(tree.nodeAt(centre.x() * 15.0, centre.y() * 15.0), b);
    // Two pixels above the lower edge is below the last of the four rows, where no node lies.
    EXPECT_FALSE(tree.nodeAt(centre.x() * 15.0, (tree.viewport()->height() - 2) * 15.0));
    const QRect row = tree.visualItemRect(itemOf(b));
    EXPECT_FALSE(tree.nodeAt((row.left() - 3) * 15.0, centre.y() * 15.0))
            << "the expand-button column";
    EXPECT_EQ(tree.firstVisibleNode(), root);
    const int rowHeight = tree.visualItemRect(itemOf(root)).height();
    // Whole-number division counts full rows only: 400 pixels with rows of 18 make 22, and the
    // cut-off row at the bottom is left out.
    EXPECT_EQ(tree.visibleCount(), tree.viewport()->height() / rowHeight);
    EXPECT_EQ(tree.visibleNode(3), b);
    EXPECT_FALSE(tree.visibleNode(5)) << "the row after the last node is empty";

    // Each filler goes directly behind c, so they stand in reverse order with "Filler 99" first.
    // They make the tree long enough to scroll c up to the first row.
    for (int i = 0; i < 100; ++i)
        tree.add(c, TreeRelation::Next, {}, u"Filler %1"_s.arg(i));
    tree.setFirstVisibleNode(c);
    EXPECT_EQ(tree.firstVisibleNode(), c);
    EXPECT_EQ(tree.visibleNode(1), c);
    // After scrolling, c fills the top row, whose middle is half a row height down. The halving is
    // done in whole pixels before the change to twips.
    EXPECT_EQ(tree.nodeAt(centre.x() * 15.0, rowHeight / 2 * 15.0), c);
}

TEST_F(TreeDisplay, EnsureVisibleOpensTheAncestorsAndScrolls)
{
    // The fillers go between a and b and push c far below the visible part, so that showing its
    // child needs scrolling as well as opening.
    for (int i = 0; i < 100; ++i)
        tree.add(a, TreeRelation::Next, {}, u"Filler %1"_s.arg(i));
    const TreeNode deep = tree.add(c, TreeRelation::Child, u"{C1}"_s, u"Deep"_s);
    QList<TreeNode> expanded;
    QObject::connect(&tree, &TreeView::Expand, [&](const TreeNode &node) { expanded << node; });
    deep.ensureVisible();
    // root is open already, so c is the only ancestor that has to be expanded and the only one to
    // raise the event.
    EXPECT_EQ(expanded, QList<TreeNode>{c});
    EXPECT_TRUE(tree.viewport()->rect().contains(centreOf(deep)));
}

TEST_F(TreeDisplay, DropHighlightIsShownAsSelected)
{
    tree.setDropHighlight(c);
    EXPECT_EQ(tree.dropHighlight(), c);
    const QImage shot = tree.viewport()->grab().toImage();
    const QRect row = tree.visualItemRect(itemOf(c));
    // Whether the window is active depends on the platform the test runs on, so the highlight
    // colour of either state is accepted.
    const QColor highlight = tree.palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor active = tree.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor shown = shot.pixelColor(row.right() - 2, row.center().y());
    EXPECT_TRUE(shown == highlight || shown == active) << shown.name().toStdString();
    // An empty handle takes the highlight away again.
    tree.setDropHighlight({});
    EXPECT_FALSE(tree.dropHighlight());
}

using TreeLoadOnDemand = TreeViewFixture;

namespace {

// A source of folder rows that answers the tree's requests as a recordset would: from the row
// after the reference node, up to the count asked for.
struct FolderSource
{
    TreeView &tree;
    QHash<QString, QStringList> childrenOf; // parent key ("" = top level) -> child keys
    QStringList log;

    // The handlers capture this object's address. A source therefore has to stay where it is, and
    // alive, for as long as the tree may ask.
    void connectTo()
    {
        QObject::connect(&tree, &TreeView::ChildrenWanted, [this](const TreeNode &node, bool &none) {
            // For the top level the tree passes an empty handle, whose key is the empty string
            // under which the table keeps that level.
            log << u"ChildrenWanted:"_s + node.key();
            // Setting none ends the matter: the tree does not go on to ask for nodes, as the last
            // test shows.
            none = childrenOf.value(node.key()).isEmpty();
        });
        QObject::connect(&tree,
                         &TreeView::NodesWanted,
                         [this](const TreeNode &parent, const TreeNode &reference, int count) {
                             const QStringList keys = childrenOf.value(parent.key());
                             log << u"NodesWanted:%1 after %2"_s.arg(parent.key(), reference.key());
                             // indexOf gives -1 for a key that is not in the list, so an empty
                             // reference starts at row 0. After {K255} the loop starts at row 256,
                             // and it stops at the end of the list or once count nodes are added.
                             for (qsizetype i = keys.indexOf(reference.key()) + 1;
                                  i < keys.size() && count > 0;
                                  ++i, --count) {
                                 // Without a parent the node goes to the top level.
                                 const TreeNode node = tree.add(parent,
                                                                TreeRelation::Child,
                                                                keys[i],
                                                                keys[i],
                                                                2,
                                                                3,
                                                                keys[i]);
                                 // Having an entry is enough, even an empty one. {F1} in the last
                                 // test gets its button this way and turns out to have no
                                 // children.
                                 if (childrenOf.contains(keys[i]))
                                     node.setExpandButtonMode(TreeExpandButton::OnDemand);
                             }
                         });
    }
};

} // namespace

TEST_F(TreeLoadOnDemand, RefillAsksForTheTopLevelBeforeItReturns)
{
    // The table says that the top level holds {R} and that {R} holds {F1}. The last braces are the
    // empty log.
    FolderSource source{tree, {{{}, {u"{R}"_s}}, {u"{R}"_s, {u"{F1}"_s}}}, {}};
    tree.setLoadOnDemand(true);
    source.connectTo();
    tree.refill();
    // Both keys are empty at the top level, hence the gaps in the logged text.
    EXPECT_EQ(source.log, (QStringList{u"ChildrenWanted:"_s, u"NodesWanted: after "_s}));
    EXPECT_EQ(tree.count(), 1);
    EXPECT_FALSE(tree.node(u"{ROOT}"_s)) << "the old nodes are gone";
    EXPECT_EQ(tree.firstNode().key(), u"{R}"_s);
    EXPECT_EQ(tree.firstNode().children(), 0) << "deeper levels wait for their expansion";
}

TEST_F(TreeLoadOnDemand, ExpandingAsksOnceForTheLevelInRounds)
{
    // 300 children take two rounds: {K0} to {K255} come with the first, the remaining 44 with the
    // second, which continues after the last node received. No third question follows.
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << u"{K%1}"_s.arg(i);
    FolderSource source{tree, {{{}, {u"{R}"_s}}, {u"{R}"_s, many}}, {}};
    tree.setLoadOnDemand(true);
    source.connectTo();
    tree.refill();
    // Drops the entries of the refill, so that the log below holds only what the expansion asks.
    source.log.clear();
    // A value no child count can have, so an Expand that never comes does not pass for an empty
    // level.
    int childrenAtExpand = -1;
    QObject::connect(&tree, &TreeView::Expand, [&](const TreeNode &node) {
        childrenAtExpand = node.children();
    });
    const TreeNode top = tree.firstNode();
    top.setExpanded(true);
    EXPECT_EQ(top.children(), 300);
    EXPECT_EQ(childrenAtExpand, 300) << "Expand comes after the level is there";
    EXPECT_EQ(source.log,
              (QStringList{u"ChildrenWanted:{R}"_s,
                           u"NodesWanted:{R} after "_s,
                           u"NodesWanted:{R} after {K255}"_s}));
    // Closing keeps the loaded children, so opening again has nothing to ask for.
    top.setExpanded(false);
    top.setExpanded(true);
    EXPECT_EQ(source.log.size(), 3) << "a level is asked for once";
}

TEST_F(TreeLoadOnDemand, ALevelWithoutNodesLeavesTheButtonOff)
{
    // {F1} has an entry with an empty list: it shows a button, but the answer to its expansion is
    // that there is nothing below it.
    FolderSource source{tree, {{{}, {u"{R}"_s}}, {u"{R}"_s, {u"{F1}"_s}}, {u"{F1}"_s, {}}}, {}};
    tree.setLoadOnDemand(true);
    source.connectTo();
    tree.refill();
    tree.firstNode().setExpanded(true);
    const TreeNode folder = tree.node(u"{F1}"_s);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder.expandButtonMode(), TreeExpandButton::OnDemand);
    // Opening {R} above has been logged too and must not mix with what the click asks.
    source.log.clear();
    const QRect row = tree.visualItemRect(itemOf(folder));
    QTest::mouseClick(tree.viewport(),
                      Qt::LeftButton,
                      {},
                      QPoint(row.left() - tree.indentation() / 2, row.center().y()));
    // The source answered that there are no children, so no request for nodes follows.
    EXPECT_EQ(source.log, QStringList{u"ChildrenWanted:{F1}"_s});
    EXPECT_TRUE(folder.expanded());
    EXPECT_EQ(folder.children(), 0);
    // The folder counts as open, yet its button is gone because the question has been answered.
    EXPECT_FALSE(tree.model()->hasChildren(tree.indexFromItem(itemOf(folder))));
}
