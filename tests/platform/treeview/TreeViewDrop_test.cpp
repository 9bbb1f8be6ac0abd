/*
 * Sends drags to a tree and checks which signals it raises, where and in what order. Foreign data
 * such as files goes through OLEDragOver and OLEDragDrop and is refused while the drop mode is
 * zero; nodes of another tree go through DragOver and DragDrop whatever the mode. DragDriver sends
 * Qt's drag events straight to the viewport, while ManualNodeDrag holds the mouse button down and
 * lets the pressed tree carry the drag. In both, a visit to a tree is reported as state 0 on
 * entering, 2 on moving and 1 on leaving.
 */
#include "TreeViewFixture.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;
using qx::test::TreeViewFixture;

namespace {

// Sends the events of a drag that enters the tree at a point, moves there and then drops or
// leaves, as the platform would. Returns whether the tree took the last move.
class DragDriver
{
public:
    DragDriver(TreeView &tree, const QMimeData &data, Qt::DropActions actions)
        : m_tree(tree)
        , m_data(data)
        , m_actions(actions)
    {}

    // The enter event is sent first because the tree reports it separately, as state 0 before the
    // state 2 of the move. Only the answer to the move is returned.
    bool enterAndMove(const QPoint &at)
    {
        QDragEnterEvent enter(at, m_actions, &m_data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so an event on the stack is enough and its answer can be
        // read right after the call.
        QCoreApplication::sendEvent(m_tree.viewport(), &enter);
        QDragMoveEvent move(at, m_actions, &m_data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_tree.viewport(), &move);
        lastAction = move.dropAction();
        return move.isAccepted();
    }
    // Meant to follow enterAndMove, since in a real drag a drop comes only after a move was
    // accepted.
    bool drop(const QPoint &at)
    {
        QDropEvent drop(at, m_actions, &m_data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_tree.viewport(), &drop);
        lastAction = drop.dropAction();
        return drop.isAccepted();
    }
    // A leave event carries neither data nor position. A point reported with state 1 therefore has
    // to come from what the tree remembered of the last move.
    void leave()
    {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(m_tree.viewport(), &leave);
    }

    // The action set by the last move or drop; leave() does not touch it.
    Qt::DropAction lastAction = Qt::IgnoreAction;

private:
    // Tree and data are held by reference and have to outlive the driver.
    TreeView &m_tree;
    const QMimeData &m_data;
    Qt::DropActions m_actions;
};

// The umlaut, the apostrophe and the blank in the path check that it comes through the URL and
// back unchanged. The caller owns the data.
std::unique_ptr<QMimeData> fileData()
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(u"/tmp/Müller's report.pdf"_s)});
    return data;
}

} // namespace

using TreeDrop = TreeViewFixture;

TEST_F(TreeDrop, OtherDataIsRefusedWhileTheDropModeIsZero)
{
    int events = 0;
    QObject::connect(&tree,
                     &TreeView::OLEDragOver,
                     [&](const QMimeData *, int &, int, int, double, double, int) { ++events; });
    const auto data = fileData();
    DragDriver drag(tree, *data, Qt::CopyAction | Qt::MoveAction);
    // The drop mode has not been set here, so the default has to refuse the files without even
    // asking the handler.
    EXPECT_FALSE(drag.enterAndMove(centreOf(b)));
    EXPECT_EQ(events, 0);
}

TEST_F(TreeDrop, OleDragOverChoosesTheEffect)
{
    tree.setOLEDropMode(1);
    const struct
    {
        // The effect the handler sets: 1 for copy, 2 for move, 0 to refuse.
        int chosen;
        bool accepted;
        Qt::DropAction action;
    } cases[] = {{1, true, Qt::CopyAction}, {2, true, Qt::MoveAction}, {0, false, Qt::IgnoreAction}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.chosen);
        QList<int> offered, states;
        QList<QPointF> points;
        // Kept so that it can be cut at the end of the pass: the handler refers to lists that live
        // for one row, while the tree lives on.
        const auto connection = QObject::connect(
                &tree,
                &TreeView::OLEDragOver,
                [&](const QMimeData *data, int &effect, int, int, double x, double y, int state) {
                    // Null is let through, because a leave has no data to hand over.
                    EXPECT_TRUE(!data || data->hasUrls());
                    // Noted before the handler overwrites it, so the list holds what the tree
                    // offered.
                    offered << effect;
                    states << state;
                    points << QPointF(x, y);
                    effect = row.chosen;
                });
        const auto data = fileData();
        DragDriver drag(tree, *data, Qt::CopyAction | Qt::MoveAction);
        EXPECT_EQ(drag.enterAndMove(centreOf(c)), row.accepted);
        // Raises the last report, state 1, before the lists are read.
        drag.leave();
        ASSERT_FALSE(offered.isEmpty());
        // Copy counts 1 and move 2, so both together are offered as 3.
        EXPECT_EQ(offered.first(), 3) << "copy and move are allowed";
        EXPECT_EQ(tree.nodeAt(points.first().x(), points.first().y()), c) << "in twips";
        // The action and the full run of states are compared only for an accepted drag.
        if (row.accepted) {
            EXPECT_EQ(drag.lastAction, row.action);
            EXPECT_EQ(states, (QList<int>{0, 2, 1}));
        }
        QObject::disconnect(connection);
    }
}

TEST_F(TreeDrop, OleDragDropHandsOverTheDataAtThePoint)
{
    tree.setOLEDropMode(1);
    QObject::connect(&tree,
                     &TreeView::OLEDragOver,
                     [&](const QMimeData *, int &effect, int, int, double, double, int) {
                         // Accepts the copy during the move; without that the drag would be
                         // refused and the drop would not be reached.
                         effect = 1;
                     });
    QStringList dropped;
    TreeNode target;
    QObject::connect(&tree,
                     &TreeView::OLEDragDrop,
                     [&](const QMimeData *data, int &, int button, int, double x, double y) {
                         dropped << data->urls().first().toLocalFile();
                         // The point comes in the units nodeAt takes, so it can be passed on
                         // without conversion.
                         target = tree.nodeAt(x, y);
                         EXPECT_EQ(button, 1);
                     });
    const auto data = fileData();
    DragDriver drag(tree, *data, Qt::CopyAction);
    ASSERT_TRUE(drag.enterAndMove(centreOf(a)));
    EXPECT_TRUE(drag.drop(centreOf(a)));
    EXPECT_EQ(dropped, QStringList{u"/tmp/Müller's report.pdf"_s});
    EXPECT_EQ(target, a);
}

TEST_F(TreeDrop, NodeDragsReportTheirSourceTreeWhateverTheDropMode)
{
    TreeView source;
    source.add(u"{S}"_s, u"Dragged"_s);
    // The caller owns the drag data. It is declared after its source tree and so is destroyed
    // before it.
    const std::unique_ptr<QMimeData> data(source.createNodeDragData());
    EXPECT_EQ(TreeView::nodeDragSource(data.get()), &source);
    EXPECT_EQ(TreeView::nodeDragSource(nullptr), nullptr);

    QStringList log;
    QObject::connect(&tree, &TreeView::DragOver, [&](TreeView *from, double x, double y, int state) {
        EXPECT_EQ(from, &source);
        log << u"DragOver%1:%2"_s.arg(state).arg(tree.nodeAt(x, y).text());
    });
    QObject::connect(&tree, &TreeView::DragDrop, [&](TreeView *from, double x, double y) {
        EXPECT_EQ(from, &source);
        log << u"DragDrop:"_s + tree.nodeAt(x, y).text();
    });
    // No drop mode is set, and the DragOver handler has no effect argument to choose with, yet the
    // moves below are accepted.
    DragDriver drag(tree, *data, Qt::MoveAction | Qt::CopyAction);
    EXPECT_TRUE(drag.enterAndMove(centreOf(b)));
    drag.leave();
    EXPECT_TRUE(drag.enterAndMove(centreOf(c)));
    EXPECT_TRUE(drag.drop(centreOf(c)));
    // The second visit starts again at state 0, and a drop ends it without the state 1 of a leave.
    EXPECT_EQ(log,
              (QStringList{u"DragOver0:Beta"_s,
                           u"DragOver2:Beta"_s,
                           u"DragOver1:Beta"_s,
                           u"DragOver0:Gamma"_s,
                           u"DragOver2:Gamma"_s,
                           u"DragDrop:Gamma"_s}));
}

namespace {

// Two trees side by side and a plain label below them, each tree logging what it reports.
class ManualNodeDrag : public testing::Test
{
protected:
    ManualNodeDrag()
    {
        auto *layout = new QGridLayout(&window);
        layout->addWidget(&source, 0, 0);
        layout->addWidget(&other, 0, 1);
        layout->addWidget(&outside, 1, 0, 1, 2);
        outside.setMinimumHeight(60);
        // Both trees get the same object name, so the name cannot tell them apart. The handlers
        // compare the address of the reporting source instead.
        source.setObjectName(u"treMemo"_s);
        other.setObjectName(u"treMemo"_s);
        dragged = source.add(u"{D}"_s, u"Müller's Memo"_s);
        target = other.add(u"{T}"_s, u"Ziel"_s);
        window.resize(600, 400);
        window.show();
        source.setSelectedNode(dragged);
        for (TreeView *tree : {&source, &other}) {
            const QString name = tree == &source ? u"source"_s : u"other"_s;
            // The tree and its name are copied into the handler, because both are locals of the
            // loop and the signals come long after it.
            QObject::connect(tree, &TreeView::DragOver, [=, this](TreeView *from, double x, double y, int state) {
                EXPECT_EQ(from, &source);
                log << u"%1 DragOver%2:%3"_s.arg(name).arg(state).arg(tree->nodeAt(x, y).text());
            });
            QObject::connect(tree, &TreeView::DragDrop, [=, this](TreeView *from, double x, double y) {
                EXPECT_EQ(from, &source);
                log << u"%1 DragDrop:%2"_s.arg(name, tree->nodeAt(x, y).text());
            });
        }
        // Logged so that a mouse event slipping through during a drag would show up among the
        // expected entries.
        QObject::connect(&source, &TreeView::MouseMove, [this](int, int, double, double) {
            log << u"MouseMove"_s;
        });
        QObject::connect(&source, &TreeView::MouseUp, [this](int, int, double, double) {
            log << u"MouseUp"_s;
        });
    }

    // A point of another widget in the source viewport's coordinates: while the button is
    // down, the pressed tree gets the mouse events wherever the mouse is.
    QPoint inSource(QWidget &widget, const QPoint &at)
    {
        // Goes by way of screen coordinates, and the result may lie well outside the source
        // viewport, as it does for a point on the other tree.
        return source.viewport()->mapFromGlobal(widget.mapToGlobal(at));
    }
    QPoint centreOf(TreeView &tree, const TreeNode &node)
    {
        // Node indexes count from 1 and top-level items from 0. The two match only while the tree
        // has no nested nodes, as is the case here.
        QTreeWidgetItem *item = tree.topLevelItem(node.index() - 1);
        return tree.visualItemRect(item).center();
    }

    // Declared before the trees and the label, which the layout makes its children. Members are
    // destroyed in reverse order, so the children are gone before the window would delete them.
    QWidget window;
    TreeView source;
    TreeView other;
    QLabel outside{u"nothing to drop on"_s};
    TreeNode dragged, target;
    QStringList log;
};

} // namespace

TEST_F(ManualNodeDrag, MouseEventsOfThePressedTreeDriveTheDragToTheTreeUnderTheMouse)
{
    const QPoint start = centreOf(source, dragged);
    QTest::mousePress(source.viewport(), Qt::LeftButton, {}, start);
    QPixmap icon(32, 32);
    // A new pixmap has undefined content until it is filled.
    icon.fill(Qt::red);
    source.setDragIcon(icon);
    source.startNodeDrag();
    ASSERT_TRUE(source.nodeDragRunning());
    // Fatal, as the next line dereferences the cursor.
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->pixmap().size(), QSize(32, 32));

    // The offsets are small enough to stay on the same row: the first move enters the source tree,
    // the second moves within it.
    QTest::mouseMove(source.viewport(), start + QPoint(0, 2));
    QTest::mouseMove(source.viewport(), start + QPoint(3, 2));
    const QPoint onTarget = inSource(*other.viewport(), centreOf(other, target));
    // One move across the border makes two reports: the source hears state 1 with its last node,
    // then the other tree hears state 0.
    QTest::mouseMove(source.viewport(), onTarget);
    QTest::mouseMove(source.viewport(), onTarget + QPoint(2, 0));
    // The release arrives at the pressed tree but has to become a drop on the tree under the
    // mouse.
    QTest::mouseRelease(source.viewport(), Qt::LeftButton, {}, onTarget + QPoint(2, 0));

    EXPECT_EQ(log,
              (QStringList{u"source DragOver0:Müller's Memo"_s,
                           u"source DragOver2:Müller's Memo"_s,
                           u"source DragOver1:Müller's Memo"_s,
                           u"other DragOver0:Ziel"_s,
                           u"other DragOver2:Ziel"_s,
                           u"other DragDrop:Ziel"_s}))
            << "no MouseMove and no MouseUp while the drag runs";
    EXPECT_FALSE(source.nodeDragRunning());
    EXPECT_FALSE(QApplication::overrideCursor());
    // The next moves are plain mouse moves again.
    QTest::mouseMove(source.viewport(), start);
    EXPECT_EQ(log.last(), u"MouseMove"_s);
}

TEST_F(ManualNodeDrag, EscapeOrAReleaseBesideEveryTreeGivesTheDragUp)
{
    const struct
    {
        const char *name;
        // Ends the drag in its own way; the argument is the point over the target, in the source
        // viewport's coordinates.
        std::function<void(const QPoint &)> end;
    } endings[] = {
            {"Escape",
             [this](const QPoint &at) {
                 // The key goes to the tree, not its viewport. The release that follows must not
                 // drop any more, and it leaves the button up for the next row.
                 QTest::keyClick(&source, Qt::Key_Escape);
                 QTest::mouseRelease(source.viewport(), Qt::LeftButton, {}, at);
             }},
            {"release outside",
             [this](const QPoint &) {
                 // The move off the other tree makes it report the leave, and the release then has
                 // no tree below it.
                 const QPoint away = inSource(outside, outside.rect().center());
                 QTest::mouseMove(source.viewport(), away);
                 QTest::mouseRelease(source.viewport(), Qt::LeftButton, {}, away);
             }},
    };
    for (const auto &ending : endings) {
        SCOPED_TRACE(ending.name);
        // Both rows use the same log, and entries of the first would satisfy the checks of the
        // second.
        log.clear();
        source.setFocus();
        const QPoint onTarget = inSource(*other.viewport(), centreOf(other, target));
        QTest::mousePress(source.viewport(), Qt::LeftButton, {}, centreOf(source, dragged));
        source.startNodeDrag();
        QTest::mouseMove(source.viewport(), onTarget);
        ending.end(onTarget);
        EXPECT_FALSE(source.nodeDragRunning());
        EXPECT_FALSE(QApplication::overrideCursor());
        EXPECT_TRUE(log.filter(u"DragDrop"_s).isEmpty()) << log.join(u", "_s).toStdString();
        EXPECT_TRUE(log.contains(u"other DragOver1:Ziel"_s)) << "the tree it was over hears it leave";
    }
}
