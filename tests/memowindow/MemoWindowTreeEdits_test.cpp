// The tree's edits from the real window: deleting by the Delete key, the tree toolbar and the
// pop-up menus; moving and sorting by the toolbar and menus; the move/copy dialog within a
// database and into another open one; with what the tree shows and the databases hold.
#include <support/MemoFileRows.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <database/MemoSchema.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/docking/DocumentHost.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>
#include <tree/frmMoveCopy.h>

#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using qx::platform::TreeNode;

namespace {

// Drives the tree edits of one real main window and compares three views of each result: the nodes
// the tree shows, the window's current node in aktNode, and the rows read straight from the
// database file. The fixture writes the rows first and opens the window on them afterwards. Edits
// that ask a question or open a dialog block until it is answered, so a test queues its answers,
// in the order the boxes will appear, before it triggers the command. The dialog tests queue a
// function that works the move/copy dialog while it is open and leaves its findings in captured
// variables.
constexpr int Yes = 6;

class MemoWindowTreeEdits : public testing::Test
{
protected:
    void SetUp() override
    {
        Global::StartArgument.clear();
        // With the bin in use a plain delete moves the row under MemoSchema::TrashID, which most
        // tests here rely on; TearDown switches it off again because the flag is global and would
        // reach later tests.
        Global::UseTrash = true;
        // The rows must be in the file before OeffneMemo reads it. The positions 1, 2 and 3 below
        // the root give the starting order Ordner, Erste, Zweite that the sorting test builds on.
        folder = add(MemoSchema::RootID, 1, 2, u"Ordner"_s);
        inside = add(folder, 1, 10, u"Drinnen"_s);
        first = add(MemoSchema::RootID, 2, 10, u"Erste"_s);
        second = add(MemoSchema::RootID, 3, 15, u"Zweite"_s);
        window = std::make_unique<frmMDI>();
        MainWindowStart::Connect(*window);
        window->Form_Load();
        window->resize(1000, 700);
        window->show();
        window->OeffneMemo(file.path());
        // The pointer is only borrowed from the global; the window behind it goes away with
        // frmMDI, so nothing may use it after TearDown resets the window.
        memo = Global::CurrentMemoWindow;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null memo; TearDown still runs.
        ASSERT_NE(memo, nullptr);
    }
    void TearDown() override
    {
        // The window is closed while the current window is still set, and only then is the global
        // cleared, so that no dangling pointer is left for the next test.
        window.reset();
        Global::CurrentMemoWindow = nullptr;
        Global::UseTrash = false;
    }

    QString add(const QString &parent, int pos, int typ, const QString &title)
    {
        return test::addMemoFileRow(file.conn(), parent, pos, typ, title);
    }
    // Reads the stored value past the window, so a check here proves the file and not just the
    // display. The tests take an invalid variant of the ID column as the sign that the row is
    // gone.
    QVariant column(const QString &name, const QString &id)
    {
        return test::memoFileColumn(file.conn(), name, id);
    }
    platform::TreeView &tree() { return *memo->treMemo; }
    TreeNode bin() { return tree().node(MemoTreeNodes::BinKey); }
    // A click on the node's row, as the user selects it.
    void click(const QString &key)
    {
        const TreeNode node = tree().node(key);
        ASSERT_TRUE(node);
        // The row has to lie in the viewport before its rectangle is taken, or the click would
        // land beside it.
        node.ensureVisible();
        QTreeWidgetItem *item = nullptr;
        // The item is looked up by its title, not by its key, and the last match wins. Titles
        // therefore have to be unique in the tree for the click to hit the intended node.
        for (QTreeWidgetItem *candidate :
             tree().findItems(node.text(), Qt::MatchExactly | Qt::MatchRecursive))
            item = candidate;
        ASSERT_TRUE(item);
        const QRect row = tree().visualItemRect(item);
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, row.center());
        QCoreApplication::processEvents();
        // Confirms that the window followed the click, since the commands triggered next act on
        // the current node. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(memo->aktNode.Key, key);
    }
    QAction *toolbarAction(const QString &key)
    {
        return window->Dock->actionOf(window->Dock->bar(u"tbTree"_s)->entry(key));
    }
    // Follows the sibling chain of the direct children, so the result holds the order the tree
    // shows; deeper levels are left out.
    QStringList childTitles(const QString &key)
    {
        QStringList titles;
        for (TreeNode c = tree().node(key).firstChild(); c; c = c.next())
            titles << c.text();
        return titles;
    }
    // Fetches an entry without putting the menu on the screen. Returns null for an unknown menu as
    // well as for a missing entry, so callers assert the result before they trigger it.
    QAction *popupAction(const QString &popup, const QString &key)
    {
        QMenu *menu = window->Dock->popupMenu(popup);
        if (!menu)
            return nullptr;
        // Stands in for opening the menu: whatever prepares the entries on this signal has to run
        // before they are searched.
        Q_EMIT menu->aboutToShow();
        for (QAction *a : menu->actions()) {
            if (a->objectName() == key)
                return a;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the database file declared here outlives the
    // window that has it open.
    test::TempMemoFile file;
    QString folder, inside, first, second;
    std::unique_ptr<frmMDI> window;
    frmMemo *memo = nullptr;
};

} // namespace

TEST_F(MemoWindowTreeEdits, DeleteKeyMovesIntoTheBinAndShiftDeleteDeletesForGood)
{
    click(first);
    test::MsgBoxAnswers answers;
    // One Yes for the move into the bin and one for the irrevocable delete.
    answers.answer(Yes).answer(Yes);
    QTest::keyClick(&tree(), Qt::Key_Delete);
    // The row survives with the bin as its parent and a Del mark; only its node at the old place
    // is gone.
    EXPECT_EQ(column(u"Parent"_s, first).toString(), MemoSchema::TrashID);
    EXPECT_FALSE(column(u"Del"_s, first).isNull());
    EXPECT_FALSE(tree().node(first));
    EXPECT_EQ(bin().text(), u"Recycle Bin (1)"_s);
    // The selection moves on to the next sibling, and that makes Zweite the target of the next key
    // press without another click.
    EXPECT_EQ(memo->aktNode.DataKey, second);

    QTest::keyClick(&tree(), Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().last().title, u"Do you really want to delete irrevocably?"_s);
    // With Shift the row itself disappears, and the bin still counts one element because Zweite
    // never passed through it.
    EXPECT_FALSE(column(u"ID"_s, second).isValid());
    EXPECT_EQ(bin().text(), u"Recycle Bin (1)"_s);
}

TEST_F(MemoWindowTreeEdits, ToolbarAndTreeMenuDeleteAndTheBinMenuEmptiesTheBin)
{
    // Drinnen is on a visible row only when its folder is open, and the click needs that row.
    tree().node(folder).setExpanded(true);
    click(inside);
    test::MsgBoxAnswers answers;
    // The answers are used up in this order: toolbar delete, menu delete, emptying the bin.
    answers.answer(Yes).answer(Yes).answer(Yes);
    QAction *toolbarDelete = window->Dock->actionOf(
            window->Dock->bar(u"tbTree"_s)->entry(u"Delete"_s));
    ASSERT_TRUE(toolbarDelete);
    ASSERT_TRUE(toolbarDelete->isEnabled());
    toolbarDelete->trigger();
    EXPECT_EQ(column(u"Parent"_s, inside).toString(), MemoSchema::TrashID);
    // The emptied folder shows no expand button any more.
    EXPECT_EQ(tree().node(folder).expandButtonMode(), platform::TreeExpandButton::None);
    // Drinnen had no sibling, so its parent becomes current and the menu command below deletes the
    // folder.
    EXPECT_EQ(memo->aktNode.DataKey, folder);

    QAction *menuDelete = popupAction(u"ktxTreePopup"_s, u"DeleteKtx"_s);
    ASSERT_TRUE(menuDelete);
    menuDelete->trigger();
    EXPECT_EQ(column(u"Parent"_s, folder).toString(), MemoSchema::TrashID);
    // Two elements, since Drinnen was put into the bin on its own before its folder followed.
    EXPECT_EQ(bin().text(), u"Recycle Bin (2)"_s);

    QAction *empty = popupAction(u"ktxTrash"_s, u"TrashCLR"_s);
    ASSERT_TRUE(empty);
    empty->trigger();
    ASSERT_EQ(answers.shown().size(), 3);
    EXPECT_EQ(answers.shown().last().title, u"To delete Elements: 2"_s);
    EXPECT_FALSE(column(u"ID"_s, folder).isValid());
    EXPECT_FALSE(column(u"ID"_s, inside).isValid());
    EXPECT_EQ(bin().text(), u"Recycle Bin (Empty)"_s);
    for (const test::ShownBox &box : answers.shown())
        EXPECT_NE(box.title, Global::UnsetHookTitle());
}

namespace {

// Works the move/copy dialog as the user does: picks a destination and confirms.
frmMoveCopy &moveCopyDialog(QDialog &dialog)
{
    auto *form = qobject_cast<frmMoveCopy *>(&dialog);
    EXPECT_TRUE(form);
    return *form;
}

// Takes the first node with this title from the whole dialog tree. The empty node it returns
// otherwise tests as false, which is how a test checks that a place is not offered.
TreeNode dialogNode(frmMoveCopy &form, const QString &title)
{
    for (const TreeNode &n : form.treMemo->allNodes()) {
        if (n.text() == title)
            return n;
    }
    return {};
}

void clickDialogNode(frmMoveCopy &form, const QString &title)
{
    const TreeNode n = dialogNode(form, title);
    ASSERT_TRUE(n) << title.toStdString();
    // Selecting in code is not a user's click, so the click signal is sent separately for the
    // dialog to take the node as its destination.
    form.treMemo->setSelectedNode(n);
    Q_EMIT form.treMemo->NodeClick(n);
}

} // namespace

TEST_F(MemoWindowTreeEdits, ToolbarPositionsAndTheViewMenuSortMoveInTheTreeAndTheFile)
{
    click(second);
    toolbarAction(u"PosUp"_s)->trigger();
    // Up swaps Zweite with its neighbour Erste; PosTop then carries it past Ordner as well.
    EXPECT_EQ(childTitles(MemoSchema::RootID), (QStringList{u"Ordner"_s, u"Zweite"_s, u"Erste"_s}));
    EXPECT_LT(column(u"Pos"_s, second).toInt(), column(u"Pos"_s, first).toInt());
    toolbarAction(u"PosTop"_s)->trigger();
    EXPECT_EQ(childTitles(MemoSchema::RootID), (QStringList{u"Zweite"_s, u"Ordner"_s, u"Erste"_s}));
    // First now: up is off, down is on.
    EXPECT_FALSE(window->Dock->tool(u"PosUp"_s)->Enabled());
    EXPECT_TRUE(window->Dock->tool(u"PosDown"_s)->Enabled());

    // The sort works on the children of the current node, so the root has to be selected first.
    click(MemoSchema::RootID);
    QAction *sort = nullptr;
    QMenu *menu = window->Dock->popupMenu(u"SubNodeSort"_s);
    ASSERT_TRUE(menu);
    Q_EMIT menu->aboutToShow();
    for (QAction *a : menu->actions())
        if (a->objectName() == u"SortDown")
            sort = a;
    ASSERT_TRUE(sort);
    sort->trigger();
    // Descending by title gives Zweite, Ordner, Erste, the same order PosTop left. The tree alone
    // would not show much, so the stored positions 1 and 3 are checked too.
    EXPECT_EQ(childTitles(MemoSchema::RootID), (QStringList{u"Zweite"_s, u"Ordner"_s, u"Erste"_s}));
    EXPECT_EQ(column(u"Pos"_s, second).toInt(), 1);
    EXPECT_EQ(column(u"Pos"_s, first).toInt(), 3);
}

TEST_F(MemoWindowTreeEdits, TheMoveDialogPutsTheElementFirstIntoTheChosenFolder)
{
    click(second);
    test::MsgBoxAnswers answers;
    QString caption;
    // Starts as true so that the check after the command fails if the dialog function never ran.
    bool listShown = true;
    answers.answerWith([&](QDialog &dialog) {
        frmMoveCopy &form = moveCopyDialog(dialog);
        caption = form.windowTitle();
        // With a single database open there is no target to choose, and the database list stays
        // hidden.
        listShown = form.cboZielDB->isVisible();
        // The tree offers the root and its folders, never the bin; the source's place is chosen.
        EXPECT_EQ(form.treMemo->selectedNode().text(), u"Memos"_s);
        EXPECT_FALSE(dialogNode(form, u"Recycle Bin (Empty)"_s));
        clickDialogNode(form, u"Ordner"_s);
        form.cmdMoveCopy->click();
    });
    toolbarAction(u"NodeMove"_s)->trigger();
    EXPECT_EQ(caption, u"Move Memo to..."_s);
    EXPECT_FALSE(listShown);
    EXPECT_EQ(column(u"Parent"_s, second).toString(), folder);
    // Drinnen had position 1 in the folder, so the moved memo must get or force a smaller number
    // than its new neighbour to come first.
    EXPECT_LT(column(u"Pos"_s, second).toInt(), column(u"Pos"_s, inside).toInt());
    EXPECT_EQ(childTitles(folder), (QStringList{u"Zweite"_s, u"Drinnen"_s}));
    EXPECT_EQ(memo->aktNode.DataKey, second);
    EXPECT_EQ(tree().selectedNode().dataKey(), second);
}

TEST_F(MemoWindowTreeEdits, TheMovedFolderCannotBeOpenedAndNotBeMovedIntoItself)
{
    click(folder);
    test::MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &dialog) {
        frmMoveCopy &form = moveCopyDialog(dialog);
        EXPECT_EQ(form.windowTitle(), u"Move Folder to..."_s);
        // For a folder the dialog starts on the folder itself, whereas a memo's dialog starts on
        // its parent.
        const TreeNode self = form.treMemo->selectedNode();
        EXPECT_EQ(self.text(), u"Ordner"_s);
        // The folder does have a child, yet expanding it is refused, so nothing below it can be
        // picked as the destination.
        self.setExpanded(true);
        EXPECT_FALSE(self.expanded());
        EXPECT_EQ(self.expandButtonMode(), platform::TreeExpandButton::None);
        form.cmdMoveCopy->click(); // the folder itself: refused, the dialog stays
        EXPECT_TRUE(form.isVisible());
        // Ends the dialog without a move; the toolbar trigger returns only once it is closed.
        form.cmdAction[0]->click();
    });
    // Answers the refusal box, which appears while the dialog function above is still running and
    // is therefore the second box shown.
    answers.answer(1);
    toolbarAction(u"NodeMove"_s)->trigger();
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().at(1).title, u"Execution is not possible."_s);
    EXPECT_EQ(answers.shown().at(1).prompt, u"You can not move a folder is not in itself."_s);
    EXPECT_EQ(column(u"Parent"_s, folder).toString(), MemoSchema::RootID);
}

TEST_F(MemoWindowTreeEdits, AThreeLevelFolderGoesIntoTheBinAndComesBackByTheMoveDialog)
{
    // Builds Ordner > Ebene 2 > Ebene 3 > Tief beside Drinnen, so that the delete has to reach
    // several levels.
    const QString level2 = add(folder, 2, 2, u"Ebene 2"_s);
    const QString level3 = add(level2, 1, 2, u"Ebene 3"_s);
    const QString deep = add(level3, 1, 10, u"Tief"_s);
    click(folder);
    test::MsgBoxAnswers answers;
    answers.answer(Yes);
    toolbarAction(u"Delete"_s)->trigger();
    // The Del mark is set on every row of the branch, not just on the folder that was deleted, and
    // the bin counts all five.
    for (const QString &id : {folder, inside, level2, level3, deep})
        EXPECT_FALSE(column(u"Del"_s, id).isNull());
    EXPECT_EQ(bin().text(), u"Recycle Bin (5)"_s);

    // The folder's row now lies under the bin, which must be open before it can be clicked.
    bin().setExpanded(true);
    click(folder);
    bool startedEnabled = true;
    answers.answerWith([&](QDialog &dialog) {
        frmMoveCopy &form = moveCopyDialog(dialog);
        // No destination is chosen when the element comes from the bin, so the button stays off
        // until a node is clicked.
        startedEnabled = form.cmdMoveCopy->isEnabled();
        clickDialogNode(form, u"Memos"_s);
        EXPECT_TRUE(form.cmdMoveCopy->isEnabled());
        form.cmdMoveCopy->click();
    });
    // Inside the bin the tree's move command is off (nothing there is editable); the folder
    // list's "NodesMove" opens the same dialog on the element.
    EXPECT_FALSE(window->Dock->tool(u"NodeMove"_s)->Enabled());
    memo->NodesMoveCopy(/*doMove*/ true);
    EXPECT_FALSE(startedEnabled);
    EXPECT_EQ(column(u"Parent"_s, folder).toString(), MemoSchema::RootID);
    // Only the top folder changes its parent; the rows below keep theirs and come along with it,
    // while the Del mark is cleared on each of them.
    EXPECT_EQ(column(u"Parent"_s, deep).toString(), level3);
    for (const QString &id : {folder, inside, level2, level3, deep})
        EXPECT_TRUE(column(u"Del"_s, id).isNull());
    EXPECT_EQ(bin().text(), u"Recycle Bin (Empty)"_s);
    EXPECT_EQ(tree().node(folder).parent().dataKey(), MemoSchema::RootID);
    tree().node(folder).setExpanded(true);
    EXPECT_EQ(childTitles(folder), (QStringList{u"Drinnen"_s, u"Ebene 2"_s}));
}

TEST_F(MemoWindowTreeEdits, TheCopyDialogCopiesIntoAnotherOpenDatabase)
{
    test::TempMemoFile other;
    const QString inbox = test::addMemoFileRow(other.conn(), MemoSchema::RootID, 1, 2, u"Eingang"_s);
    window->OeffneMemo(other.path());
    frmMemo *otherMemo = Global::CurrentMemoWindow;
    ASSERT_NE(otherMemo, memo);
    // Back to the first database, where the folder is copied from.
    window->Documents->activate(u"f "_s + QString::number(memo->WindowHandle()));
    // Activating the document has to switch the global back, because the copy command works on the
    // current window.
    ASSERT_EQ(Global::CurrentMemoWindow, memo);
    click(folder);

    test::MsgBoxAnswers answers;
    QStringList offered;
    answers.answerWith([&](QDialog &dialog) {
        frmMoveCopy &form = moveCopyDialog(dialog);
        EXPECT_EQ(form.windowTitle(), u"Copy Folder to..."_s);
        for (int i = 0; i < form.cboZielDB->count(); ++i)
            offered << form.cboZielDB->itemText(i);
        // Entry 0 is the active database and entry 1 the other one. The switch comes first, since
        // Eingang exists only in the other file's tree.
        form.cboZielDB->setCurrentIndex(1);
        clickDialogNode(form, u"Eingang"_s);
        form.cmdMoveCopy->click();
    });
    toolbarAction(u"NodeCopy"_s)->trigger();
    EXPECT_EQ(offered, (QStringList{u"<Active Database>"_s, otherMemo->windowTitle()}));
    // The copy is in the other file under a new id; the source stays.
    platform::ado::Command copied(other.conn(),
                                  u"SELECT ID FROM Memos WHERE Parent=? AND Titel='Ordner'"_s);
    // Append hands back what Parameters needs to reach the new parameter, whose value fills the
    // question mark in the statement.
    copied.Parameters(copied.Append(platform::ado::adVarChar)).Value = inbox;
    platform::ado::Recordset rs = copied.Execute();
    ASSERT_FALSE(rs.IsEOF());
    const QString copy = rs.Value(0).toString();
    EXPECT_NE(copy, folder);
    platform::ado::Command below(other.conn(), u"SELECT Titel FROM Memos WHERE Parent=?"_s);
    below.Parameters(below.Append(platform::ado::adVarChar)).Value = copy;
    // The copied folder brings its child along, found here under the new id.
    EXPECT_EQ(below.Execute().Value(0).toString(), u"Drinnen"_s);
    EXPECT_EQ(column(u"Parent"_s, folder).toString(), MemoSchema::RootID);
    // The other window shows and selects the copy.
    EXPECT_EQ(otherMemo->treMemo->selectedNode().dataKey(), copy);
    EXPECT_EQ(otherMemo->aktNode.DataKey, copy);
}

TEST_F(MemoWindowTreeEdits, ACopyIntoAnotherWindowAsksBeforeItLeavesItsChangedMemo)
{
    test::TempMemoFile other;
    const QString inbox = test::addMemoFileRow(other.conn(), MemoSchema::RootID, 1, 2, u"Eingang"_s);
    const QString typed = test::addMemoFileRow(other.conn(), MemoSchema::RootID, 2, 10, u"Offen"_s);
    window->OeffneMemo(other.path());
    frmMemo *otherMemo = Global::CurrentMemoWindow;
    const TreeNode open = otherMemo->treMemo->node(typed);
    otherMemo->treMemo->setSelectedNode(open);
    Q_EMIT otherMemo->treMemo->NodeClick(open);
    ASSERT_EQ(otherMemo->aktNode.DataKey, typed);
    // An enabled Save tool is what marks the memo as changed; the last check of this test reads
    // the same state through hasUnsavedChanges.
    otherMemo->DockFormat->tool(u"Save"_s)->setEnabled(true); // typed, not saved
    window->Documents->activate(u"f "_s + QString::number(memo->WindowHandle()));
    click(first);

    test::MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &dialog) {
        frmMoveCopy &form = moveCopyDialog(dialog);
        form.cboZielDB->setCurrentIndex(1);
        clickDialogNode(form, u"Eingang"_s);
        form.cmdMoveCopy->click();
    });
    answers.answer(2); // Cancel: the other window keeps its memo
    toolbarAction(u"NodeCopy"_s)->trigger();
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().at(1).title, u"Offen save?"_s);
    platform::ado::Command copied(other.conn(), u"SELECT COUNT(*) FROM Memos WHERE Parent=?"_s);
    copied.Parameters(copied.Append(platform::ado::adVarChar)).Value = inbox;
    // Cancel keeps the other window on its memo but does not undo the copy: one row is in the
    // target folder.
    EXPECT_EQ(copied.Execute().Value(0).toInt(), 1);
    EXPECT_EQ(otherMemo->aktNode.DataKey, typed);
    EXPECT_TRUE(otherMemo->hasUnsavedChanges());
}
