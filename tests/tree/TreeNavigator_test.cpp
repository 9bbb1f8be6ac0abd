// Jumping to an element by its id, the path status text, and the tree's navigation events.
#include "MemoTreeFixture.h"

#include <tree/TreeNavigator.h>

#include <support/CpuClock.h>

#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;
using qx::platform::TreeNode;

namespace {

// Checks how an id becomes an open element, how the path is worded, and how keys and clicks on the
// tree turn into commands. Jump2TreeNode() loads and expands the folders on the way to the
// element, selects it and opens it; when it cannot, it shows one message, falls back to the root
// and returns false. MsgBoxAnswers answers and records the messages. TreePathStatus works on a
// bare tree without a database. TreeEvents sends real key and mouse events to a visible tree and
// logs the commands through a hook.
class TreeJump : public MemoTreeFixture
{
protected:
    // Root > A > B > C (memo), and a sibling folder S with a child.
    void buildPath()
    {
        a = addFolder(MemoSchema::RootID, 1, u"A"_s);
        b = addFolder(a, 1, u"B"_s);
        c = addMemo(b, 1, u"C memo"_s);
        s = addFolder(MemoSchema::RootID, 2, u"S"_s);
        addMemo(s, 1, u"S child"_s);
        addMemo(a, 2, u"A memo"_s);
        // Comes last, so the first level sees both folders. B and C stay unloaded, and a jump to C
        // has to fetch them itself. Rows a test adds after buildPath() are in the database but not
        // in the tree.
        memo->Init();
    }
    int rootChildrenInDatabase()
    {
        // A jump may repair an element without a parent by moving it to the root, so a change in
        // this count reveals a write.
        return value(u"SELECT COUNT(*) FROM %1 WHERE Parent='{00000001-0000-0000-0000-000000000000}'"_s)
                .toInt();
    }
    QString a, b, c, s;
};

} // namespace

TEST_P(TreeJump, ExpandsExactlyThePathAndOpensTheElement)
{
    buildPath();
    MsgBoxAnswers boxes; // none expected
    EXPECT_TRUE(memo->Jump2TreeNode(c));
    EXPECT_TRUE(node(a).expanded());
    EXPECT_TRUE(node(b).expanded());
    // S was not even read: the jump goes down its own path and does not search the neighbouring
    // folders.
    EXPECT_EQ(node(s).children(), 0);
    EXPECT_FALSE(node(s).expanded());
    EXPECT_TRUE(node(c).selected());
    EXPECT_EQ(session.aktNode.Key, c);
    EXPECT_EQ(opened, QStringList{c});
    EXPECT_EQ(tree->Tag, u"x"_s); // left for the caller to clear
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_P(TreeJump, RecycleBinIdSelectsTheBinNode)
{
    buildPath();
    // The id given is the database id, but the bin's node has the key "X", so the jump has to
    // translate it.
    EXPECT_TRUE(memo->Jump2TreeNode(MemoSchema::TrashID));
    EXPECT_EQ(tree->selectedNode().key(), u"X"_s);
}

TEST_P(TreeJump, UnreachableElementsAreReportedAndTheRootOpens)
{
    buildPath();
    const QString deleted = addElement(
            {MemoSchema::TrashID, 1, 10, u"Gelöscht"_s, {}, {}, {}, UserA});
    // A null QString as parent gives a row whose Parent is NULL, so the way up ends before it
    // reaches the root.
    const QString orphan = addElement({QString(), 1, 10, u"Ohne Eltern"_s});
    const struct
    {
        const char *name;
        QString id;
        QString title;
        QString promptStart;
    } cases[] = {
            {"in the bin",
             deleted,
             u"The Memo Element was not found."_s,
             u"Meanwhile, the entry has been deleted or has been moved."_s},
            {"not in the database",
             u"{DEADBEEF-0000-4000-8000-000000000000}"_s,
             u"The Memo Element was not found."_s,
             u"Meanwhile, the entry has been deleted."_s},
            {"parent NULL",
             orphan,
             u"Meanwhile, the parent folder has been deleted!"_s,
             u"Meanwhile, the associated sub-folder has been deleted. "_s},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        opened.clear();
        // The counter runs on through the cases, so each one is measured from its own start: a
        // failed jump shows the tree tab exactly once.
        const int tabs = treeTabShown;
        // Created anew in each pass, so shown() holds the message of this case alone.
        MsgBoxAnswers boxes;
        boxes.answer(1);
        EXPECT_FALSE(memo->Jump2TreeNode(k.id));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().title, k.title);
        EXPECT_TRUE(boxes.shown().first().prompt.startsWith(k.promptStart))
                << boxes.shown().first().prompt.toStdString();
        EXPECT_EQ(tree->selectedNode(), root());
        EXPECT_TRUE(opened.contains(MemoSchema::RootID));
        EXPECT_EQ(treeTabShown, tabs + 1);
        // Clears what the jump may have left in Tag, as its caller would, so that the next case
        // starts like the first.
        tree->Tag.clear();
    }
    // Although the jump returned false, the orphan now hangs under the root. The element in the
    // bin is left where it is, since its parent is valid.
    EXPECT_EQ(parentOf(orphan), MemoSchema::RootID);
    EXPECT_EQ(parentOf(deleted), MemoSchema::TrashID);
}

TEST_P(TreeJump, ParentsInACircleAreBrokenAtTheRoot)
{
    buildPath();
    // Both ids are made in advance because each row names the other as its parent; the second
    // argument of addElement() sets a row's own id.
    const QString x = MemoSchema::NewGuid();
    const QString y = MemoSchema::NewGuid();
    addElement({y, 1, 2, u"X"_s}, x);
    addElement({x, 1, 2, u"Y"_s}, y);
    MsgBoxAnswers boxes;
    boxes.answer(1);
    EXPECT_FALSE(memo->Jump2TreeNode(x));
    ASSERT_EQ(boxes.shown().size(), 1);
    // Nothing was deleted: the message says that the folders form a loop.
    EXPECT_EQ(boxes.shown().first().title, u"The folders of the memo database are damaged."_s);
    EXPECT_TRUE(boxes.shown().first().prompt.contains(u"form a loop"_s))
            << boxes.shown().first().prompt.toStdString();
    // Moving one of the two to the root breaks the circle. Which one it is depends on where the
    // walk notices it, so either is accepted.
    EXPECT_TRUE(parentOf(x) == MemoSchema::RootID || parentOf(y) == MemoSchema::RootID);
    EXPECT_EQ(tree->selectedNode(), root());
}

TEST_P(TreeJump, KeysThatAreNoElementIdNeverReachTheDatabase)
{
    buildPath();
    const int before = rootChildrenInDatabase();
    MsgBoxAnswers boxes;
    boxes.answer(1);
    // Pasted into a statement as text, the OR part would be true for every row. The root's count
    // and the parent of C show that no row was moved.
    EXPECT_FALSE(memo->Jump2TreeNode(u"x' OR '1'='1"_s));
    EXPECT_EQ(rootChildrenInDatabase(), before);
    EXPECT_EQ(parentOf(c), b);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().prompt.contains(u"is no element id"_s))
            << "not a deletion: " << boxes.shown().first().prompt.toStdString();
}

TEST_P(TreeJump, AMemoAtTheBottomOfTwentyThousandNestedFoldersOpensInLinearTime)
{
    constexpr int Depth = 20000;
    QStringList chain;
    // One transaction around the 20001 inserts saves a commit for each of them.
    conn().BeginTrans();
    QString parent = MemoSchema::RootID;
    for (int i = 0; i < Depth; ++i) {
        parent = addFolder(parent, 1, u"Level %1"_s.arg(i));
        chain << parent;
    }
    const QString bottom = addMemo(parent, 1, u"At the bottom"_s);
    conn().CommitTrans();
    memo->Init();
    MsgBoxAnswers boxes; // none expected
    // Started after the rows are written and Init() has run, so the limit below applies to the
    // jump alone. Going over the path again at each level would add up to about 20000 * 20000 / 2
    // = 200 million steps instead of 20000.
    const CpuClock cpu;
    EXPECT_TRUE(memo->Jump2TreeNode(bottom));
    // A server answers each folder's children in a round trip of its own. A file takes about a
    // second on a quiet machine; a walk that went over the path again for each level would take
    // minutes, so twice that still tells the two apart.
    EXPECT_LT(cpu.elapsed(), isSQL() ? 4000.0 : 2000.0) << "milliseconds of processor time";
    EXPECT_TRUE(node(bottom).selected());
    EXPECT_TRUE(node(chain.first()).expanded());
    EXPECT_TRUE(node(chain.last()).expanded());
    EXPECT_EQ(session.aktNode.Key, bottom);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(TreeJump);

TEST(TreePathStatus, TextNamesTagPathAndFolderEnd)
{
    platform::TreeView tree;
    const TreeNode home = tree.add(MemoSchema::RootID, u"Home"_s, 1, 1, MemoSchema::RootID);
    const TreeNode folder = tree.add(home,
                                     platform::TreeRelation::Child,
                                     u"F"_s,
                                     u"Notes & Ideas"_s,
                                     2,
                                     0,
                                     u"F"_s);
    const TreeNode secret
            = tree.add(folder, platform::TreeRelation::Child, u"M"_s, u"Geheim"_s, 10, 11, u"M"_s);
    // 30 has a name and gives the prefix "Urgent » ". For 8 tagName returns an empty text, and the
    // prefix is dropped together with its separator.
    folder.setTagPicture(30);
    secret.setTagPicture(8);
    const auto tagName = [](int tag) {
        return tag == 30 ? u"Urgent"_s : QString();
    };
    // Kept in a variable because the cases store a pointer to it, which must stay valid through
    // the loop.
    const QString renamed = u"Neu & frisch"_s;
    const struct
    {
        TreeNode node;
        const QString *newLabel;
        // A folder's path ends in a backslash, a memo's does not, and the root has a sentence of
        // its own. Each & is doubled because a label takes a single one as a shortcut mark.
        // newLabel replaces the node's own name only: the parent "Home" stays, "Notes & Ideas"
        // becomes "Neu & frisch".
        QString text;
    } cases[] = {
            {home, nullptr, u"You are in the root."_s},
            {folder, nullptr, u"Urgent » Home\\Notes && Ideas\\"_s},
            {secret, nullptr, u"Home\\Notes & Ideas\\Geheim"_s.replace(u"&"_s, u"&&"_s)},
            {folder, &renamed, u"Urgent » Home\\Neu && frisch\\"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TreeNavigator::PathStatusText(c.node, tagName, c.newLabel), c.text);
    }
}

namespace {

// Puts the tree on screen with one memo open in an expanded folder. Dock_CommandClick merely notes
// the tool's key in ran, so a test sees which command was asked for while the element stays where
// it is.
class TreeEvents : public MemoTreeFixture
{
protected:
    void SetUp() override
    {
        MemoTreeFixture::SetUp();
        if (IsSkipped())
            return;
        folder = addFolder(MemoSchema::RootID, 1, u"Mappe"_s);
        memoId = addMemo(folder, 1, u"Notiz"_s);
        memo->Init();
        node(folder).setExpanded(true);
        open(memoId);
        // Forgets the opening done here, so that opened holds only what a test causes.
        opened.clear();
        // The tree must be visible and have the focus: a click needs a laid-out row, and the label
        // editor is later found through the focus widget.
        mainWindow.show();
        tree->show();
        tree->setFocus();
        memo->hooks().Dock_CommandClick = [this](platform::CommandTool *tool) {
            ran << tool->key();
        };
    }
    QString folder, memoId;
    QStringList ran;
};

} // namespace

TEST_P(TreeEvents, AltKeysRunTheMoveCommandsThatAreEnabled)
{
    // The disabled tool is the counter-check: Alt+Up must run nothing, although the key has a
    // command. Right and End share PosBottom.
    bars.tool(u"PosUp"_s)->setEnabled(false);
    const struct
    {
        Qt::Key key;
        QStringList ran;
    } cases[] = {
            {Qt::Key_Right, {u"PosBottom"_s}},
            {Qt::Key_End, {u"PosBottom"_s}},
            {Qt::Key_Home, {u"PosTop"_s}},
            {Qt::Key_Down, {u"PosDown"_s}},
            {Qt::Key_Up, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.key));
        ran.clear();
        QTest::keyClick(tree.get(), c.key, Qt::AltModifier);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(tree->selectedNode().key(), memoId); // the key did not move the selection
    }
}

TEST_P(TreeEvents, AltKeysDoNothingWhileTheElementIsRefused)
{
    memo->hooks().NoAccess = [] {
        return true;
    };
    QTest::keyClick(tree.get(), Qt::Key_Home, Qt::AltModifier);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_P(TreeEvents, F2StartsRenamingAndTheEditRightDecides)
{
    QTest::keyClick(tree.get(), Qt::Key_F2);
    EXPECT_TRUE(tree->labelEditing());
    EXPECT_EQ(memo->LabelEditKey(), memoId);
    // Ends the first edit, because an editor still open would hide whether the second F2 was
    // refused.
    tree->endLabelEdit();
    EXPECT_FALSE(tree->labelEditing());

    session.rEdit = false;
    QTest::keyClick(tree.get(), Qt::Key_F2);
    EXPECT_FALSE(tree->labelEditing());
}

TEST_P(TreeEvents, EscapeWithoutLabelEditIsDiscarded)
{
    // The key is passed by reference, so a handler can discard it by setting it to 0. This one is
    // connected last and sees the result; -1 would mean that the signal did not come.
    int seen = -1;
    QObject::connect(tree.get(), &platform::TreeView::KeyDown, tree.get(), [&](int &key, int) {
        seen = key;
    });
    QTest::keyClick(tree.get(), Qt::Key_Escape);
    EXPECT_EQ(seen, 0);
}

TEST_P(TreeEvents, CtrlVRenamesToTheClipboardTextAndKeepsTheClipboard)
{
    QApplication::clipboard()->setText(u"Aus der Ablage"_s);
    QTest::keyClick(tree.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(tree->labelEditing());
    // The editor is created by the tree and takes the focus, which is how it can be reached from
    // here.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->text().contains(u"Aus der Ablage"_s));
    EXPECT_EQ(QApplication::clipboard()->text(), u"Aus der Ablage"_s);
    // Leaves the edit without taking over the text, so the memo is not renamed.
    QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_P(TreeEvents, ClickOpensOtherNodesButNotTheOpenOne)
{
    // Measured once and used for both clicks. That works because open(folder) neither adds nor
    // removes rows above the memo.
    const QRect memoRow = tree->visualItemRect(tree->currentItem());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, memoRow.center());
    EXPECT_TRUE(opened.isEmpty());

    tree->setLabelEditMode(1);
    // Makes the folder the open element, so the click on the memo now goes to another node and has
    // to open it.
    open(folder);
    opened.clear();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, memoRow.center());
    EXPECT_EQ(opened, QStringList{memoId});
    // The click also refreshes the path text: the root's own label comes first, and there is no
    // backslash at the end because Notiz is a memo.
    EXPECT_EQ(statusText(), u"Memos\\Mappe\\Notiz"_s);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(TreeEvents);
