// Moving elements among their siblings and into folders, the recycle bin's marks on a move,
// the position range, sorting and the position after a folder's last child.
#include "MemoTreeFixture.h"

#include <tree/ElementMover.h>

#include <platform/runtime/Trap.h>

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;
using qx::platform::TreeNode;

namespace {

// Builds a folder with four memos A to D at positions 1 to 4 and moves them in two ways: straight
// through SchreibeDragDropZuDB, and through the tree commands of EditTree. Results are read back
// from the database as a text such as "A 1, D 2", and for the commands also from the tree, so a
// move that reaches just one of the two fails. Tests that need gaps or extreme values set Pos
// directly with setPos before moving. Contexts passed to the error reporter gather in reports,
// which the failure tests compare.
class Moving : public MemoTreeFixture
{
protected:
    void SetUp() override
    {
        MemoTreeFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // code below would run on a fixture that was never built.
        if (IsSkipped())
            return;
        folder = addFolder(MemoSchema::RootID, 1, u"Mappe"_s);
        // The right side of the assignment is evaluated before ids[title] inserts its key, so the
        // size is still 0 for A, and A to D get positions 1 to 4.
        for (const QString &title : {u"A"_s, u"B"_s, u"C"_s, u"D"_s})
            ids[title] = addMemo(folder, int(ids.size()) + 1, title);
        memo->Init();
        memo->SetTrashState();
        node(folder).setExpanded(true);
        platform::SetErrorReporter([this](const QString &context) { reports << context; });
    }
    void TearDown() override
    {
        // The reporter is set outside the fixture and holds its this pointer, so it is taken off
        // before the fixture goes away.
        platform::SetErrorReporter({});
        MemoTreeFixture::TearDown();
    }
    ElementMover &mover() { return memo->mover(); }
    // Writes Pos past the mover, with no shifting of siblings, so tests can produce gaps, negative
    // values and the ends of the range. The parameters are bound by position: Pos first, then ID.
    void setPos(const QString &id, int pos)
    {
        platform::ado::Command cmd(conn(), u"UPDATE %1 SET Pos=? WHERE ID=?"_s.arg(table()));
        cmd.Parameters(cmd.Append(platform::ado::adInteger)).Value = pos;
        cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = id;
        cmd.Execute();
    }

    QString folder;
    QMap<QString, QString> ids;
    QStringList reports;
};

} // namespace

TEST_P(Moving, TheWorkedExamplesGiveExactlyTheirPositions)
{
    const struct
    {
        const char *name;
        QString moved, target;
        // True puts the element before the target, false after it.
        bool aufwaerts;
        int written;
        QString after;
    } cases[] = {{"D before B", u"D"_s, u"B"_s, true, 2, u"A 1, D 2, B 3, C 4"_s},
                 {"A after C", u"A"_s, u"C"_s, false, 3, u"B 1, C 2, A 3, D 4"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts A to D back to 1 to 4, since the case before has left its own order in the
        // database.
        for (int i = 0; i < 4; ++i)
            setPos(ids[QString(QChar(u'A' + i))], i + 1);
        qint16 pos = 0;
        ASSERT_TRUE(mover().SchreibeDragDropZuDB(
                ids[c.moved], ids[c.target], folder, pos, c.aufwaerts, false, false, false));
        // pos goes in as 0 and comes back as the position written. D before B takes B's 2 and
        // pushes B and C to 3 and 4. A after C takes C's 3, while B and C close up to 1 and 2.
        EXPECT_EQ(pos, c.written);
        EXPECT_EQ(stored(folder), c.after);
    }
}

TEST_P(Moving, IntoAnEmptyFolderTheGivenPositionIsWrittenAndNothingShifts)
{
    const QString empty = addFolder(MemoSchema::RootID, 2, u"Leer"_s);
    // With no sibling to take a position from, the incoming value is used as it is. The folder
    // left behind keeps its gap at 2.
    qint16 pos = 7;
    ASSERT_TRUE(
            mover().SchreibeDragDropZuDB(ids[u"B"_s], empty, empty, pos, true, false, false, false));
    EXPECT_EQ(stored(empty), u"B 7"_s);
    EXPECT_EQ(stored(folder), u"A 1, C 3, D 4"_s);
}

TEST_P(Moving, PositionCommandsMoveInTheTreeAndTheDatabaseAndSetTheirTools)
{
    // The cases build on one another and can't be reordered: A B C D becomes B A C D, then A C D
    // B, then D A C B, then D C A B. The tool flags follow from the new place: the last element
    // can't go down, the first can't go up.
    const struct
    {
        QString key, element;
        QStringList order;
        bool up, down; // tools enabled afterwards
    } cases[] = {
            {u"PosDown"_s, u"A"_s, {u"B"_s, u"A"_s, u"C"_s, u"D"_s}, true, true},
            {u"PosBottom"_s, u"B"_s, {u"A"_s, u"C"_s, u"D"_s, u"B"_s}, true, false},
            {u"PosTop"_s, u"D"_s, {u"D"_s, u"A"_s, u"C"_s, u"B"_s}, false, true},
            {u"PosUp"_s, u"C"_s, {u"D"_s, u"C"_s, u"A"_s, u"B"_s}, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        open(ids[c.element]);
        memo->EditTree(c.key);
        EXPECT_EQ(childTexts(node(folder)), c.order);
        // Only the order counts: the shifted part keeps its gaps.
        QStringList byPos;
        for (const QString &part : stored(folder).split(u", "_s))
            byPos << part.section(u' ', 0, 0);
        EXPECT_EQ(byPos, c.order);
        // The moved element must stay both the current node of the session and the selected node
        // of the tree, since the next command acts on it.
        EXPECT_EQ(session.aktNode.DataKey, ids[c.element]);
        EXPECT_EQ(tree->selectedNode().dataKey(), ids[c.element]);
        EXPECT_EQ(bars.tool(u"PosUp"_s)->Enabled(), c.up);
        EXPECT_EQ(bars.tool(u"PosTop"_s)->Enabled(), c.up);
        EXPECT_EQ(bars.tool(u"PosDown"_s)->Enabled(), c.down);
        EXPECT_EQ(bars.tool(u"PosBottom"_s)->Enabled(), c.down);
    }
}

TEST_P(Moving, PosTopOnTheFirstKeepsTheOrderAndMovesTheOthersBack)
{
    open(ids[u"A"_s]);
    memo->EditTree(u"PosTop"_s);
    EXPECT_EQ(childTexts(node(folder)), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    // The move is carried out even though A is first already: A is written at 1 and the others go
    // from 2, 3, 4 to 3, 4, 5.
    EXPECT_EQ(stored(folder), u"A 1, B 3, C 4, D 5"_s);
}

TEST_P(Moving, PosUpOnTheFirstReportsMoveElementAndChangesNothing)
{
    open(ids[u"A"_s]);
    const QString before = stored(folder);
    memo->EditTree(u"PosUp"_s);
    EXPECT_EQ(reports, QStringList{u"Move Element"_s});
    EXPECT_EQ(stored(folder), before);
    EXPECT_EQ(childTexts(node(folder)), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    // The failing path has to leave redrawing switched on as well, or the tree would stop showing
    // changes.
    EXPECT_TRUE(tree->redraw());
}

// Covers a position command and a sort, as both write positions. PosDown on B would otherwise give
// the order A, C, B, D.
TEST_P(Moving, MovesWithoutTheEditRightDoNothing)
{
    open(ids[u"B"_s]);
    session.rEdit = false;
    memo->EditTree(u"PosDown"_s);
    memo->EditTree(u"SortDown"_s);
    EXPECT_EQ(stored(folder), u"A 1, B 2, C 3, D 4"_s);
}

TEST_P(Moving, PositionsAtTheEndOfTheRangeRenumberTheFolderInsteadOfOverflowing)
{
    setPos(ids[u"A"_s], 32765);
    setPos(ids[u"B"_s], 32766);
    setPos(ids[u"C"_s], 32767);
    setPos(ids[u"D"_s], -32768);
    // D goes before B: B and C would need 32767 and 32768.
    qint16 pos = 0;
    ASSERT_TRUE(mover().SchreibeDragDropZuDB(
            ids[u"D"_s], ids[u"B"_s], folder, pos, true, false, false, false));
    // Renumbering by the old order gives D 1, A 2, B 3, C 4. D then takes B's 3, B and C move to 4
    // and 5, and the 1 that D had stays free.
    EXPECT_EQ(stored(folder), u"A 2, D 3, B 4, C 5"_s);
    // And the other way: A after C, with A at the bottom of the range.
    setPos(ids[u"A"_s], -32768);
    // A move after the target shifts siblings downwards, so this time the lower end, -32768, is
    // the limit. Just the order is compared, not the numbers.
    setPos(ids[u"D"_s], -32767);
    ASSERT_TRUE(mover().SchreibeDragDropZuDB(
            ids[u"A"_s], ids[u"C"_s], folder, pos, false, false, false, false));
    QStringList byPos;
    for (const QString &part : stored(folder).split(u", "_s))
        byPos << part.section(u' ', 0, 0);
    EXPECT_EQ(byPos, (QStringList{u"D"_s, u"B"_s, u"C"_s, u"A"_s}));
}

TEST_P(Moving, AFolderMovedIntoTheBinAndOutCarriesTheMarkOfItsWholeSubtree)
{
    const QString level2 = addFolder(folder, 5, u"Ebene 2"_s);
    const QString level3 = addFolder(level2, 1, u"Ebene 3"_s);
    const QString deep = addMemo(level3, 1, u"Tief"_s);
    qint16 pos = 0;
    ASSERT_TRUE(mover().SchreibeDragDropZuDB(
            folder, MemoSchema::TrashID, MemoSchema::TrashID, pos, true, false, true, true));
    // One id from each level, to show that the mark reaches beyond the direct children.
    const QStringList below = {ids[u"A"_s], level2, level3, deep, folder};
    for (const QString &id : below)
        EXPECT_EQ(value(u"SELECT Del FROM %1 WHERE ID=?"_s, {id}).toString(), UserA);
    // The folder, its four memos, the two nested folders and the deep memo make 8.
    EXPECT_EQ(node(MemoTreeNodes::BinKey).text(), u"Recycle Bin (8)"_s);

    pos = 0;
    ASSERT_TRUE(mover().SchreibeDragDropZuDB(
            folder, MemoSchema::RootID, MemoSchema::RootID, pos, true, true, false, true));
    // Outside the bin Del is NULL; inside it held the id of the user who moved the folder there.
    for (const QString &id : below)
        EXPECT_TRUE(value(u"SELECT Del FROM %1 WHERE ID=?"_s, {id}).isNull());
    EXPECT_EQ(parentOf(folder), MemoSchema::RootID);
    // A move rewrites the parent of the moved folder alone; the links inside its subtree stay.
    EXPECT_EQ(parentOf(deep), level3);
    EXPECT_EQ(node(MemoTreeNodes::BinKey).text(), u"Recycle Bin (Empty)"_s);
}

TEST_P(Moving, AFailingMoveWritesNothing)
{
    // The target is no child of the new parent: the rows shifted before are rolled back.
    const QString other = addFolder(MemoSchema::RootID, 2, u"Andere"_s);
    addMemo(other, 1, u"X"_s);
    qint16 pos = 0;
    EXPECT_FALSE(mover().SchreibeDragDropZuDB(
            ids[u"A"_s], ids[u"B"_s], other, pos, true, false, false, false));
    EXPECT_EQ(reports, QStringList{u"DragDrop to DB"_s});
    // X would stand at another position if its shift had outlived the failure.
    EXPECT_EQ(stored(other), u"X 1"_s);
    EXPECT_EQ(parentOf(ids[u"A"_s]), folder);
}

TEST_P(Moving, SortingRenumbersTheChildrenByTheSortKey)
{
    const QDateTime base(QDate(2024, 3, 1), QTime(9, 0));
    const struct
    {
        QString title;
        int changedDaysAgo;
    } rows[] = {{u"zebra"_s, 3},
                {u"Ärger"_s, 1},
                {u"birne"_s, 5},
                {u"Apfel 10"_s, 2},
                {u"Apfel 9"_s, 4}};
    const QString sorted = addFolder(MemoSchema::RootID, 2, u"Sortiert"_s);
    for (const auto &r : rows) {
        // The rows share position 1, so the order found later can come from nothing but the sort.
        const QString id = addMemo(sorted, 1, r.title);
        platform::ado::Command stamp(conn(),
                                     u"UPDATE %1 SET LastEdit=?, FirstEdit=? WHERE ID=?"_s.arg(
                                             table()));
        // LastEdit runs back from the base date and FirstEdit forward by the same number of days.
        // Newest change first and oldest creation first therefore give the same order, and sorting
        // by the wrong column would reverse it.
        stamp.Parameters(stamp.Append(platform::ado::adDate)).Value = base.addDays(
                -r.changedDaysAgo);
        stamp.Parameters(stamp.Append(platform::ado::adDate)).Value = base.addDays(r.changedDaysAgo);
        stamp.Parameters(stamp.Append(platform::ado::adVarChar)).Value = id;
        stamp.Execute();
    }
    memo->EditTree(u"Refresh"_s);
    // The rows were written behind the tree's back, so the root is closed and opened again to load
    // them.
    root().setExpanded(false);
    root().setExpanded(true);
    const struct
    {
        QString key;
        QString after;
    } cases[] = {{u"SortDownChngDat"_s, u"Ärger 1, Apfel 10 2, zebra 3, Apfel 9 4, birne 5"_s},
                 {u"SortUpCreatDat"_s, u"Ärger 1, Apfel 10 2, zebra 3, Apfel 9 4, birne 5"_s},
                 {u"SortUpChngDat"_s, u"birne 1, Apfel 9 2, zebra 3, Apfel 10 4, Ärger 5"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        open(sorted);
        node(sorted).setExpanded(true);
        memo->EditTree(c.key);
        QStringList byPos;
        platform::ado::Command cmd(conn(),
                                   u"SELECT Titel, Pos FROM %1 WHERE Parent=? ORDER BY Pos"_s.arg(
                                           table()));
        cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = sorted;
        for (platform::ado::Recordset rs = cmd.Execute(); !rs.IsEOF(); rs.MoveNext())
            byPos << rs.Value(0).toString() + u' ' + rs.Value(1).toString();
        EXPECT_EQ(byPos.join(u", "_s), c.after);
        // The tree shows the new order.
        QStringList shown;
        // Titles may contain a blank, so just the last field is cut off: "Apfel 10 2" gives "Apfel
        // 10".
        for (const QString &part : c.after.split(u", "_s))
            shown << part.section(u' ', 0, -2);
        EXPECT_EQ(childTexts(node(sorted)), shown);
    }
    // Titles as a reader orders them: case and umlauts aside.
    open(sorted);
    node(sorted).setExpanded(true);
    memo->EditTree(u"SortUp"_s);
    // Digits compare as characters, so "Apfel 10" precedes "Apfel 9". Ärger sorts as if written
    // with A, after Apfel and before birne.
    EXPECT_EQ(childTexts(node(sorted)),
              (QStringList{u"Apfel 10"_s, u"Apfel 9"_s, u"Ärger"_s, u"birne"_s, u"zebra"_s}));
    // An empty folder writes nothing and is still read again.
    const QString empty = addFolder(MemoSchema::RootID, 3, u"Leer"_s);
    root().setExpanded(false);
    root().setExpanded(true);
    open(empty);
    // Drops the entry made by open, so what is listed afterwards comes from the sort command.
    opened.clear();
    memo->EditTree(u"SortDown"_s);
    EXPECT_EQ(opened, QStringList{empty});
}

TEST_P(Moving, NextNodePosIsOneAfterTheLargestPosition)
{
    const QString empty = addFolder(MemoSchema::RootID, 2, u"Leer"_s);
    // An empty folder starts at 0, not at 1.
    EXPECT_EQ(memo->NextNodePos(empty), 0);
    setPos(ids[u"C"_s], 7);
    setPos(ids[u"D"_s], -3);
    // The largest position counts, not the number of children: 7 + 1 = 8, where counting four
    // children would give 5.
    EXPECT_EQ(memo->NextNodePos(folder), 8);
    setPos(ids[u"C"_s], 32767);
    // 32767 + 1 doesn't fit the range, so the folder is renumbered first: D, A, B, C go from -3,
    // 1, 2, 32767 to 1, 2, 3, 4, and 5 comes next.
    EXPECT_EQ(memo->NextNodePos(folder), 5);
    EXPECT_EQ(stored(folder), u"D 1, A 2, B 3, C 4"_s);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(Moving);
