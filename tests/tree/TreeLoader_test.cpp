// Loading the memo tree level by level: order, pictures, expand buttons, collapse, the bin.
#include "MemoTreeFixture.h"

#include <algorithm>
#include <random>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;
using qx::platform::TreeNode;

namespace {

// Writes rows straight into the database and checks which nodes the tree makes of them.
// memo->Init() reads the root, its first level and the bin; a deeper level is read when its folder
// is expanded and dropped again when it is collapsed. Rows for the first level must therefore be
// written before Init(), whereas a row added to a loaded folder stays unseen until that folder is
// read again. The tests run on both kinds of database, which have to give the same tree.
class TreeLoading : public MemoTreeFixture
{};

} // namespace

TEST_P(TreeLoading, FirstLevelListsFoldersAndMemosMixedInPositionOrder)
{
    // Written out of order; positions sparse and negative.
    addMemo(MemoSchema::RootID, 40, u"Zeta memo"_s);
    // Written as 40, -3, 7, 12, 0 and expected as -3, 0, 7, 12, 40. Neither the order of writing
    // nor the titles nor the kinds would give that sequence, so nothing but the position can
    // produce it.
    addFolder(MemoSchema::RootID, -3, u"Älteste Mappe"_s);
    addMemo(MemoSchema::RootID, 7, u"Rechnung"_s, 15);
    addFolder(MemoSchema::RootID, 12, u"O'Neil"_s);
    addMemo(MemoSchema::RootID, 0, u"Code"_s, 21);
    memo->Init();

    EXPECT_EQ(childTexts(root()),
              (QStringList{u"Älteste Mappe"_s,
                           u"Code"_s,
                           u"Rechnung"_s,
                           u"O'Neil"_s,
                           u"Zeta memo"_s}));
    EXPECT_EQ(root().text(), u"Memos"_s);
    EXPECT_EQ(root().picture(), 1);
    EXPECT_TRUE(root().bold());
    EXPECT_EQ(root().foreColor(), 0x404000);
    EXPECT_TRUE(root().expanded());
    EXPECT_TRUE(root().selected());
    EXPECT_EQ(session.aktNode.Key, MemoSchema::RootID);

    // The bin is a sibling of the root, not a child. Its node key is "X" while its data key is the
    // database id, so node() has to be asked for "X" and a row's parent has to be TrashID.
    const TreeNode bin = root().next();
    ASSERT_TRUE(bin);
    EXPECT_EQ(bin.key(), u"X"_s);
    EXPECT_EQ(bin.dataKey(), MemoSchema::TrashID);
    EXPECT_EQ(bin.text(), u"Recycle Bin"_s);
    EXPECT_EQ(bin.picture(), 5);
    EXPECT_EQ(session.BinNode.Key, u"X"_s);
}

TEST_P(TreeLoading, NodesCarryThePicturesOfTheirKind)
{
    const struct
    {
        // Memos show the next number when selected, for example 10 and 11. Folders have no
        // selected picture (0) but change from 2 to 3 when expanded.
        int typ, picture, selectedPicture, expandedPicture;
    } cases[] = {{2, 2, 0, 3}, {10, 10, 11, 0}, {15, 15, 16, 0}, {18, 18, 19, 0}, {21, 21, 22, 0}};
    QStringList ids;
    int pos = 0;
    for (const auto &c : cases)
        ids << addElement({MemoSchema::RootID, ++pos, c.typ, u"Typ %1"_s.arg(c.typ)});
    memo->Init();
    for (int i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].typ);
        const TreeNode n = node(ids[i]);
        ASSERT_TRUE(n);
        EXPECT_EQ(n.dataKey(), ids[i]);
        EXPECT_EQ(n.picture(), cases[i].picture);
        EXPECT_EQ(n.selectedPicture(), cases[i].selectedPicture);
        // The zeros for the memos in the expandedPicture column are mere fillers and are not
        // compared.
        if (cases[i].typ == 2) {
            EXPECT_EQ(n.expandedPicture(), cases[i].expandedPicture);
        }
    }
}

TEST_P(TreeLoading, TagPictureAndBackgroundComeFromTheRow)
{
    const struct
    {
        const char *name;
        // An empty QVariant stands for a column without a value. No colour reads back as -1, since
        // 0 would be black; no tag reads back as 0. A value in mpw gives picture 8 whatever the
        // tag is, so tag 30 with a password shows 8.
        QVariant clr, tag, mpw;
        int backColor, tagPicture;
    } cases[] = {
            {"plain", {}, {}, {}, -1, 0},
            {"colour", 0x80FFFF, {}, {}, 0x80FFFF, 0},
            {"tag", {}, 30, {}, -1, 30},
            {"password wins over tag", {}, 30, u"hash"_s, -1, 8},
            {"password only", {}, {}, u"hash"_s, -1, 8},
    };
    QStringList ids;
    int pos = 0;
    // ids grows in step with cases, so the same index finds the node and its expected values
    // below.
    for (const auto &c : cases)
        ids << addElement(
                {MemoSchema::RootID, ++pos, 10, QString::fromUtf8(c.name), c.clr, c.tag, c.mpw});
    memo->Init();
    for (int i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(node(ids[i]).backColor(), cases[i].backColor);
        EXPECT_EQ(node(ids[i]).tagPicture(), cases[i].tagPicture);
    }
}

TEST_P(TreeLoading, OnlyFoldersWithChildrenShowAnExpandButtonBeforeExpanding)
{
    const QString full = addFolder(MemoSchema::RootID, 1, u"Voll"_s);
    const QString empty = addFolder(MemoSchema::RootID, 2, u"Leer"_s);
    addMemo(full, 1, u"Inhalt"_s);
    memo->Init();

    // OnDemand is a button without loaded nodes: the folder is known to have children, yet
    // children() is 0 until it is expanded.
    EXPECT_EQ(node(full).expandButtonMode(), platform::TreeExpandButton::OnDemand);
    EXPECT_EQ(node(full).children(), 0);
    EXPECT_NE(node(empty).expandButtonMode(), platform::TreeExpandButton::OnDemand);
}

TEST_P(TreeLoading, ExpandingEachFolderOfALargeTreeListsItsChildrenInOrder)
{
    // 6 folders of 50 elements each, written in shuffled order with sparse positions.
    QList<QString> folders;
    QList<QStringList> expected;
    for (int f = 0; f < 6; ++f) {
        folders << addFolder(MemoSchema::RootID, f * 3, u"Mappe %1"_s.arg(f));
        QList<int> positions;
        // Gives -100, -95 and so on up to 145, in ascending order, which is also the order
        // expected in the tree.
        for (int i = 0; i < 50; ++i)
            positions << i * 5 - 100;
        QList<int> order = positions;
        // Seeded with the folder's number, so each folder gets its own order and a failure can be
        // repeated with the same build.
        std::shuffle(order.begin(), order.end(), std::mt19937(f));
        for (int pos : order) {
            // The remainder of a negative number is zero or negative in C++: -95 gives -19 % 3 =
            // -1 and so type 15, as does 10 with remainder 2, while 5 gives 1 and type 10. The
            // check below uses the same expression; change both together.
            const int typ = (pos / 5) % 3 == 0 ? 2 : (pos / 5) % 3 == 1 ? 10 : 15;
            addElement({folders.last(), pos, typ, u"E%1 ä"_s.arg(pos)});
        }
        QStringList titles;
        for (int pos : positions)
            titles << u"E%1 ä"_s.arg(pos);
        expected << titles;
    }
    memo->Init();
    for (int f = 0; f < folders.size(); ++f) {
        SCOPED_TRACE(f);
        const TreeNode folder = node(folders[f]);
        folder.setExpanded(true);
        EXPECT_EQ(childTexts(folder), expected[f]);
        for (TreeNode c = folder.firstChild(); c; c = c.next()) {
            // Recovers the position from the title: "E-95 ä" loses its first letter, is cut at the
            // space and leaves -95.
            const int pos = c.text().mid(1).section(u' ', 0, 0).toInt();
            const int typ = (pos / 5) % 3 == 0 ? 2 : (pos / 5) % 3 == 1 ? 10 : 15;
            EXPECT_EQ(c.picture(), typ);
        }
    }
}

TEST_P(TreeLoading, CollapsingDropsChildrenAndExpandingAgainShowsNewRows)
{
    const QString folder = addFolder(MemoSchema::RootID, 1, u"Mappe"_s);
    addMemo(folder, 1, u"Eins"_s);
    memo->Init();
    node(folder).setExpanded(true);
    ASSERT_EQ(childTexts(node(folder)), QStringList{u"Eins"_s});

    addMemo(folder, 2, u"Zwei von B"_s); // another user meanwhile
    // The collapse discards the loaded node and sets the button back to OnDemand. That makes the
    // next expansion read the database again and find the second row.
    node(folder).setExpanded(false);
    EXPECT_EQ(node(folder).children(), 0);
    EXPECT_EQ(node(folder).expandButtonMode(), platform::TreeExpandButton::OnDemand);
    node(folder).setExpanded(true);
    EXPECT_EQ(childTexts(node(folder)), (QStringList{u"Eins"_s, u"Zwei von B"_s}));
}

TEST_P(TreeLoading, CollapsingTheRootReadsItsFirstLevelAgain)
{
    addMemo(MemoSchema::RootID, 1, u"Eins"_s);
    memo->Init();
    addMemo(MemoSchema::RootID, 2, u"Zwei"_s);
    // The root does not stay closed. Collapsing it acts as a reload: it is open again afterwards
    // and lists the row written since Init().
    root().setExpanded(false);
    EXPECT_TRUE(root().expanded());
    EXPECT_EQ(childTexts(root()), (QStringList{u"Eins"_s, u"Zwei"_s}));
}

TEST_P(TreeLoading, RecycleBinShowsOnlyTheUsersOwnDeletedElements)
{
    const QString mine = addElement(
            {MemoSchema::TrashID, 1, 2, u"Meine Mappe"_s, {}, {}, {}, UserA});
    // Two levels are checked: the bin itself and a deleted folder inside it each hold one element
    // of UserA and one of UserB, and UserB's must be missing from both.
    addElement({mine, 1, 10, u"Mein Memo darin"_s, {}, {}, {}, UserA});
    addElement({mine, 2, 10, u"Fremdes darin"_s, {}, {}, {}, UserB});
    addElement({MemoSchema::TrashID, 2, 10, u"Fremdes Memo"_s, {}, {}, {}, UserB});
    memo->Init();

    const TreeNode bin = node(u"X"_s);
    bin.setExpanded(true);
    EXPECT_EQ(childTexts(bin), QStringList{u"Meine Mappe"_s});
    node(mine).setExpanded(true);
    EXPECT_EQ(childTexts(node(mine)), QStringList{u"Mein Memo darin"_s});
}

TEST_P(TreeLoading, NoFolderOpensWhileTheOpenElementIsRefused)
{
    const QString folder = addFolder(MemoSchema::RootID, 1, u"Mappe"_s);
    addMemo(folder, 1, u"Eins"_s);
    memo->Init();
    bool noAccess = true;
    // Set after Init(), so that the first level loads normally and only the expansion is refused.
    // The folder must be closed again without having read its children.
    memo->hooks().NoAccess = [&] {
        return noAccess;
    };
    node(folder).setExpanded(true);
    EXPECT_FALSE(node(folder).expanded());
    EXPECT_EQ(node(folder).children(), 0);
}

TEST_P(TreeLoading, ExpandCommandOpensTheWholeBranchOfAFolder)
{
    const QString top = addFolder(MemoSchema::RootID, 1, u"Oben"_s);
    const QString middle = addFolder(top, 1, u"Mitte"_s);
    const QString bottom = addFolder(middle, 1, u"Unten"_s);
    addMemo(bottom, 1, u"Blatt"_s);
    const QString other = addFolder(MemoSchema::RootID, 2, u"Andere"_s);
    addMemo(other, 1, u"Fremd"_s);
    memo->Init();
    open(top);
    memo->EditTree(u"Expand"_s);
    // The node for bottom exists only if top and middle were loaded first, so this one check
    // covers the whole path.
    EXPECT_TRUE(node(bottom).expanded());
    EXPECT_EQ(childTexts(node(bottom)), QStringList{u"Blatt"_s});
    // The neighbouring folder was not even read, so the command stayed within the open branch.
    EXPECT_EQ(node(other).children(), 0);
    EXPECT_TRUE(tree->Tag.isEmpty());
    // Drawing must be on again when the command ends; left off, the tree would no longer show
    // changes.
    EXPECT_TRUE(tree->redraw());
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(TreeLoading);
