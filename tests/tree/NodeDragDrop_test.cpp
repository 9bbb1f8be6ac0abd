// Dragging memo tree nodes with the mouse: when a drag starts, which targets refuse, the
// insertion line, opening held folders, scrolling, and what a drop writes, also between the
// trees of two memo databases.
#include "MemoTreeFixture.h"

#include <tree/LabelEditTimer.h>
#include <tree/NodeDragDrop.h>
#include <tree/NodeDragState.h>

#include <platform/runtime/Twips.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;
using qx::platform::TreeNode;

namespace {

constexpr int Ok = 1;

// Sends the mouse events of a user to a tree's viewport; positions in pixels, fractions
// allowed (the handlers see twips).
class Mouse
{
public:
    explicit Mouse(platform::TreeView &tree)
        : m_tree(tree)
    {}
    // The button joins m_buttons before the event is sent, because Qt's press events list the
    // pressed button among those held.
    void press(const QPointF &at, Qt::MouseButton button = Qt::LeftButton)
    {
        m_buttons |= button;
        send(QEvent::MouseButtonPress, at, button);
    }
    void move(const QPointF &at) { send(QEvent::MouseMove, at, Qt::NoButton); }
    void release(const QPointF &at, Qt::MouseButton button = Qt::LeftButton)
    {
        m_buttons &= ~button;
        send(QEvent::MouseButtonRelease, at, button);
    }

private:
    // Sends directly instead of posting, so the tree's handlers have run when this returns and a
    // test can check at once.
    void send(QEvent::Type type, const QPointF &at, Qt::MouseButton button)
    {
        QWidget *viewport = m_tree.viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, m_buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }

    platform::TreeView &m_tree;
    // A new Mouse holds no button. Tests create one to go on with a drag that drag() left running,
    // since the drag's state isn't kept here.
    Qt::MouseButtons m_buttons;
};

// Finds the item whose place in tree order, counted from 1, equals node.index(). The result is in
// viewport pixels and holds until the tree scrolls or is laid out again, so take it right before
// use.
QPointF centreOf(platform::TreeView &tree, const TreeNode &node)
{
    int position = 1;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it, ++position) {
        if (position == node.index())
            return QRectF(tree.visualItemRect(*it)).center();
    }
    // A function with a return value can't use gtest's fatal checks, so it reports and goes on
    // with a null point.
    ADD_FAILURE() << "node not shown";
    return {};
}

class NodeDragging : public MemoTreeFixture
{
protected:
    void SetUp() override
    {
        MemoTreeFixture::SetUp();
        if (IsSkipped())
            return;
        // The drag state is global and outlives a test, so it is cleared here and in TearDown.
        Global::ResetNodeDrag();
        session.rRead = session.rExp = session.rDel = true;
        session.DeletionArea = u"tmpUsr"_s + session.UserID.mid(1, 8);
        folder = addFolder(MemoSchema::RootID, 1, u"Mappe"_s);
        sub = addFolder(folder, 1, u"Unterordner"_s);
        // The right side of the assignment runs before ids[title] adds its entry, so size() is 0,
        // 1, 2 and the memos get positions 2, 3 and 4, behind sub at 1.
        for (const QString &title : {u"A"_s, u"B"_s, u"C"_s})
            ids[title] = addMemo(folder, int(ids.size()) + 2, title);
        empty = addFolder(MemoSchema::RootID, 2, u"Leer"_s);
        loose = addMemo(MemoSchema::RootID, 3, u"Müller's Notiz"_s);
        tree->setObjectName(u"treMemo"_s); // drops come only from memo trees
        memo->hooks().tmrLabelEdit = [this] { return &timer; };
        // Hold times are measured against now, which a test moves on by hand instead of waiting.
        memo->nodeDrag().setClock([this] { return now; });
        memo->Init();
        memo->SetTrashState();
        // centreOf needs rows that are laid out, so the folder is opened and the window shown
        // before a test moves the mouse.
        node(folder).setExpanded(true);
        mainWindow.resize(400, 600);
        tree->resize(400, 600);
        mainWindow.show();
    }
    // Global::DraggedNode can still refer to a node of this tree, so it is cleared before the base
    // destroys the tree.
    void TearDown() override
    {
        Global::ResetNodeDrag();
        MemoTreeFixture::TearDown();
    }

    // Presses on the dragged node, moves beyond the drag box and over the target, where it
    // releases unless told not to.
    void drag(const QString &draggedKey, const TreeNode &target, bool drop = true)
    {
        Mouse mouse(*tree);
        const QPointF start = centreOf(*tree, node(draggedKey));
        mouse.press(start);
        // The 8 pixels are 120 twips at 15 to a pixel, beyond the 105 that still count as no drag.
        mouse.move(start + QPointF(8, 0));
        ASSERT_TRUE(tree->nodeDragRunning());
        const QPointF at = centreOf(*tree, target);
        mouse.move(at);
        mouse.move(at + QPointF(1, 0));
        // Without the drop the drag stays active, and the caller has to end it with a release or
        // by clearing the global state.
        if (drop)
            mouse.release(at + QPointF(1, 0));
    }
    TreeNode bin() { return node(MemoTreeNodes::BinKey); }
    NodeDragDrop &dragging() { return memo->nodeDrag(); }

    LabelEditTimer timer;
    qint64 now = 1000;
    QString folder, sub, empty, loose;
    QMap<QString, QString> ids;
};

} // namespace

TEST_P(NodeDragging, OnlyTheLeftButtonMovedBeyondTheBoxStartsADrag)
{
    // The box reaches 105 twips sideways and 90 up or down, both included; 106 or 91 in one
    // direction is enough. The right button, alone or with the left, prevents the start.
    const struct
    {
        const char *name;
        Qt::MouseButtons buttons;
        QPointF twips; // the move from the press
        bool starts;
    } cases[] = {
            {"100 right, 80 down", Qt::LeftButton, {100, 80}, false},
            {"105 left, 90 up", Qt::LeftButton, {-105, -90}, false},
            {"106 right", Qt::LeftButton, {106, 0}, true},
            {"91 down", Qt::LeftButton, {0, 91}, true},
            {"right button far", Qt::RightButton, {600, 300}, false},
            {"left and right far", Qt::LeftButton | Qt::RightButton, {600, 300}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Global::ResetNodeDrag();
        Mouse mouse(*tree);
        const QPointF start = centreOf(*tree, node(ids[u"B"_s]));
        for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton})
            if (c.buttons & b)
                mouse.press(start, b);
        // At 15 twips to a pixel, 106 twips are a little over 7 pixels, so the move has to keep
        // fractions to hit the limits exactly.
        mouse.move(start + c.twips / platform::TwipsPerPixel);
        EXPECT_EQ(tree->nodeDragRunning(), c.starts);
        EXPECT_EQ(Global::NodeDragActive, c.starts);
        // Both are released whether pressed or not, at the start point, so a started drag ends on
        // B itself and moves nothing.
        mouse.release(start, Qt::LeftButton);
        mouse.release(start, Qt::RightButton);
        QCoreApplication::processEvents(); // context menus of the right button close
        EXPECT_EQ(parentOf(ids[u"B"_s]), folder) << "nothing moved";
    }
}

TEST_P(NodeDragging, ThePressOpensTheNodeAndArmsUnlessItIsTheRootOrExportIsMissing)
{
    Mouse mouse(*tree);
    mouse.press(centreOf(*tree, node(ids[u"C"_s])));
    EXPECT_EQ(opened.last(), ids[u"C"_s]) << "opened at the press, before the release";
    EXPECT_EQ(Global::DraggedNode, node(ids[u"C"_s]));
    EXPECT_TRUE(timer.isActive());
    mouse.release(centreOf(*tree, node(ids[u"C"_s])));
    EXPECT_FALSE(timer.isActive());

    mouse.press(centreOf(*tree, root()));
    EXPECT_FALSE(Global::DraggedNode) << "the root never moves";
    mouse.release(centreOf(*tree, root()));

    Global::ResetNodeDrag();
    session.rExp = false;
    // Opening a node must not bring the right back during the press, so the replaced hook clears
    // rExp once more.
    memo->hooks().MyNodeClick = [this](const TreeNode &n, bool) {
        session.aktNode = MemoTreeNodes::toMemoNode(n);
        session.rExp = false;
    };
    mouse.press(centreOf(*tree, node(ids[u"A"_s])));
    EXPECT_FALSE(Global::DraggedNode) << "no export right, no drag";
    mouse.move(centreOf(*tree, node(ids[u"A"_s])) + QPointF(0, 30));
    EXPECT_FALSE(tree->nodeDragRunning());
}

TEST_P(NodeDragging, ADropOnAMemoGoesBeforeItAndOnAFolderFirstIntoIt)
{
    // C takes A's position 2 and pushes A to 3 and B to 4; sub before them keeps 1.
    drag(ids[u"C"_s], node(ids[u"A"_s]));
    EXPECT_EQ(stored(folder), u"Unterordner 1, C 2, A 3, B 4"_s);
    EXPECT_EQ(childTexts(node(folder)), (QStringList{u"Unterordner"_s, u"C"_s, u"A"_s, u"B"_s}));
    EXPECT_EQ(session.aktNode.DataKey, ids[u"C"_s]);
    EXPECT_EQ(tree->selectedNode(), node(ids[u"C"_s]));
    EXPECT_FALSE(Global::DraggedNode);
    EXPECT_FALSE(Global::NodeDragActive);

    // On a folder the element takes the smallest position there, 1, and the rows already in it
    // move up by one.
    drag(loose, node(folder));
    EXPECT_EQ(parentOf(loose), folder);
    EXPECT_EQ(stored(folder), u"Müller's Notiz 1, Unterordner 2, C 3, A 4, B 5"_s);
    EXPECT_EQ(node(loose).parent(), node(folder));

    drag(ids[u"B"_s], node(empty));
    EXPECT_EQ(stored(empty), u"B 0"_s) << "an empty folder takes it at position 0";
    EXPECT_EQ(node(ids[u"B"_s]).parent(), node(empty));
}

TEST_P(NodeDragging, AFolderRefusesToGoIntoItsOwnSubtree)
{
    node(sub).setExpanded(true);
    // The row is added behind the tree's back; closing and opening sub lets the tree read it.
    const QString inner = addMemo(sub, 1, u"Innen"_s);
    node(sub).setExpanded(false);
    node(sub).setExpanded(true);
    for (const QString &target : {sub, folder}) {
        SCOPED_TRACE(target.toStdString());
        drag(folder, node(target), /*drop*/ false);
        EXPECT_FALSE(tree->dropHighlight());
        Mouse(*tree).release(centreOf(*tree, node(target)));
        EXPECT_EQ(parentOf(folder), MemoSchema::RootID);
        EXPECT_EQ(parentOf(inner), sub);
    }
}

TEST_P(NodeDragging, TheBinTakesAFolderWithItsContentsAndGivesItBack)
{
    // Del is checked on the folder, a subfolder and a memo; the bin's count of 5 covers B and C as
    // well.
    drag(folder, bin());
    for (const QString &id : {folder, sub, ids[u"A"_s]})
        EXPECT_EQ(value(u"SELECT Del FROM %1 WHERE ID=?"_s, {id}).toString(), session.UserID);
    EXPECT_EQ(parentOf(folder), MemoSchema::TrashID);
    EXPECT_TRUE(MemoTreeNodes::inRecycleBin(node(folder)));
    EXPECT_EQ(bin().text(), u"Recycle Bin (5)"_s);

    // Dragging out must clear Del for the contents too, not just for the folder that was dragged.
    drag(folder, node(empty));
    EXPECT_EQ(parentOf(folder), empty);
    for (const QString &id : {folder, sub, ids[u"A"_s]})
        EXPECT_TRUE(value(u"SELECT Del FROM %1 WHERE ID=?"_s, {id}).isNull());
    EXPECT_EQ(bin().text(), u"Recycle Bin (Empty)"_s);
}

TEST_P(NodeDragging, TheLineMarksTheTargetRowsUpperEdgeAndGoesSoonAfterTheLastMove)
{
    drag(loose, node(ids[u"B"_s]), /*drop*/ false);
    QTreeWidgetItem *target = nullptr;
    for (QTreeWidgetItemIterator it(tree.get()); *it; ++it)
        if ((*it)->text(0) == u"B"_s)
            target = *it;
    const int rowTop = tree->visualItemRect(target).top();
    EXPECT_EQ(dragging().picDDM->y(), rowTop) << "the bar on the row's upper edge";
    EXPECT_EQ(dragging().picDDL->y(), rowTop - 4);
    EXPECT_EQ(dragging().picDDR->y(), rowTop - 4);
    EXPECT_EQ(tree->dropHighlight(), node(ids[u"B"_s]));
    EXPECT_EQ(timer.Tag, u"13"_s);
    // The timer is ticked by hand. The first tick leaves the line, the second parks it above the
    // visible area at a negative y.
    timer.tmrLabelEdit_Timer();
    EXPECT_EQ(dragging().picDDM->y(), rowTop);
    timer.tmrLabelEdit_Timer();
    EXPECT_LT(dragging().picDDM->y(), 0) << "parked after two ticks";

    // A folder takes the element into it: no line, the folder is highlighted.
    Mouse mouse(*tree);
    mouse.move(centreOf(*tree, node(empty)));
    EXPECT_LT(dragging().picDDM->y(), 0);
    EXPECT_EQ(tree->dropHighlight(), node(empty));
    mouse.release(centreOf(*tree, node(empty)));
}

TEST_P(NodeDragging, AClosedFolderHeldForMoreThan400msOpens)
{
    const QString closed = addFolder(empty, 1, u"Zu"_s);
    addMemo(closed, 1, u"Drin"_s);
    // closed was added after Init, so empty is closed and opened to get its node shown.
    node(empty).setExpanded(false);
    node(empty).setExpanded(true);
    drag(loose, node(closed), /*drop*/ false);
    Mouse mouse(*tree);
    const QPointF at = centreOf(*tree, node(closed));
    // drag() reached the folder at 1000. At 1400 exactly 400 ms have passed, which isn't yet more
    // than 400.
    now += 400;
    mouse.move(at);
    EXPECT_FALSE(node(closed).expanded());
    // Another folder in between starts the wait again.
    mouse.move(centreOf(*tree, node(empty)));
    // Back at 1401, the 401 ms since the first arrival don't count, as the other folder restarted
    // the wait. It runs from 1401 and is over at 1802.
    now += 1;
    mouse.move(at);
    EXPECT_FALSE(node(closed).expanded());
    now += 401;
    mouse.move(at);
    EXPECT_TRUE(node(closed).expanded());
    EXPECT_EQ(childTexts(node(closed)), QStringList{u"Drin"_s});
    mouse.release(at);
}

TEST_P(NodeDragging, TheFirstAndLastVisibleRowsScrollTheTreeByOneRow)
{
    for (int i = 0; i < 30; ++i)
        addMemo(empty, i + 1, u"Zeile %1"_s.arg(i, 2, 10, QChar(u'0')));
    node(empty).setExpanded(true);
    tree->resize(300, 200);
    // Lets the new size take effect before row positions are read.
    QCoreApplication::processEvents();
    drag(ids[u"A"_s], node(empty), /*drop*/ false);
    Mouse mouse(*tree);
    const TreeNode first = tree->firstVisibleNode();
    const TreeNode second = tree->visibleNode(2);
    // The last visible row scrolls down by one, so the second row becomes the first; the next
    // move, on the top row, scrolls back.
    mouse.move(centreOf(*tree, tree->visibleNode(tree->visibleCount())));
    EXPECT_EQ(tree->firstVisibleNode(), second);
    mouse.move(centreOf(*tree, tree->firstVisibleNode()));
    EXPECT_EQ(tree->firstVisibleNode(), first);
    Global::NodeDragActive = false; // ends without a drop
    mouse.release(QPointF(-50, -50));
}

TEST_P(NodeDragging, TheSameTreeMovesWithoutAskingAndTheOpenMemoStaysOpen)
{
    int asked = 0;
    // Returns true so that a question asked by mistake wouldn't stop the move; the counter alone
    // reveals it.
    memo->hooks().MemoChange = [&](const TreeNode &) {
        ++asked;
        return true;
    };
    open(ids[u"A"_s]);
    drag(ids[u"A"_s], node(empty));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(session.aktNode.DataKey, ids[u"A"_s]);
    EXPECT_EQ(parentOf(ids[u"A"_s]), empty);
}

TEST_P(NodeDragging, AReadOnlyDatabaseSaysWhyAMoveOrACopyFromAnotherWindowCannotBeDone)
{
    session.ReadOnlyReason = u"the file is write-protected"_s;
    const QString said
            = u"The memo database is open read-only: the file is write-protected.\r\rNothing in it can be changed."_s;
    const QString before = stored(folder);
    {
        // The block gives each attempt its own answers, so shown() counts one box for each.
        MsgBoxAnswers answers;
        answers.answer(Ok);
        drag(loose, node(folder));
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().first().prompt, said);
        EXPECT_EQ(answers.shown().first().title, u"Read-only"_s);
    }
    EXPECT_EQ(parentOf(loose), MemoSchema::RootID);
    EXPECT_EQ(node(loose).parent(), root());

    // The same node dropped from the tree of another memo window would be copied.
    platform::TreeView otherTree(&mainWindow);
    otherTree.setObjectName(u"treMemo"_s);
    MemoTree other(session, otherTree);
    other.Init();
    // The source, the node and the highlight are set by hand, because the handler is called
    // directly, without the mouse events that would set them.
    Global::DragSourceMemoWindow = &other;
    Global::DraggedNode = otherTree.node(loose);
    ASSERT_TRUE(Global::DraggedNode);
    tree->setDropHighlight(node(folder));
    {
        MsgBoxAnswers answers;
        answers.answer(Ok);
        dragging().treMemo_DragDrop(&otherTree, 0, 0);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().first().prompt, said);
    }
    EXPECT_EQ(stored(folder), before);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM %1 WHERE Titel=?"_s, {u"Müller's Notiz"_s}).toInt(), 1);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(NodeDragging);

namespace {

// A server database: rights rows decide which nodes take a drop.
class NodeDragRights : public NodeDragging
{
protected:
    // Reading, deleting and exporting are granted in each row, so a test varies the edit right
    // alone. An element without rights rows, such as folder below, accepts a drop.
    void grant(const QString &id, bool edit)
    {
        platform::ado::Command insert(
                conn(),
                u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rEdit, rDel, rExp) VALUES (?, ?, 1, ?, 1, 1)"_s
                        .arg(table()));
        insert.Parameters(insert.Append(platform::ado::adVarChar)).Value = id;
        insert.Parameters(insert.Append(platform::ado::adVarChar)).Value = session.UserID;
        insert.Parameters(insert.Append(platform::ado::adSmallInt)).Value = edit ? 1 : 0;
        insert.Execute();
    }
};

} // namespace

TEST_P(NodeDragRights, ATargetWithoutTheEditRightRefusesAndOneWithoutRowsTakesIt)
{
    grant(empty, /*edit*/ false);
    drag(loose, node(empty), /*drop*/ false);
    EXPECT_FALSE(tree->dropHighlight());
    Mouse mouse(*tree);
    mouse.release(centreOf(*tree, node(empty)));
    EXPECT_EQ(parentOf(loose), MemoSchema::RootID);

    drag(loose, node(folder));
    EXPECT_EQ(parentOf(loose), folder);
}

TEST_P(NodeDragRights, TheDropChecksTheElementsOwnEditRightAgain)
{
    // The element may be read and exported, not changed: the target alone said yes.
    grant(loose, /*edit*/ false);
    // The folder has no rights rows and takes the drop, so the refusal comes from the check of
    // loose when it is dropped.
    MsgBoxAnswers answers;
    answers.answer(Ok);
    drag(loose, node(folder));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().prompt,
              u"You are missing the edit authorization for this element."_s);
    EXPECT_EQ(parentOf(loose), MemoSchema::RootID);
    EXPECT_EQ(node(loose).parent(), root());
}

// Lists the one kind by hand instead of using the macro for both, since these tests depend on
// rights rows.
INSTANTIATE_TEST_SUITE_P(ServerOnly,
                         NodeDragRights,
                         testing::Values(MemoDatabaseKind::Server),
                         memoDatabaseKindName);
