// The tree command handler: which key runs what, rights, the bin, collapse, refresh, start
// element and tags.
#include "MemoTreeFixture.h"

#include <tree/TreeCommands.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;
using qx::platform::TreeNode;

namespace {

// Sends command keys as text to memo->EditTree() and checks the outcome in the database rows, in
// the tree's nodes, and in session.aktNode and the hooks a command calls. SetUp() leaves one
// folder holding one memo, with the folder expanded and the memo open, so a key acts on that memo
// unless a test opens something else. The MemoChange hook stands in for the save question: it
// counts in questions and returns answer. The parameterised tests run on both kinds of database;
// the last test calls ClampGridCell() directly and needs no fixture.
class TreeCommandKeys : public MemoTreeFixture
{
protected:
    // The rows are written before Init(), and the folder is expanded before open(), because the
    // memo's node exists only once its folder has loaded. MemoChange is set last, so opening the
    // memo here cannot add to questions.
    void SetUp() override
    {
        MemoTreeFixture::SetUp();
        // A skip in the base SetUp() returns only from that function, so it has to be asked for
        // here; otherwise the lines below would still run on a fixture that was not set up.
        if (IsSkipped())
            return;
        folder = addFolder(MemoSchema::RootID, 1, u"Mappe"_s);
        memoId = addMemo(folder, 1, u"Notiz"_s);
        memo->Init();
        node(folder).setExpanded(true);
        open(memoId);
        memo->hooks().MemoChange = [this](const TreeNode &) {
            ++questions;
            return answer;
        };
    }
    // The rows below folder, newest last by creation.
    int childRows(const QString &parent)
    {
        // Counts in the table and not in the tree, so a node that is shown but was not stored does
        // not pass.
        return value(u"SELECT COUNT(*) FROM %1 WHERE Parent=?"_s, {parent}).toInt();
    }
    QString folder, memoId;
    int questions = 0;
    bool answer = true;
};

} // namespace

TEST_P(TreeCommandKeys, NewElementKeysCreateTheirKind)
{
    const struct
    {
        QString key;
        int typ;
    } cases[] = {{u"NeuMemo"_s, 10},
                 {u"NeuMemoSplit"_s, 10},
                 {u"NeuMemoKtx"_s, 10},
                 {u"NeuOrdner"_s, 2},
                 {u"NeuOrdnerKtx"_s, 2},
                 {u"NeuMemoGrid"_s, 15},
                 {u"NeuMemoCode"_s, 21}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // The previous pass left its new element open. Opening the memo again and ending any label
        // edit gives each key the same starting point.
        open(memoId);
        tree->endLabelEdit();
        const int before = childRows(folder);
        memo->EditTree(c.key);
        EXPECT_EQ(childRows(folder), before + 1);
        EXPECT_EQ(session.aktNode.Picture, c.typ);
        // The new element comes directly behind the open memo, not at the end of the folder: after
        // NeuMemo and NeuMemoSplit, the second one stands between the memo and the first.
        EXPECT_EQ(node(memoId).next().key(), session.aktNode.Key);
    }
}

TEST_P(TreeCommandKeys, NoNewElementOfAnyKindWithoutTheEditRight)
{
    session.rEditTestObOK = false;
    const int before = childRows(folder);
    for (const QString &key :
         {u"NeuMemo"_s, u"NeuOrdnerKtx"_s, u"NeuMemoGrid"_s, u"NeuMemoCode"_s}) {
        SCOPED_TRACE(key.toStdString());
        memo->EditTree(key);
    }
    EXPECT_EQ(childRows(folder), before);
    // Zero questions means the right is checked before the save question, so nobody is asked to
    // save for a command that is then refused.
    EXPECT_EQ(questions, 0);
}

TEST_P(TreeCommandKeys, InTheBinANewElementGoesIntoTheRootWithoutAQuestion)
{
    // The last value is the user. The bin lists a user's own elements, so without UserA this row
    // would not appear there and could not be opened.
    const QString gone = addElement({MemoSchema::TrashID, 1, 10, u"weg"_s, {}, {}, {}, UserA});
    node(u"X"_s).setExpanded(true);
    open(gone);
    const int before = childRows(MemoSchema::RootID);
    memo->EditTree(u"NeuMemoGrid"_s);
    EXPECT_EQ(childRows(MemoSchema::RootID), before + 1);
    EXPECT_EQ(questions, 0);
}

TEST_P(TreeCommandKeys, CancelledSaveQuestionStopsNewElementsAndCopies)
{
    // Stays false for the whole test: NodeCopy stops at the refused question, while NodeMove still
    // reaches the dialog.
    answer = false;
    int dialogs = 0;
    memo->hooks().MoveCopyDialog = [&](bool) {
        ++dialogs;
    };
    const int before = childRows(folder);
    memo->EditTree(u"NeuMemo"_s);
    memo->EditTree(u"NodeCopy"_s);
    EXPECT_EQ(childRows(folder), before);
    EXPECT_EQ(dialogs, 0);
    memo->EditTree(u"NodeMove"_s); // never asks
    EXPECT_EQ(dialogs, 1);
}

TEST_P(TreeCommandKeys, KeysReachTheirOperations)
{
    QStringList calls;
    MemoTreeHooks &h = memo->hooks();
    h.KennungenEdit = [&] {
        calls << u"Kenn"_s;
    };
    h.MemoPassSet = [&] {
        calls << u"Pass"_s;
    };
    h.ShowRights = [&] {
        calls << u"Rights"_s;
    };
    const struct
    {
        QString key, call;
    } cases[] = {{u"KennEdit"_s, u"Kenn"_s},
                 {u"QXPass"_s, u"Pass"_s},
                 {u"Rights"_s, u"Rights"_s},
                 {u"posup"_s, QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        calls.clear();
        memo->EditTree(c.key);
        // An empty call stands for a key that must reach none of the three hooks. Comparing the
        // whole list also catches a key that runs two of them.
        EXPECT_EQ(calls, c.call.isEmpty() ? QStringList() : QStringList{c.call});
    }
}

TEST_P(TreeCommandKeys, CollapseOnAMemoClosesItsFolder)
{
    opened.clear();
    memo->EditTree(u"Collapse"_s);
    EXPECT_EQ(session.aktNode.Key, folder);
    EXPECT_EQ(opened, QStringList{folder});
    EXPECT_FALSE(node(folder).expanded());
    EXPECT_EQ(node(folder).children(), 0);

    // The first collapse made the folder the open element, so the command now works on the folder
    // itself and has no other node to open.
    node(folder).setExpanded(true);
    opened.clear();
    memo->EditTree(u"CollapseKtx"_s); // an open folder only closes
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(node(folder).expanded());
}

TEST_P(TreeCommandKeys, RefreshOfAFolderShowsRowsAddedMeanwhile)
{
    open(folder);
    // Written after the folder was loaded, so the tree cannot know this row until the children are
    // read again.
    addMemo(folder, 2, u"Von nebenan"_s);
    memo->EditTree(u"Refresh"_s);
    EXPECT_EQ(childTexts(node(folder)), (QStringList{u"Notiz"_s, u"Von nebenan"_s}));
    EXPECT_TRUE(node(folder).expanded());
    // Jump2TreeNode() leaves a mark in Tag for its caller to clear; a command must not end with it
    // still set.
    EXPECT_TRUE(tree->Tag.isEmpty());
}

TEST_P(TreeCommandKeys, RefreshOfACalculationMemoKeepsTheCellInsideTheGrid)
{
    const QString calc = addMemo(folder, 2, u"Rechnung"_s, 15);
    open(folder);
    memo->EditTree(u"Refresh"_s); // reload the folder to show it
    open(calc);
    ASSERT_EQ(session.aktNode.Picture, 15);
    // The smallest cell is (1, 1), so {0, 0} remaining here would show that GridActivateCell was
    // not called.
    std::pair<int, int> activated{0, 0};
    memo->hooks().GridActiveCell = [] {
        return std::pair{12, 40};
    };
    memo->hooks().GridSize = [] {
        return std::pair{5, 30};
    };
    memo->hooks().GridActivateCell = [&](int c, int r) {
        activated = {c, r};
    };
    memo->EditTree(u"Refresh"_s);
    EXPECT_EQ(activated, (std::pair{5, 30}));
}

TEST_P(TreeCommandKeys, TagKeysStoreTheTagNumber)
{
    const struct
    {
        // T0 removes the tag: the column becomes NULL, not 0. It comes after T30 so that there is
        // a tag to remove.
        QString key;
        QVariant stored;
        int picture;
    } cases[] = {{u"T7"_s, 7, 7}, {u"T30"_s, 30, 30}, {u"T0"_s, QVariant(), 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        memo->EditTree(c.key);
        const QVariant tag = value(u"SELECT Tag FROM %1 WHERE ID=?"_s, {memoId});
        // Compared first, because toInt() of a null value is 0 and would pass for a stored 0.
        EXPECT_EQ(tag.isNull(), c.stored.isNull());
        if (!c.stored.isNull()) {
            EXPECT_EQ(tag.toInt(), c.stored.toInt());
        }
        EXPECT_EQ(node(memoId).tagPicture(), c.picture);
    }
    // Puts a tag back, so that reading just the leading 1 of the next key would show as 1 instead
    // of 30.
    memo->EditTree(u"T30"_s);
    memo->EditTree(u"T1;DROP"_s); // no tag number: nothing happens
    EXPECT_EQ(value(u"SELECT Tag FROM %1 WHERE ID=?"_s, {memoId}).toInt(), 30);
}

TEST_P(TreeCommandKeys, RememberedStartElementTogglesAndIsStored)
{
    // The two databases keep the value differently: the server as a property row for each user,
    // the file as a column of the user's own row.
    const auto stored = [this]() -> QVariant {
        if (isSQL()) {
            return value(
                    u"SELECT Wert FROM DBList_Benutzer_Konfig WHERE Prop='LastDataKey' AND UsrID=?"_s,
                    {UserA});
        }
        return value(u"SELECT LastDataKey FROM Benutzer WHERE ID=?"_s, {UserA});
    };
    // The file database needs the user's row first, as the column has nowhere else to be stored.
    if (!isSQL()) {
        conn().Execute(u"INSERT INTO Benutzer (ID, WinUsr) VALUES ('%1', 'anna')"_s.arg(UserA));
    }
    memo->EditTree(u"MerkeLastMemo"_s);
    EXPECT_EQ(session.MerkeLastDataKey, memoId);
    EXPECT_EQ(stored().toString(), memoId);
    memo->EditTree(u"MerkeLastMemo"_s);
    EXPECT_TRUE(session.MerkeLastDataKey.isEmpty());
    EXPECT_TRUE(stored().isNull());

    open(MemoSchema::RootID);
    memo->EditTree(u"MerkeLastMemo"_s);
    EXPECT_TRUE(session.MerkeLastDataKey.isEmpty());
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(TreeCommandKeys);

TEST(TreeCommandGrid, KeptCellMovesInsideTheGrid)
{
    const struct
    {
        // Cells count from 1 and each number is limited on its own: (12, 40) in a 5 by 30 grid
        // becomes (5, 30), and (0, -2) becomes (1, 1). The lower limit wins over an empty grid, so
        // size (0, 0) still gives (1, 1).
        std::pair<int, int> cell, size, kept;
    } cases[] = {{{3, 4}, {10, 10}, {3, 4}},
                 {{12, 40}, {5, 30}, {5, 30}},
                 {{0, -2}, {5, 5}, {1, 1}},
                 {{3, 3}, {0, 0}, {1, 1}}};
    for (const auto &c : cases)
        EXPECT_EQ(TreeCommands::ClampGridCell(c.cell, c.size), c.kept);
}
