/*
 * Checks how the tree answers clicks and keys: which node ends up selected, which signals come in
 * which order, and how a label is edited in place. The selection tests act through the fixture and
 * compare the selected node with an EventLog, which can also veto a change. The label tests start
 * an edit by F2, by a click or from code, then find the line edit inside the tree and type into
 * it. Several handlers steer the tree by changing arguments passed by reference, such as a cancel
 * flag, the typed text or the key code.
 */
#include "TreeViewFixture.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;
using qx::test::TreeViewFixture;

namespace {

// What the tree reported while the log lived, in order, as "Event:node text".
class EventLog
{
public:
    explicit EventLog(TreeView &tree)
    {
        QObject::connect(&tree, &TreeView::NodeClick, &m_context, [this](const TreeNode &n) {
            add(u"NodeClick"_s, n);
        });
        QObject::connect(&tree,
                         &TreeView::BeforeSelectionChange,
                         &m_context,
                         [this](const TreeNode &n, bool &cancel) {
                             add(u"BeforeSelectionChange"_s, n);
                             // Read at each question, so a test can set the veto after making the
                             // log.
                             cancel = vetoSelection;
                         });
        QObject::connect(&tree,
                         &TreeView::MouseDown,
                         &m_context,
                         [this, &tree](int button, int, double, double) {
                             // Writes the node selected at that moment, not the one under the
                             // mouse. Pressing Beta while Home is selected gives MouseDown1:Home,
                             // which proves that the event comes before the change.
                             entries << u"MouseDown%1:%2"_s.arg(button).arg(
                                     tree.selectedNode().text());
                         });
    }
    void add(const QString &event, const TreeNode &node) { entries << event + u':' + node.text(); }

    QStringList entries;
    bool vetoSelection = false;

private:
    QObject m_context; // ends the connections with the log
};

} // namespace

using TreeSelection = TreeViewFixture;

TEST_F(TreeSelection, SelectingFromCodeRaisesNoClickAndNoVeto)
{
    // Made after the fixture selected the root, so the log starts empty.
    EventLog log(tree);
    tree.setSelectedNode(b);
    c.setSelected(true);
    EXPECT_EQ(tree.selectedNode(), c);
    EXPECT_TRUE(c.selected());
    EXPECT_FALSE(b.selected());
    c.setSelected(false);
    // Unselecting the selected node leaves none selected; no other node steps in.
    EXPECT_FALSE(tree.selectedNode());
    EXPECT_TRUE(log.entries.isEmpty()) << log.entries.join(u", "_s).toStdString();
}

TEST_F(TreeSelection, UserMovesAskFirstAndClickAfterwards)
{
    const struct
    {
        const char *how;
        std::function<void()> act;
        TreeNode target;
    } cases[] = {
            {"mouse", [&] { click(b); }, b},
            {"right button", [&] { click(b, Qt::RightButton); }, b},
            {"arrow key", [&] { QTest::keyClick(&tree, Qt::Key_Down); }, a},
    };
    // Inside the loop c is the table row and hides the fixture's node of that name.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        tree.setSelectedNode(root);
        // Arrow keys start from the current item, so it is put back along with the selection.
        tree.setCurrentItem(itemOf(root));
        EventLog log(tree);
        c.act();
        EXPECT_EQ(tree.selectedNode(), c.target);
        const QString name = c.target.text();
        QStringList expected{u"BeforeSelectionChange:"_s + name, u"NodeClick:"_s + name};
        // Both mouse rows begin with the press, reported while Home is still selected: button 1
        // for left, 2 for right. The arrow key has no such entry.
        if (QString::fromLatin1(c.how) != u"arrow key"_s)
            expected.prepend(
                    u"MouseDown%1:Home"_s.arg(QString::fromLatin1(c.how) == u"mouse"_s ? 1 : 2));
        EXPECT_EQ(log.entries, expected);
    }
}

TEST_F(TreeSelection, AVetoKeepsTheSelectionAndRaisesNoClick)
{
    const struct
    {
        const char *how;
        std::function<void()> act;
    } cases[] = {
            {"mouse",
             [&] {
                 click(c);
             }},
            {"arrow key",
             [&] {
                 QTest::keyClick(&tree, Qt::Key_Down);
             }},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.how);
        EventLog log(tree);
        log.vetoSelection = true;
        // The veto leaves the root selected, so the second row starts from the same state as the
        // first.
        row.act();
        EXPECT_EQ(tree.selectedNode(), root);
        // A click consists of press and release, and the two together may ask only once.
        EXPECT_EQ(log.entries.filter(u"BeforeSelectionChange"_s).size(), 1)
                << "asked once per step";
        EXPECT_TRUE(log.entries.filter(u"NodeClick"_s).isEmpty());
    }
}

TEST_F(TreeSelection, MouseDownHandlerThatSelectsItselfMeetsNoVeto)
{
    // The memo tree opens the pressed node in its MouseDown handler already.
    EventLog log(tree);
    // Connected after the log, and Qt calls handlers in the order of connection: the log still
    // sees Home before this one selects Beta.
    QObject::connect(&tree, &TreeView::MouseDown, [&](int, int, double x, double y) {
        tree.setSelectedNode(tree.nodeAt(x, y));
    });
    press(b);
    EXPECT_EQ(tree.selectedNode(), b);
    // The selection was made from code, so nothing was asked, yet NodeClick still follows. Only a
    // press was sent, so it does not wait for the release.
    EXPECT_EQ(log.entries, (QStringList{u"MouseDown1:Home"_s, u"NodeClick:Beta"_s}));
}

TEST_F(TreeSelection, MouseEventsReportButtonShiftAndTwips)
{
    struct Report
    {
        int button, shift;
        double x, y;
    };
    QList<Report> downs, ups;
    QObject::connect(&tree, &TreeView::MouseDown, [&](int b, int s, double x, double y) {
        downs << Report{b, s, x, y};
    });
    QObject::connect(&tree, &TreeView::MouseUp, [&](int b, int s, double x, double y) {
        ups << Report{b, s, x, y};
    });
    const QPoint at = centreOf(c);
    QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, at);
    ASSERT_EQ(downs.size(), 1);
    ASSERT_EQ(ups.size(), 1);
    EXPECT_EQ(downs[0].button, 2);
    // Shift counts 1 and Control 2, together 3.
    EXPECT_EQ(downs[0].shift, 3);
    // A pixel is 15 twips here: 1440 to the inch at 96 pixels to the inch.
    EXPECT_DOUBLE_EQ(downs[0].x, at.x() * 15.0);
    EXPECT_DOUBLE_EQ(downs[0].y, at.y() * 15.0);
    EXPECT_EQ(ups[0].button, 2);
    EXPECT_EQ(tree.nodeAt(ups[0].x, ups[0].y), c);
}

TEST_F(TreeSelection, KeyDownHandlerCanDiscardTheKey)
{
    QList<QPair<int, int>> keys;
    QObject::connect(&tree, &TreeView::KeyDown, [&](int &keyCode, int shift) {
        keys << qMakePair(keyCode, shift);
        // 40 is the Down key. Setting the code to 0 discards the key, so the selection must stay
        // on the root.
        if (keyCode == 40)
            keyCode = 0;
    });
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(tree.selectedNode(), root) << "a discarded Down does not move";
    QTest::keyClick(&tree, Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(&tree, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&tree, Qt::Key_Escape);
    // The modifier keys come down on their own first, as they are pressed.
    EXPECT_EQ(keys, (QList<QPair<int, int>>{{40, 0}, {18, 4}, {38, 4}, {17, 2}, {86, 2}, {27, 0}}));
}

using TreeLabelEdit = TreeViewFixture;

namespace {

QLineEdit *labelEditor(TreeView &tree)
{
    // Finds a line edit anywhere below the tree, or null when there is none. An editor that is
    // closed but not yet deleted would still be found.
    return tree.findChild<QLineEdit *>();
}

// QTest::keyClicks takes ASCII only.
void typeText(QWidget *widget, const QString &text)
{
    // Each character is sent as the text of an unknown key, so letters such as ü need no key code
    // of their own.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

TEST_F(TreeLabelEdit, TypedTextPassesTheHandlerBeforeTheNodeShowsIt)
{
    const struct
    {
        const char *name;
        std::function<void(bool &, QString &)> handler;
        QString shown;
        int endKey; // 0: ended from code
    } cases[] = {
            {"kept", [](bool &, QString &) {}, u" Müller's *notes* "_s, Qt::Key_Return},
            {"changed",
             [](bool &, QString &t) { t = t.trimmed().remove(u'*'); },
             u"Müller's notes"_s,
             Qt::Key_Enter},
            {"cancelled", [](bool &cancel, QString &) { cancel = true; }, u"Beta"_s, Qt::Key_Return},
            {"ended from code", [](bool &, QString &) {}, u" Müller's *notes* "_s, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share the node, and an earlier one may have changed its text.
        b.setText(u"Beta"_s);
        tree.setSelectedNode(b);
        QStringList typed;
        const auto connection = QObject::connect(&tree,
                                                 &TreeView::AfterLabelEdit,
                                                 [&](bool &cancel, QString &text) {
                                                     // Noted before the handler may change it, so every
                                                     // row expects the same typed text whatever the node
                                                     // shows in the end.
                                                     typed << text;
                                                     c.handler(cancel, text);
                                                 });
        QTest::keyClick(&tree, Qt::Key_F2);
        ASSERT_TRUE(tree.labelEditing());
        QLineEdit *editor = labelEditor(tree);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), u"Beta"_s);
        // Typing then replaces Beta instead of adding to it.
        editor->selectAll();
        typeText(editor, u" Müller's *notes* "_s);
        if (c.endKey) {
            QTest::keyClick(editor, Qt::Key(c.endKey));
            QCoreApplication::processEvents(); // the editor commits Enter once the key is done
        } else {
            tree.endLabelEdit();
        }
        EXPECT_FALSE(tree.labelEditing());
        // One entry means that the handler was called exactly once for the edit.
        EXPECT_EQ(typed, QStringList{u" Müller's *notes* "_s});
        // In the "changed" row the handler trims the blanks and removes the stars, which leaves
        // Müller's notes. The "kept" row retains them all, and the cancelled one goes back to
        // Beta.
        EXPECT_EQ(b.text(), c.shown);
        // The handler refers to this row's list and must not be called in the next pass.
        QObject::disconnect(connection);
        // Carries out pending deletions now; otherwise the next pass could find the old editor in
        // the tree.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TreeLabelEdit, EscapeKeepsTheOldTextWithoutAfterLabelEdit)
{
    int afterEdits = 0;
    QObject::connect(&tree, &TreeView::AfterLabelEdit, [&](bool &, QString &) { ++afterEdits; });
    tree.setSelectedNode(c);
    tree.startLabelEdit();
    QLineEdit *editor = labelEditor(tree);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, u"Typed"_s);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(tree.labelEditing());
    EXPECT_EQ(c.text(), u"Gamma"_s);
    EXPECT_EQ(afterEdits, 0);
}

TEST_F(TreeLabelEdit, BeforeLabelEditCanRefuseTheEdit)
{
    int asked = 0;
    QObject::connect(&tree, &TreeView::BeforeLabelEdit, [&](bool &cancel) {
        ++asked;
        cancel = true;
    });
    tree.setSelectedNode(a);
    QTest::keyClick(&tree, Qt::Key_F2);
    tree.startLabelEdit();
    // Once for F2 and once for the call from code: both ways have to ask.
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(tree.labelEditing());
    EXPECT_FALSE(labelEditor(tree));
}

TEST_F(TreeLabelEdit, StartingTwiceAsksOnce)
{
    // The memo tree starts the edit on F2 itself and lets the key go on to the tree.
    int asked = 0;
    QObject::connect(&tree, &TreeView::BeforeLabelEdit, [&](bool &) { ++asked; });
    QObject::connect(&tree, &TreeView::KeyDown, [&](int &keyCode, int) {
        // 113 is F2. The code is left as it is, so the tree handles the key too and meets an edit
        // already running, which must not ask again.
        if (keyCode == 113)
            tree.startLabelEdit();
    });
    tree.setSelectedNode(a);
    QTest::keyClick(&tree, Qt::Key_F2);
    EXPECT_TRUE(tree.labelEditing());
    EXPECT_EQ(asked, 1);
}

TEST_F(TreeLabelEdit, ClickOnTheSelectedNodeEditsOnlyInModeZero)
{
    QStyleHints *hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    // A click starts the edit only after the time for a double click has passed. 20 ms keeps the
    // wait short and well within the 200 ms allowed below.
    hints->setMouseDoubleClickInterval(20);
    const struct
    {
        int mode;
        bool edits;
    } cases[] = {{0, true}, {1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        // The node has to be selected before the click, since a click that selects starts no edit.
        tree.setSelectedNode(b);
        tree.setLabelEditMode(c.mode);
        click(b);
        // In mode 1 this waits the full 200 ms to see that no edit comes late.
        EXPECT_EQ(QTest::qWaitFor([&] { return tree.labelEditing(); }, 200), c.edits);
        // Closes the editor of mode 0, so that mode 1 starts without an edit.
        if (QLineEdit *editor = labelEditor(tree))
            QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The interval belongs to the whole application, so later tests need the old value back.
    hints->setMouseDoubleClickInterval(interval);
}

TEST_F(TreeLabelEdit, ClickThatSelectsDoesNotStartAnEdit)
{
    QStyleHints *hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(20);
    // The fixture selected the root, so this click changes the selection to c.
    click(c);
    // The wait is five times the shortened interval, long enough for a delayed edit to show.
    EXPECT_FALSE(QTest::qWaitFor([&] { return tree.labelEditing(); }, 100));
    hints->setMouseDoubleClickInterval(interval);
}
