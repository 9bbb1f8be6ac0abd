// The tree column without its window: the first filling with the start element, opening a node
// as the current element, and the root opened again with the tree read anew.
#include <memowindow/MemoTreeColumn.h>

#include <core/FakeMainWindow.h>
#include <core/Global.h>
#include <database/MemoDatabases.h>
#include <platform/ado/Command.h>
#include <platform/runtime/ComError.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>

#include <support/MsgBoxAnswers.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;
using qx::platform::TreeNode;

namespace {

const QString User = u"{AAAAAAAA-0000-4000-8000-000000000001}"_s;

// The fixture is both the database, run once for each kind, and the host of the column. What the
// column asks to open is written into a list.
class TreeColumn : public EitherMemoDatabase, public MemoTreeColumn::Host
{
protected:
    void SetUp() override
    {
        EitherMemoDatabase::SetUp();
        // A skip in the base class ends just that function and not this one. Without the check the
        // set-up would go on without a usable database.
        if (IsSkipped())
            return;
        // The session needs its connection, table and kind of database before the commands are
        // prepared from it.
        session.DB = &conn();
        session.MemoTable = table();
        session.IsSQLDB = isSQL();
        session.UserID = User;
        session.aktDBID = QString::number(aktDBID);
        session.rEdit = true;
        PrepareMemoCommands(session, {});
        // The memo lies inside the folder and not directly below the root, so opening it has to
        // reach a deeper level of the tree.
        folder = addElement(MemoSchema::RootID, 1, 2, u"Mappe"_s);
        memo = addElement(folder, 1, 10, u"Notiz"_s);
        column = std::make_unique<MemoTreeColumn>(session, *this, &mainWindow);
        // As the window wires it: a click on a node opens it through the column.
        column->memoTree().hooks().MyNodeClick = [this](const TreeNode &node, bool visible) {
            column->openTreeNode(node, visible);
        };
    }
    // The column goes while the session, the main window and the connection it works with still
    // exist.
    void TearDown() override { column.reset(); }

    // Keeps the id of the element opened, with " hidden" added when the memo is not to be shown.
    void MyNodeClick(MemoNode &node, bool memoVisible) override
    {
        // The window opens the session's current element.
        EXPECT_EQ(&node, &session.aktNode);
        opened << node.DataKey + (memoVisible ? QString() : u" hidden"_s);
    }

    // Writes the row straight into the table, past the tree, so a filled tree does not learn of
    // it. The parameters are appended in the order of the question marks, and the new id is
    // returned.
    QString addElement(const QString &parent, int pos, int typ, const QString &title)
    {
        const QString id = MemoSchema::NewGuid();
        platform::ado::Command insert(
                conn(), u"INSERT INTO %1 (ID,Parent,Pos,Typ,Titel) VALUES (?,?,?,?,?)"_s.arg(table()));
        insert.Parameters(insert.Append(platform::ado::adVarChar)).Value = id;
        insert.Parameters(insert.Append(platform::ado::adVarChar)).Value = parent;
        insert.Parameters(insert.Append(platform::ado::adSmallInt)).Value = pos;
        insert.Parameters(insert.Append(platform::ado::adTinyInt)).Value = typ;
        insert.Parameters(insert.Append(platform::ado::adVarWChar)).Value = title;
        insert.Execute();
        return id;
    }

    platform::TreeView &view() { return *column->view(); }

    FakeMainWindow mainWindow;
    MemoSession session;
    std::unique_ptr<MemoTreeColumn> column;
    QString folder, memo;
    QStringList opened;
};

} // namespace

TEST_P(TreeColumn, FillingOpensTheRememberedStartElementOrForgetsOneThatIsGone)
{
    const QString gone = u"{DEADBEEF-0000-4000-8000-000000000009}"_s;
    // Each row gives the remembered id and the start argument, and then what is selected and
    // whether the id survives. A start argument wins over the remembered memo but does not forget
    // it; an id that is gone is cleared.
    const struct
    {
        const char *name;
        QString remembered;
        QString startArgument;
        QString selected;  // "memo", "root"
        bool keptInMemory; // the remembered id is still the start element
    } cases[] = {
            {"nothing remembered: the root", QString(), QString(), u"root"_s, false},
            {"the memo of the last run", u"memo"_s, QString(), u"memo"_s, true},
            {"started on something else: the root", u"memo"_s, u"x.qxr"_s, u"root"_s, true},
            {"an element that is gone", gone, QString(), u"root"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case fills a fresh column over the same session. The click hook belongs to the tree
        // of the column just replaced, so it has to be set again.
        column = std::make_unique<MemoTreeColumn>(session, *this, &mainWindow);
        column->memoTree().hooks().MyNodeClick = [this](const TreeNode &node, bool visible) {
            column->openTreeNode(node, visible);
        };
        opened.clear();
        // The id of the memo is made at run time, so the table names it by a word that is
        // exchanged here.
        const QString remembered = c.remembered == u"memo" ? memo : c.remembered;
        session.MerkeLastDataKey = remembered;
        Global::StartArgument = c.startArgument;
        MsgBoxAnswers boxes;
        // The missing element brings up a message box during the filling, so its answer has to be
        // queued before fill().
        if (remembered == gone)
            boxes.answer(1);
        column->fill();
        // The argument is global and would otherwise reach the tests that follow.
        Global::StartArgument.clear();

        const QString expected = c.selected == u"memo" ? memo : MemoSchema::RootID;
        EXPECT_EQ(view().selectedNode().dataKey(), expected);
        EXPECT_EQ(session.aktNode.DataKey, expected);
        // The first element opened must be the final one, so the root is not opened on the way to
        // the memo. value() gives an empty string if nothing was opened, which fails the check
        // without a crash.
        EXPECT_EQ(opened.value(0), expected);
        EXPECT_EQ(column->isRootSelected(), c.selected == u"root");
        EXPECT_EQ(session.MerkeLastDataKey, c.keptInMemory ? remembered : QString());
        // The recycle bin follows the root.
        EXPECT_TRUE(view().node(MemoTreeNodes::BinKey));
        EXPECT_TRUE(view().Tag.isEmpty());
    }
}

TEST_P(TreeColumn, ADatabaseWithoutItsRootStopsTheFilling)
{
    // The root's row is removed before the first filling, so the tree finds nothing to start from.
    platform::ado::Command remove(conn(), u"DELETE FROM %1 WHERE ID=?"_s.arg(table()));
    remove.Parameters(remove.Append(platform::ado::adVarChar)).Value = MemoSchema::RootID;
    remove.Execute();
    // The error leaves fill() and reaches the caller, and no element has been opened by then.
    EXPECT_THROW(column->fill(), platform::ComError);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_P(TreeColumn, JumpOpensTheElementAndReopeningTheRootReadsTheTreeAgain)
{
    column->fill();
    // The filling has opened the root, as nothing is remembered, so the jump is a real change of
    // the current element.
    ASSERT_TRUE(column->Jump2TreeNode(memo));
    EXPECT_EQ(session.aktNode.DataKey, memo);
    EXPECT_EQ(opened.last(), memo);
    EXPECT_FALSE(column->isRootSelected());
    EXPECT_TRUE(view().Tag.isEmpty());

    // Another workstation adds a folder meanwhile: the root opened again shows it.
    const QString added = addElement(MemoSchema::RootID, 2, 2, u"Neu"_s);
    // The tree shows what it read earlier. The new row appears after the root is opened again,
    // which proves that the table was read anew and not just the selection moved.
    EXPECT_FALSE(view().node(added));
    column->reopenTreeRoot();
    EXPECT_TRUE(column->isRootSelected());
    EXPECT_EQ(session.aktNode.DataKey, MemoSchema::RootID);
    EXPECT_EQ(opened.last(), MemoSchema::RootID);
    EXPECT_TRUE(view().node(added));
}

TEST_P(TreeColumn, OpeningANodeMakesItCurrentAndGoesIntoTheHistory)
{
    column->fill();
    // The root is expanded so that the folder has a node in the view.
    view().firstNode().setExpanded(true);
    const TreeNode folderNode = view().node(folder);
    ASSERT_TRUE(folderNode);
    // False means that the memo part stays hidden; the host is told so, while the element becomes
    // current all the same.
    column->openTreeNode(folderNode, false);
    EXPECT_EQ(session.aktNode.DataKey, folder);
    EXPECT_EQ(session.aktNode.Text, u"Mappe"_s);
    EXPECT_EQ(opened.last(), folder + u" hidden"_s);
    const clsNodeHistorie &history = column->memoTree().NodeHistorie();
    // The pointer of the history stands on the entry just added.
    EXPECT_EQ(history.entry(history.NodeHistoriePointer).Key, folder);

    const qsizetype before = opened.size();
    // An empty node is ignored: the host is not called and the folder stays the current element.
    column->openTreeNode(TreeNode(), true);
    EXPECT_EQ(opened.size(), before);
    EXPECT_EQ(session.aktNode.DataKey, folder);
}

// Without this line the parameterised tests above would not run at all.
QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(TreeColumn);
