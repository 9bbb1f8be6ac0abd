// Deleting from the real window: the tree's Delete key, the tree toolbar, the tree's and the
// bin's pop-up menus, with what the tree shows and the memo file holds afterwards.
#include <core/Global.h>
#include <database/MemoSchema.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>

#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QMenu>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using qx::platform::TreeNode;

namespace {

// The answer queued for a message box to confirm a deletion.
constexpr int Yes = 6;

// Opens a temporary memo file in the real main window. Tests act through keys, tool bar and menus,
// then compare the tree with the rows in the file.
class MemoWindowDeletion : public testing::Test
{
protected:
    // The rows are written before the file is opened, so the tree reads them at its first filling.
    // Below the root lie a folder with one element, then two single elements.
    void SetUp() override
    {
        Global::StartArgument.clear();
        Global::UseTrash = true;
        folder = add(MemoSchema::RootID, 1, 2, u"Ordner"_s);
        inside = add(folder, 1, 10, u"Drinnen"_s);
        first = add(MemoSchema::RootID, 2, 10, u"Erste"_s);
        second = add(MemoSchema::RootID, 3, 15, u"Zweite"_s);
        window = std::make_unique<frmMDI>();
        window->Form_Load();
        window->resize(1000, 700);
        window->show();
        window->OeffneMemo(file.path());
        // The memo window is taken from the global pointer that opening the file sets; the fixture
        // does not own it.
        memo = Global::CurrentMemoWindow;
        ASSERT_NE(memo, nullptr);
    }
    // The window goes first, then the pointer to it is cleared and the bin setting put back, since
    // both are global and outlive the test.
    void TearDown() override
    {
        window.reset();
        Global::CurrentMemoWindow = nullptr;
        Global::UseTrash = false;
    }

    // The position and the type are passed as integers, the ids and the title as text, chosen by
    // the type of each value in the list.
    QString add(const QString &parent, int pos, int typ, const QString &title)
    {
        const QString id = MemoSchema::NewGuid();
        platform::ado::Command insert(file.conn(),
                                      u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?,?,?,?,?)"_s);
        for (const QVariant &v : QVariantList{id, parent, pos, typ, title})
            insert.Parameters(insert.Append(v.typeId() == QMetaType::Int ? platform::ado::adInteger
                                                                         : platform::ado::adVarChar))
                    .Value
                    = v;
        insert.Execute();
        return id;
    }
    // The name of the column is put into the statement itself, as a parameter can stand for a
    // value but not for a column. An invalid result means that the row no longer exists, which is
    // how the tests recognise a final deletion.
    QVariant column(const QString &name, const QString &id)
    {
        platform::ado::Command cmd(file.conn(), u"SELECT %1 FROM Memos WHERE ID=?"_s.arg(name));
        cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = id;
        platform::ado::Recordset rs = cmd.Execute();
        return rs.IsEOF() ? QVariant() : rs.Value(0);
    }
    platform::TreeView &tree() { return *memo->treMemo; }
    TreeNode bin() { return tree().node(MemoTreeNodes::BinKey); }
    // A click on the node's row, as the user selects it.
    void click(const QString &key)
    {
        const TreeNode node = tree().node(key);
        ASSERT_TRUE(node);
        // Scrolled into view first, because an item that is not shown has no rectangle to click
        // on.
        node.ensureVisible();
        QTreeWidgetItem *item = nullptr;
        // The items are searched by their text, and the last match wins. This works because the
        // titles in the fixture differ from each other.
        for (QTreeWidgetItem *candidate : tree().findItems(node.text(), Qt::MatchExactly | Qt::MatchRecursive))
            item = candidate;
        ASSERT_TRUE(item);
        const QRect row = tree().visualItemRect(item);
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, row.center());
        QCoreApplication::processEvents();
        // A failed assertion ends just this helper, not the test that called it, but the test
        // still counts as failed.
        ASSERT_EQ(memo->aktNode.Key, key);
    }
    // Null when either the menu or the entry is missing.
    QAction *popupAction(const QString &popup, const QString &key)
    {
        QMenu *menu = window->Dock->popupMenu(popup);
        if (!menu)
            return nullptr;
        // Sent by hand so that whatever prepares the menu before it opens runs, without a pop-up
        // that would wait for the user.
        Q_EMIT menu->aboutToShow();
        for (QAction *a : menu->actions()) {
            if (a->objectName() == key)
                return a;
        }
        return nullptr;
    }

    // Declared before the window and so destroyed after it, which keeps the file there while the
    // window has it open.
    test::TempMemoFile file;
    QString folder, inside, first, second;
    std::unique_ptr<frmMDI> window;
    frmMemo *memo = nullptr;
};

} // namespace

TEST_F(MemoWindowDeletion, DeleteKeyMovesIntoTheBinAndShiftDeleteDeletesForGood)
{
    click(first);
    test::MsgBoxAnswers answers;
    // One answer for each of the two deletions, queued before the keys are pressed because the
    // boxes appear during the key handling.
    answers.answer(Yes).answer(Yes);
    QTest::keyClick(&tree(), Qt::Key_Delete);
    EXPECT_EQ(column(u"Parent"_s, first).toString(), MemoSchema::TrashID);
    // Moving into the bin keeps the row, changes its parent and fills its Del column.
    EXPECT_FALSE(column(u"Del"_s, first).isNull());
    EXPECT_FALSE(tree().node(first));
    EXPECT_EQ(bin().text(), u"Recycle Bin (1)"_s);
    // The next element becomes current after the deletion, so Shift+Delete below acts on the
    // second one without another click.
    EXPECT_EQ(memo->aktNode.DataKey, second);

    QTest::keyClick(&tree(), Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().last().title, u"Do you really want to delete irrevocably?"_s);
    EXPECT_FALSE(column(u"ID"_s, second).isValid());
    // Still one: the second element was deleted directly and did not pass through the bin.
    EXPECT_EQ(bin().text(), u"Recycle Bin (1)"_s);
}

TEST_F(MemoWindowDeletion, ToolbarAndTreeMenuDeleteAndTheBinMenuEmptiesTheBin)
{
    // Expanded so that the element inside has a node which click() can find.
    tree().node(folder).setExpanded(true);
    click(inside);
    test::MsgBoxAnswers answers;
    // Three confirmations: the toolbar, the tree menu and the emptying of the bin.
    answers.answer(Yes).answer(Yes).answer(Yes);
    QAction *toolbarDelete = window->Dock->actionOf(window->Dock->bar(u"tbTree"_s)->entry(u"Delete"_s));
    ASSERT_TRUE(toolbarDelete);
    ASSERT_TRUE(toolbarDelete->isEnabled());
    toolbarDelete->trigger();
    EXPECT_EQ(column(u"Parent"_s, inside).toString(), MemoSchema::TrashID);
    // The emptied folder shows no expand button any more.
    EXPECT_EQ(tree().node(folder).expandButtonMode(), platform::TreeExpandButton::None);
    // The folder lost its one child and becomes current itself, so the menu's command below
    // deletes the folder.
    EXPECT_EQ(memo->aktNode.DataKey, folder);

    QAction *menuDelete = popupAction(u"ktxTreePopup"_s, u"DeleteKtx"_s);
    ASSERT_TRUE(menuDelete);
    menuDelete->trigger();
    EXPECT_EQ(column(u"Parent"_s, folder).toString(), MemoSchema::TrashID);
    // Both the element from inside and the folder are in the bin now.
    EXPECT_EQ(bin().text(), u"Recycle Bin (2)"_s);

    QAction *empty = popupAction(u"ktxTrash"_s, u"TrashCLR"_s);
    ASSERT_TRUE(empty);
    empty->trigger();
    ASSERT_EQ(answers.shown().size(), 3);
    // The box names the number of elements to be deleted, which matches the count on the bin's
    // node.
    EXPECT_EQ(answers.shown().last().title, u"To delete Elements: 2"_s);
    EXPECT_FALSE(column(u"ID"_s, folder).isValid());
    EXPECT_FALSE(column(u"ID"_s, inside).isValid());
    EXPECT_EQ(bin().text(), u"Recycle Bin (Empty)"_s);
    // All three boxes have to be real questions; a notice that the command is not there would also
    // have used up an answer.
    for (const test::ShownBox &box : answers.shown())
        EXPECT_NE(box.title, u"Not available yet"_s);
}
