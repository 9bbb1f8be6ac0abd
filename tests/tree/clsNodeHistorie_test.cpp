// The node history: recording, stepping back and forward, renames, vanished elements, lists.
#include "MemoTreeFixture.h"

#include <platform/commandbars/CommandEntry.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;
using qx::platform::TreeNode;

namespace {

// Builds a tree of memos and records each opened one in the history, so that the tests can compare
// the recorded keys, the pointer, the buttons and the drop-down lists.
class NodeHistory : public MemoTreeFixture
{
protected:
    // count memos below the root, named M0, M1, ...
    void build(int count)
    {
        for (int i = 0; i < count; ++i)
            ids << addMemo(MemoSchema::RootID, i + 1, u"M%1"_s.arg(i));
        memo->Init();
        // AddEntry is called from this click hook, so the hook must be set before the first
        // open(). The session's current node is updated before the entry is recorded.
        memo->hooks().MyNodeClick = [this](const TreeNode &n, bool) {
            session.aktNode = MemoTreeNodes::toMemoNode(n);
            opened << n.key();
            history().AddEntry(n); // as the memo window records every opened element
        };
    }
    // The numbers index ids, not the history. Entry 0 of the history is the root, so after
    // openAll({0, 1}) M0 is entry 1 and M1 is entry 2.
    void openAll(const QList<int> &which)
    {
        for (int i : which)
            open(ids[i]);
    }
    clsNodeHistorie &history() { return memo->NodeHistorie(); }
    QStringList keys()
    {
        QStringList k;
        // upperBound() is the last valid index, not the size, hence the <=.
        for (int i = 0; i <= history().upperBound(); ++i)
            k << history().entry(i).Key;
        return k;
    }
    bool enabled(const QString &key) { return bars.tool(key)->Enabled(); }
    // Fills the button's list anew and returns "key=caption" for each entry, with "-" in front
    // where a new group starts.
    QStringList listed(const QString &button)
    {
        platform::CommandTool *tool = bars.tool(button);
        history().FillSplitMenu(tool);
        QStringList entries;
        for (platform::CommandEntry *e : tool->items())
            entries << (e->BeginGroup() ? u"-"_s : QString()) + e->key() + u"="_s
                               + e->effectiveCaption();
        return entries;
    }
    QStringList ids;
};

} // namespace

TEST_P(NodeHistory, OpeningAfterSteppingBackDropsTheForwardPart)
{
    build(4);
    openAll({0, 1, 2});
    // The history is root, M0, M1, M2 with the pointer at 3. Two steps back put it at 1, on M0,
    // with M1 and M2 still ahead.
    history().Jump2Node(history().NodeHistoriePointer - 1);
    history().Jump2Node(history().NodeHistoriePointer - 1);
    EXPECT_EQ(history().NodeHistoriePointer, 1);
    EXPECT_EQ(tree->selectedNode().key(), ids[0]);
    EXPECT_TRUE(enabled(u"hisForw"_s));
    EXPECT_TRUE(tree->Tag.isEmpty());

    // Recording at pointer 1 cuts off entries 2 and 3 before M3 is added, so nothing is left ahead
    // and the forward button goes off.
    open(ids[3]);
    EXPECT_EQ(keys(), (QStringList{MemoSchema::RootID, ids[0], ids[3]}));
    EXPECT_FALSE(enabled(u"hisForw"_s));
    EXPECT_TRUE(enabled(u"hisBack"_s));
}

TEST_P(NodeHistory, OnlyNeighboursAreComparedWhenRecording)
{
    build(2);
    // The second M0 equals the entry before it and is not recorded. The last one is, because M1
    // lies between.
    openAll({0, 0, 1, 0});
    EXPECT_EQ(keys(), (QStringList{MemoSchema::RootID, ids[0], ids[1], ids[0]}));
}

TEST_P(NodeHistory, RenamingChangesEveryEntryOfTheElement)
{
    build(2);
    openAll({0, 1, 0});
    history().RenameHisNode(ids[0], u"Neu"_s);
    // Opening M0, M1, M0 gives entries 1 and 3 the same key, and both must take the new text while
    // entry 2 keeps its own.
    EXPECT_EQ(history().entry(1).Text, u"Neu"_s);
    EXPECT_EQ(history().entry(3).Text, u"Neu"_s);
    EXPECT_EQ(history().entry(2).Text, u"M1"_s);
}

TEST_P(NodeHistory, AnEntryWhoseElementVanishedIsRemovedOnJumping)
{
    build(3);
    openAll({0, 1, 2});
    // The element has to be gone from both the table and the tree, so that the jump finds it in
    // neither.
    conn().Execute(u"DELETE FROM %1 WHERE ID='%2'"_s.arg(table(), ids[1]));
    node(ids[1]).setText(u"stale"_s);
    tree->remove(node(ids[1]));
    MsgBoxAnswers boxes;
    // The answer must be queued before the jump, which asks or tells the user something in a
    // message box.
    boxes.answer(1);
    history().Jump2Node(2);
    EXPECT_EQ(keys(), (QStringList{MemoSchema::RootID, ids[0], ids[2]}));
    // The pointer was at 3, on M2, and the jump aimed at 2. With that entry removed it stands at
    // 1, on M0, with the root behind it and M2 ahead, so both buttons are on.
    EXPECT_EQ(history().NodeHistoriePointer, 1);
    EXPECT_TRUE(enabled(u"hisBack"_s));
    EXPECT_TRUE(enabled(u"hisForw"_s));
}

TEST_P(NodeHistory, BackListShowsTenEntriesAndTheJumpToTheFirst)
{
    build(16);
    openAll({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}); // 15 entries behind M14
    QStringList expected;
    // The pointer is at 15 and entries 0 to 14 lie behind it. The list takes the nearest ten, 5 to
    // 14, in ascending order; entry 5 is M4 because the root is entry 0.
    for (int i = 5; i <= 14; ++i)
        expected << u"his_B|%1=%2"_s.arg(i).arg(history().entry(i).Text);
    expected << u"-his_B|0=First Element..."_s;
    EXPECT_EQ(listed(u"hisBack"_s), expected);
    EXPECT_EQ(listed(u"hisBack"_s), expected); // refilled, not appended

    history().Jump2Node(0);
    EXPECT_EQ(tree->selectedNode(), root());
}

TEST_P(NodeHistory, ExactlyTenBehindShowsAllTenAndTheJumpToTheFirst)
{
    build(10);
    openAll({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const QStringList entries = listed(u"hisBack"_s);
    // Ten memos put the pointer at 10, with entries 0 to 9 behind it. All ten fit, yet the jump to
    // the first is still added, so entry 0 appears twice with the same key.
    ASSERT_EQ(entries.size(), 11);
    EXPECT_EQ(entries.first(), u"his_B|0=Memos"_s);
    EXPECT_EQ(entries.last(), u"-his_B|0=First Element..."_s);
}

TEST_P(NodeHistory, ForwardListNeedsElevenAheadForTheJumpToTheLast)
{
    build(12);
    openAll({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // From the root, entries 1 to 11 lie ahead: ten are listed, and the jump to the last leads to
    // 11, the one that did not fit.
    history().Jump2Node(0);
    QStringList entries = listed(u"hisForw"_s);
    ASSERT_EQ(entries.size(), 11);
    EXPECT_EQ(entries.first(), u"his_F|1=M0"_s);
    EXPECT_EQ(entries.last(), u"-his_F|11=Last Element..."_s);

    // One step further only entries 2 to 11 are ahead. Ten fit and no jump is added, unlike the
    // back list, which adds its jump at exactly ten.
    history().Jump2Node(1);
    entries = listed(u"hisForw"_s);
    EXPECT_EQ(entries.size(), 10);
    EXPECT_FALSE(entries.last().startsWith(u"-"_s));
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(NodeHistory);
