// The memo tree under the mouse in the real program: dragging nodes between folders and
// into the tree of another open memo database, the context menus by element kind and right,
// and the main window's commands by the rights on the current element.
#include <support/MemoFileRows.h>

#include <core/Global.h>
#include <database/MemoFileOpener.h>
#include <database/MemoSchema.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/docking/DocumentHost.h>
#include <platform/treeview/TreeView.h>
#include <tree/LabelEditTimer.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>
#include <tree/NodeDragState.h>

#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using qx::platform::TreeNode;

namespace {

// The numbers a message box returns for these buttons. They are queued with answer() before the
// step that opens the box.
constexpr int Cancel = 2;
constexpr int Yes = 6;

// Each test starts a program of its own whose root holds the folder "Ordner" with the memo
// "Drinnen" in it, followed by the memos "Erste" and "Zweite". The strings folder, inside, first
// and second hold the keys of these elements, which name both the database rows and the tree
// nodes.
class TreeMouse : public testing::Test
{
protected:
    void SetUp() override
    {
        test::RunningProgram::Start start;
        start.autoSave = false; // leaving a changed memo asks
        program = std::make_unique<test::RunningProgram>(start);
        // The drag state is global and outlives a program object, so it is cleared here and again
        // in TearDown. A drag left over from one test would otherwise reach the next.
        Global::ResetNodeDrag();
        // With the trash in use, "Delete" moves an element into the bin, where the tests on the
        // bin look for it.
        Global::UseTrash = true;
        // The rows go straight into the database, behind the back of the tree, which is why it has
        // to be refreshed below. The numbers are position and kind: kind 2 is a folder here, 10
        // and 15 are memos.
        folder = add(db(), MemoSchema::RootID, 1, 2, u"Ordner"_s);
        inside = add(db(), folder, 1, 10, u"Drinnen"_s);
        first = add(db(), MemoSchema::RootID, 2, 10, u"Erste"_s);
        second = add(db(), MemoSchema::RootID, 3, 15, u"Zweite"_s);
        window = &program->mainWindow();
        memo = &program->memoWindow();
        // The root, current since the start, is read again with the new elements.
        memo->memoTree().EditTree(u"Refresh"_s);
        // "Drinnen" has a row on the screen only while its folder is open, and rowOf needs that
        // row.
        tree(memo).node(folder).setExpanded(true);
    }
    void TearDown() override
    {
        // Context menus are windows of their own. One that a failed test left open is closed
        // before the program behind it goes.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *menu = qobject_cast<QMenu *>(w))
                menu->hide();
        program.reset();
        Global::ResetNodeDrag();
    }

    platform::ado::Connection &db() { return program->database(); }
    test::MsgBoxAnswers &answers() { return program->answers(); }
    // The connection is a parameter so that the same helper also fills the second database of the
    // tests with two windows.
    static QString add(platform::ado::Connection &db, const QString &parent, int pos, int typ, const QString &title)
    {
        return test::addMemoFileRow(db, parent, pos, typ, title);
    }
    static QVariant column(platform::ado::Connection &db, const QString &name, const QString &id)
    {
        return test::memoFileColumn(db, name, id);
    }
    static platform::TreeView &tree(frmMemo *window) { return *window->treMemo; }
    // The centre of the node's row in the viewport of its tree.
    static QPoint rowOf(frmMemo *window, const QString &key)
    {
        platform::TreeView &t = tree(window);
        const TreeNode node = t.node(key);
        EXPECT_TRUE(node) << key.toStdString();
        // Scrolling comes before measuring, because the rectangle below is relative to the visible
        // part of the tree.
        node.ensureVisible();
        // The node is matched to its widget item by number: the iterator walks parents before
        // their children, collapsed ones included, and index() is compared with a count from 1. A
        // node with index 3 is thus the third item of the walk.
        int position = 1;
        for (QTreeWidgetItemIterator it(&t); *it; ++it, ++position) {
            if (position == node.index())
                return t.visualItemRect(*it).center();
        }
        return {};
    }
    // Presses on the node, moves with the left button beyond the drag box, over the target
    // (in another window's tree, too) and releases there.
    void dragTo(frmMemo *from, const QString &dragged, frmMemo *to, const QString &target)
    {
        QWidget *viewport = tree(from).viewport();
        const QPoint start = rowOf(from, dragged);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        // Eight pixels are enough to start the drag, which the next line insists on. That check
        // leaves only this helper when it fails; the calling test goes on.
        QTest::mouseMove(viewport, start + QPoint(8, 0));
        ASSERT_TRUE(tree(from).nodeDragRunning());
        // The widget that got the press receives all mouse events until the release, even over
        // another window. The target point is therefore translated through screen coordinates into
        // the source viewport, where it may lie outside. Within one tree the translation changes
        // nothing.
        const QPoint onTarget = viewport->mapFromGlobal(
                tree(to).viewport()->mapToGlobal(rowOf(to, target)));
        QTest::mouseMove(viewport, onTarget);
        // One more small move while the pointer is already over the target; the release then
        // happens at exactly this last point.
        QTest::mouseMove(viewport, onTarget + QPoint(1, 0));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, onTarget + QPoint(1, 0));
    }
    QStringList childTitles(frmMemo *window, const QString &key)
    {
        // Follows the sibling chain from the first child until an empty node ends it, so the
        // titles come in the order of the tree. A node without children gives an empty list.
        QStringList titles;
        for (TreeNode c = tree(window).node(key).firstChild(); c; c = c.next())
            titles << c.text();
        return titles;
    }
    void rightClick(const QString &key)
    {
        QTest::mouseClick(tree(memo).viewport(), Qt::RightButton, {}, rowOf(memo, key));
        // Lets the menu appear before shownMenu looks for it.
        QCoreApplication::processEvents();
    }
    // The entries the shown context menu offers, by tool key, separators as "|".
    QStringList shownMenu()
    {
        // The menu is found among the application's top-level windows by being visible. No visible
        // menu gives an empty list.
        QMenu *shown = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
                shown = menu;
        if (!shown)
            return {};
        QStringList entries;
        for (QAction *action : shown->actions()) {
            // Hidden entries are left out, while disabled ones stay and are marked. The empty bin
            // thus gives "TrashCLR(off)" and a filled one "TrashCLR".
            if (!action->isVisible())
                continue;
            if (action->isSeparator())
                entries << u"|"_s;
            else
                entries << action->objectName() + (action->isEnabled() ? u""_s : u"(off)"_s);
        }
        // Closing the menu is part of the job: a menu still open would be picked up by the next
        // call.
        shown->hide();
        // The menu collapses separators at its ends and doubled ones, as the user sees it.
        while (!entries.isEmpty() && entries.last() == u"|"_s)
            entries.removeLast();
        return entries;
    }
    // Looks in the main window's bars. The save button of a memo sits in that memo window's own
    // DockFormat instead.
    platform::CommandTool *tool(const QString &key) { return window->Dock->tool(key); }

    // Held by pointer so that TearDown can end the program at a fixed moment, before the drag
    // state is cleared. window and memo point into it and own nothing.
    std::unique_ptr<test::RunningProgram> program;
    QString folder, inside, first, second;
    frmMDI *window = nullptr;
    frmMemo *memo = nullptr;
};

} // namespace

TEST_F(TreeMouse, AMemoDraggedOntoAFolderGoesFirstIntoItAndOntoAMemoBeforeIt)
{
    dragTo(memo, second, memo, folder);
    EXPECT_EQ(column(db(), u"Parent"_s, second).toString(), folder);
    // The test compares positions with each other instead of with fixed numbers, as only the order
    // counts.
    EXPECT_LT(column(db(), u"Pos"_s, second).toInt(), column(db(), u"Pos"_s, inside).toInt());
    EXPECT_EQ(childTitles(memo, folder), (QStringList{u"Zweite"_s, u"Drinnen"_s}));
    // The dragged memo is the current one after the drop, and the status text shows its new path.
    EXPECT_EQ(memo->aktNode.DataKey, second);
    EXPECT_EQ(tool(u"StatMsg"_s)->Text(), u"Memos\\Ordner\\Zweite"_s);

    dragTo(memo, first, memo, inside);
    EXPECT_EQ(column(db(), u"Parent"_s, first).toString(), folder);
    EXPECT_EQ(childTitles(memo, folder), (QStringList{u"Zweite"_s, u"Erste"_s, u"Drinnen"_s}));
    const int pos = column(db(), u"Pos"_s, first).toInt();
    // The new position must lie strictly between its neighbours. An equal number would leave the
    // order open when the tree is read again.
    EXPECT_LT(column(db(), u"Pos"_s, second).toInt(), pos);
    EXPECT_LT(pos, column(db(), u"Pos"_s, inside).toInt());
    // The line goes away a little after the last move over a memo.
    for (int tick = 0; tick < 2; ++tick)
        window->tmrLabelEdit->tmrLabelEdit_Timer();
    // The line counts as gone when it is parked above the upper edge of the window, hence the
    // negative y. The timer was called by hand above to avoid waiting for it.
    EXPECT_LT(memo->findChild<QLabel *>(u"picDDM"_s)->y(), 0);
}

TEST_F(TreeMouse, TheRightButtonNeverDrags)
{
    QWidget *viewport = tree(memo).viewport();
    const QPoint start = rowOf(memo, second);
    QTest::mousePress(viewport, Qt::RightButton, {}, start);
    // Forty pixels are far more than the eight that start a drag with the left button in dragTo,
    // so distance cannot be the reason that none starts.
    QTest::mouseMove(viewport, start + QPoint(0, -40));
    EXPECT_FALSE(tree(memo).nodeDragRunning());
    QTest::mouseRelease(viewport, Qt::RightButton, {}, start + QPoint(0, -40));
    QCoreApplication::processEvents();
    // Called for its side effect only: it closes the context menu that the right button may have
    // opened.
    shownMenu();
    EXPECT_EQ(column(db(), u"Parent"_s, second).toString(), MemoSchema::RootID);
}

TEST_F(TreeMouse, ADropOnAnotherDatabasesTreeCopiesAfterItsSaveQuestion)
{
    test::TempMemoFile other;
    const QString inbox = add(other.conn(), MemoSchema::RootID, 1, 2, u"Eingang"_s);
    const QString kept = add(other.conn(), inbox, 1, 10, u"Behalten"_s);
    const QString open = add(other.conn(), MemoSchema::RootID, 2, 10, u"Offen"_s);
    window->OeffneMemo(other.path());
    // Opening a database makes its window the current one. The check below makes sure that it is
    // not the fixture's window again.
    frmMemo *target = Global::CurrentMemoWindow;
    ASSERT_NE(target, memo);
    // Both databases side by side.
    window->Dock_CommandClick(tool(u"TabVerGroup"_s));
    QCoreApplication::processEvents();
    // dragTo works with screen positions in both trees, so neither window may be hidden behind the
    // other's tab.
    ASSERT_TRUE(memo->isVisible() && target->isVisible());
    tree(target).node(inbox).setExpanded(true);
    QTest::mouseClick(tree(target).viewport(), Qt::LeftButton, {}, rowOf(target, open));
    ASSERT_EQ(target->aktNode.DataKey, open);
    target->DockFormat->tool(u"Save"_s)->setEnabled(true); // typed, not saved

    // The answer is queued first because the box comes up inside dragTo, at the release of the
    // button.
    answers().answer(Cancel);
    dragTo(memo, folder, target, kept);
    ASSERT_EQ(answers().shown().size(), 1);
    EXPECT_EQ(answers().shown().first().title, u"Offen save?"_s);
    EXPECT_EQ(childTitles(target, inbox), QStringList{u"Behalten"_s}) << "cancelled: no copy";
    EXPECT_EQ(target->aktNode.DataKey, open);

    // With nothing left to save, the same drag goes through without a question, and no answer is
    // queued for it.
    target->DockFormat->tool(u"Save"_s)->setEnabled(false);
    dragTo(memo, folder, target, kept);
    // The copy with its contents goes before the memo it was dropped on; the source stays.
    EXPECT_EQ(childTitles(target, inbox), (QStringList{u"Ordner"_s, u"Behalten"_s}));
    // The copy stands first in the folder, in front of "Behalten", and must have a key of its own.
    const QString copy = tree(target).node(inbox).firstChild().dataKey();
    EXPECT_NE(copy, folder);
    EXPECT_EQ(column(other.conn(), u"Parent"_s, copy).toString(), inbox);
    // Reads the children of the copy from the database, to show that the folder took its memo
    // along and not just its own row.
    platform::ado::Command below(other.conn(), u"SELECT Titel FROM Memos WHERE Parent=?"_s);
    below.Parameters(below.Append(platform::ado::adVarChar)).Value = copy;
    EXPECT_EQ(below.Execute().Value(0).toString(), u"Drinnen"_s);
    EXPECT_LT(column(other.conn(), u"Pos"_s, copy).toInt(), column(other.conn(), u"Pos"_s, kept).toInt());
    EXPECT_EQ(column(db(), u"Parent"_s, folder).toString(), MemoSchema::RootID);
    EXPECT_EQ(target->aktNode.DataKey, copy);

    // From the bin nothing crosses into another database.
    answers().answer(Yes);
    // EditTree works on the current element, so the memo is clicked before it is deleted. The
    // queued Yes confirms the deletion.
    QTest::mouseClick(tree(memo).viewport(), Qt::LeftButton, {}, rowOf(memo, second));
    memo->memoTree().EditTree(u"Delete"_s);
    tree(memo).node(MemoTreeNodes::BinKey).setExpanded(true);
    // The drag itself does start in the bin, as dragTo checks. It is the drop that must have no
    // effect: the list below is the one from before.
    dragTo(memo, second, target, kept);
    EXPECT_EQ(childTitles(target, inbox), (QStringList{u"Ordner"_s, u"Behalten"_s}));
}

TEST_F(TreeMouse, AMoveOrACopyIntoAReadOnlyDatabaseSaysWhyAndChangesNothing)
{
    test::TempMemoFile other;
    const QString inbox = add(other.conn(), MemoSchema::RootID, 1, 2, u"Eingang"_s);
    const QString kept = add(other.conn(), inbox, 1, 10, u"Behalten"_s);
    const QString loose = add(other.conn(), MemoSchema::RootID, 2, 10, u"Lose"_s);
    // Root writes any file: the opener is told that this one is write-protected.
    const QString path = other.path();
    // The hook returns the reason why a file is write-protected, or an empty string for a writable
    // one. Only the second database gets a reason, so the fixture's own stays writable.
    MemoFileOpener::ReadOnlyProbe = [path](const QString &opened) {
        return opened == path ? u"the file is write-protected"_s : QString();
    };
    // The hook is static and would also affect later tests. The guard clears it even when an
    // ASSERT leaves the test early.
    auto probed = qScopeGuard([] { MemoFileOpener::ReadOnlyProbe = {}; });
    window->OeffneMemo(other.path());
    frmMemo *target = Global::CurrentMemoWindow;
    ASSERT_NE(target, memo);
    ASSERT_TRUE(target->isReadOnly());
    window->Dock_CommandClick(tool(u"TabVerGroup"_s));
    QCoreApplication::processEvents();
    ASSERT_TRUE(memo->isVisible() && target->isVisible());
    tree(target).node(inbox).setExpanded(true);
    // The expected text takes the reason from the window itself, so the check follows whatever
    // wording the probe above supplies.
    const QString said = u"The memo database is open read-only: "_s + target->ReadOnlyReason
                         + u".\r\rNothing in it can be changed."_s;

    // Within the read-only database, and from the other window into it.
    answers().answer(1).answer(1);
    dragTo(target, loose, target, inbox);
    dragTo(memo, folder, target, kept);
    ASSERT_EQ(answers().shown().size(), 2);
    for (const test::ShownBox &box : answers().shown()) {
        EXPECT_EQ(box.prompt, said);
        EXPECT_EQ(box.title, u"Read-only"_s);
    }
    EXPECT_EQ(childTitles(target, inbox), QStringList{u"Behalten"_s});
    EXPECT_EQ(column(other.conn(), u"Parent"_s, loose).toString(), MemoSchema::RootID);
    platform::ado::Command count(other.conn(), u"SELECT COUNT(*) FROM Memos"_s);
    const int rows = count.Execute().Value(0).toInt();
    // The elements are "Eingang", "Behalten" and "Lose", which makes 3 + 2 = 5 rows. A copied
    // "Ordner" with its memo would raise the count to 7, even if the tree did not show it.
    EXPECT_EQ(rows, 3 + 2) << "the three elements, the root and the bin";
}

TEST_F(TreeMouse, TheContextMenuFitsTheElementKindAndTheRights)
{
    // Expected entries are compared as whole lists, so an additional entry or a different order
    // fails just like a missing one.
    const struct
    {
        const char *name;
        QString node;
        QStringList entries;
    } cases[] = {
            {"memo",
             first,
             {u"NeuMemoWas"_s, u"RenameKtx"_s, u"DeleteKtx"_s, u"Expire"_s, u"SetBookmark"_s,
              u"SetBookmarkAsFile"_s, u"SubImport"_s, u"SubExport"_s, u"NodeCopy"_s,
              u"NodeMove"_s, u"SendMemoAsMailMSG"_s, u"OutlookElement"_s, u"MerkeLastMemo"_s,
              u"Add2Favoriten"_s, u"NodeTag"_s, u"NodeColor"_s, u"QXPass"_s}},
            {"folder",
             folder,
             {u"NeuMemoWas"_s, u"SubAnsicht"_s, u"RenameKtx"_s, u"DeleteKtx"_s,
              u"SetBookmark"_s, u"SetBookmarkAsFile"_s, u"SubImport"_s, u"SubExport"_s,
              u"NodeCopy"_s, u"NodeMove"_s, u"SendMemoAsMailMSG"_s, u"OutlookElement"_s,
              u"MerkeLastMemo"_s, u"Add2Favoriten"_s, u"NodeTag"_s, u"NodeColor"_s}},
            {"empty bin",
             MemoTreeNodes::BinKey,
             {u"TrashCLR(off)"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rightClick(c.node);
        EXPECT_EQ(shownMenu(), c.entries);
    }
    // The folder's view sub-menu offers expanding or collapsing by its state.
    EXPECT_TRUE(tool(u"CollapseKtx"_s)->Visible());
    EXPECT_FALSE(tool(u"ExpandKtx"_s)->Visible());

    answers().answer(Yes);
    QTest::mouseClick(tree(memo).viewport(), Qt::LeftButton, {}, rowOf(memo, second));
    memo->memoTree().EditTree(u"Delete"_s);
    rightClick(MemoTreeNodes::BinKey);
    EXPECT_EQ(shownMenu(), QStringList{u"TrashCLR"_s}) << "something to empty";
}

TEST_F(TreeMouse, TheRightsDecideTheCommandsAndTheSameStateIsNotAppliedTwice)
{
    // Lists only the commands that matter for each element, those that must be usable and those
    // that must not. The folder is the first child of the root, so it can go down but not up; for
    // the last memo it is the other way round.
    const struct
    {
        const char *name;
        QString node;
        QStringList on, off;
    } cases[] = {
            {"root",
             MemoSchema::RootID,
             {u"Expand"_s, u"NeuOrdner"_s},
             {u"NodeMove"_s, u"NodeCopy"_s, u"NodeColor"_s, u"NodeTag"_s, u"PosUp"_s,
              u"PosDown"_s, u"Delete"_s, u"rDel"_s}},
            {"first of a folder",
             folder,
             {u"PosDown"_s, u"PosBottom"_s, u"Expand"_s, u"NodeColor"_s, u"rEdit"_s},
             {u"PosUp"_s, u"PosTop"_s, u"TimeStamp"_s, u"InsertDate"_s, u"SubLink"_s}},
            {"last memo",
             second,
             {u"PosUp"_s, u"TimeStamp"_s, u"NodeCopy"_s, u"Rename"_s},
             {u"PosDown"_s, u"Expand"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(tree(memo).viewport(), Qt::LeftButton, {}, rowOf(memo, c.node));
        for (const QString &key : c.on)
            EXPECT_TRUE(tool(key)->Enabled()) << key.toStdString();
        for (const QString &key : c.off)
            EXPECT_FALSE(tool(key)->Enabled()) << key.toStdString();
        // The tree accepts drops from outside only while the current element may be edited: mode 1
        // if so, otherwise 0.
        EXPECT_EQ(tree(memo).oleDropMode(), memo->rEditTestObOK ? 1 : 0);
    }
    // The same element and rights leave the bars alone; a forced call sets them again.
    tool(u"Rename"_s)->setEnabled(false);
    memo->SetRechte(false);
    EXPECT_FALSE(tool(u"Rename"_s)->Enabled());
    memo->SetRechte(true);
    EXPECT_TRUE(tool(u"Rename"_s)->Enabled());

    // Inside the bin nothing is edited: no new elements there, no copy out of it.
    answers().answer(Yes);
    // The memo clicked last in the loop above is still the current element, so this deletes
    // "Zweite".
    memo->memoTree().EditTree(u"Delete"_s);
    tree(memo).node(MemoTreeNodes::BinKey).setExpanded(true);
    QTest::mouseClick(tree(memo).viewport(), Qt::LeftButton, {}, rowOf(memo, second));
    ASSERT_EQ(memo->aktNode.DataKey, second);
    for (const QString &key : {u"NeuOrdner"_s, u"NeuMemoSplit"_s, u"TimeStamp"_s, u"NodeCopy"_s,
                               u"PosUp"_s, u"Rename"_s})
        EXPECT_FALSE(tool(key)->Enabled()) << key.toStdString();
    EXPECT_EQ(tree(memo).oleDropMode(), 0);
}
