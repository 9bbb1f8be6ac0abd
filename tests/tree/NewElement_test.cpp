// Creating elements: where they go, which positions move, kinds, titles, ids, tags, failures.
#include "MemoTreeFixture.h"

#include <core/Global.h>
#include <core/GlobalText.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;
using qx::platform::TreeNode;

namespace {

class NewElements : public MemoTreeFixture
{
protected:
    // id is handed to NeuesItem as a variable and returned afterwards: a given id is used, an
    // empty one is filled with the new element's. An empty result means that nothing was created.
    QString create(const QString &wasNeu = u"NeuMemo"_s,
                   const QString &title = {},
                   QString id = {},
                   qint16 kennung = 0,
                   bool redraw = false)
    {
        if (!memo->NeuesItem(wasNeu, title, id, true, redraw, kennung))
            return {};
        return id;
    }
    // The column name is joined into the text because a placeholder can stand for a value but not
    // for a name; %1 stays for value() to fill in.
    QVariant column(const QString &column, const QString &id)
    {
        return value(u"SELECT "_s + column + u" FROM %1 WHERE ID=?"_s, {id});
    }
};

} // namespace

// The new memo takes 5 + 1 = 6, and the later rows move up by one, 6 to 7 and 10 to 11, although
// the gap before 10 would have left room. -2, 4 and 5 stay.
TEST_P(NewElements, AfterAMemoAtFiveTheNewOneTakesSixAndOnlyLaterOnesMove)
{
    const QString folder = addFolder(MemoSchema::RootID, 1, u"Mappe"_s);
    const QString low = addMemo(folder, -2, u"tief"_s);
    const QString four = addMemo(folder, 4, u"vier"_s);
    const QString five = addMemo(folder, 5, u"fünf"_s);
    const QString six = addMemo(folder, 6, u"sechs"_s);
    const QString ten = addMemo(folder, 10, u"zehn"_s);
    memo->Init();
    node(folder).setExpanded(true);
    open(five);

    const QString created = create();
    ASSERT_FALSE(created.isEmpty());
    EXPECT_EQ(posOf(created), 6);
    EXPECT_EQ(parentOf(created), folder);
    EXPECT_EQ(posOf(low), -2);
    EXPECT_EQ(posOf(four), 4);
    EXPECT_EQ(posOf(five), 5);
    EXPECT_EQ(posOf(six), 7);
    EXPECT_EQ(posOf(ten), 11);
    EXPECT_EQ(node(five).next(), node(created));
    EXPECT_EQ(session.aktNode.Key, created);
    EXPECT_TRUE(node(created).selected());
    EXPECT_EQ(opened.last(), created);
}

// The first memo gets -1 and the second one less, -1 - 1 = -2, so it stands in front without
// moving the first.
TEST_P(NewElements, FirstIntoAFolderGoesBelowTheSmallestPosition)
{
    const QString folder = addFolder(MemoSchema::RootID, 1, u"Leer"_s);
    memo->Init();
    open(folder);
    const QString first = create();
    EXPECT_EQ(posOf(first), -1);
    EXPECT_EQ(childTexts(node(folder)).size(), 1);
    // Creating made the first memo current, so the folder is opened again; otherwise the second
    // would go behind the first.
    open(folder);
    const QString second = create();
    EXPECT_EQ(posOf(second), -2);
    EXPECT_EQ(node(folder).firstChild(), node(second));
}

TEST_P(NewElements, KindsGetTheirTypePicturesAndDefaultTitles)
{
    // gRiD shows that case doesn't matter; an empty or unknown kind becomes a memo, 10. The
    // picture is the type itself and the selected one typ + 1, except for a folder with 0 and,
    // expanded, 3.
    const struct
    {
        QString wasNeu;
        int typ, selectedPicture;
    } cases[] = {{u"NeuOrdner"_s, 2, 0},
                 {u"gRiD"_s, 15, 16},
                 {u"PDF"_s, 18, 19},
                 {u"Code"_s, 21, 22},
                 {u"NeuMemo"_s, 10, 11},
                 {u""_s, 10, 11},
                 {u"Unsinn"_s, 10, 11}};
    memo->Init();
    int pdfSaves = 0;
    // Counts forced saves alone; just one of the seven creations may ask for one.
    memo->hooks().MemoSave = [&](bool erzwinge) {
        pdfSaves += erzwinge ? 1 : 0;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wasNeu.toStdString());
        open(MemoSchema::RootID);
        const QString id = create(c.wasNeu);
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(column(u"Typ"_s, id).toInt(), c.typ);
        EXPECT_EQ(column(u"Titel"_s, id).toString(), Global::DefaultTitle(c.typ));
        EXPECT_EQ(column(u"FirstUsr"_s, id).toString(), UserA);
        // create() passes the default kennung 0, which must be stored as NULL rather than 0.
        EXPECT_TRUE(column(u"Tag"_s, id).isNull());
        EXPECT_EQ(node(id).picture(), c.typ);
        EXPECT_EQ(node(id).selectedPicture(), c.selectedPicture);
        if (c.typ == 2) {
            EXPECT_EQ(node(id).expandedPicture(), 3);
        }
    }
    EXPECT_EQ(pdfSaves, 1);
}

TEST_P(NewElements, GivenTitleIdAndTagAreUsed)
{
    memo->Init();
    const QString id = u"{12345678-ABCD-4000-8000-00000000CAFE}"_s;
    // The apostrophe would end a quoted SQL text, so this title has to reach the row and the node
    // unchanged.
    EXPECT_EQ(create(u"NeuMemo"_s, u"Müller's Liste"_s, id, 30), id);
    EXPECT_EQ(node(id).dataKey(), id);
    EXPECT_EQ(node(id).text(), u"Müller's Liste"_s);
    EXPECT_EQ(column(u"Titel"_s, id).toString(), u"Müller's Liste"_s);
    EXPECT_EQ(column(u"Tag"_s, id).toInt(), 30);
    EXPECT_EQ(node(id).tagPicture(), 30);
}

TEST_P(NewElements, AFolderOutOfPositionsIsRenumberedInsteadOfOverflowing)
{
    const QString folder = addFolder(MemoSchema::RootID, 1, u"Voll"_s);
    // -32768 is the lowest 16-bit position, so nothing fits below it. The folder is numbered anew
    // from 0: the new memo 0, then 1, 2 and 3 in the old order.
    const QString bottom = addMemo(folder, -32768, u"ganz unten"_s);
    const QString next = addMemo(folder, 3, u"danach"_s);
    const QString top = addMemo(folder, 32767, u"ganz oben"_s);
    memo->Init();
    open(folder);
    const QString first = create();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(posOf(first), 0);
    EXPECT_EQ(posOf(bottom), 1);
    EXPECT_EQ(posOf(next), 2);
    EXPECT_EQ(posOf(top), 3);

    open(top);
    // Now the upper end: behind 32767 the new memo would need 32768. The check asks just for the
    // place after top, wherever top ends up, and for a position within the range.
    conn().Execute(u"UPDATE %1 SET Pos=32767 WHERE ID='%2'"_s.arg(table(), top));
    const QString after = create();
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(posOf(after), posOf(top) + 1);
    EXPECT_LE(posOf(after), 32767);
}

TEST_P(NewElements, ACurrentElementInTheBinCreatesInTheRoot)
{
    const QString gone = addElement({MemoSchema::TrashID, 1, 10, u"weg"_s, {}, {}, {}, UserA});
    memo->Init();
    node(u"X"_s).setExpanded(true);
    open(gone);
    // Beside the current element would be inside the bin, so the root is used instead.
    const QString id = create();
    EXPECT_EQ(parentOf(id), MemoSchema::RootID);
    EXPECT_EQ(node(id).parent(), root());
}

TEST_P(NewElements, AFailedInsertLeavesPositionsAndTreeAsTheyWere)
{
    const QString five = addMemo(MemoSchema::RootID, 5, u"fünf"_s);
    const QString six = addMemo(MemoSchema::RootID, 6, u"sechs"_s);
    memo->Init();
    open(five);
    const int nodes = tree->count();
    QString taken = six; // an id that exists: the insert fails
    EXPECT_FALSE(memo->NeuesItem(u"NeuMemo"_s, {}, taken, true, false, 0));
    // Making room behind five would move six to 7; after the failure it has to be at 6.
    EXPECT_EQ(posOf(six), 6);
    EXPECT_EQ(tree->count(), nodes);
    EXPECT_TRUE(tree->redraw());
}

TEST_P(NewElements, AVanishedSelectionCreatesNothing)
{
    memo->Init();
    memo->hooks().IsNodeStillExist = [](const TreeNode &) {
        return false;
    };
    const int rows = value(u"SELECT COUNT(*) FROM %1"_s).toInt();
    EXPECT_TRUE(create().isEmpty());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM %1"_s).toInt(), rows);
}

TEST_P(NewElements, FromTheUserInterfaceTheLabelEditStartsAndTheForwardHistoryGoes)
{
    const QString a = addMemo(MemoSchema::RootID, 1, u"A"_s);
    memo->Init();
    mainWindow.show();
    tree->show();
    clsNodeHistorie &history = memo->NodeHistorie();
    history.AddEntry(node(a));
    // Jumping back to entry 0 leaves a at entry 1 as forward history. Creating drops it, so the
    // upper bound falls from 1 to 0.
    history.Jump2Node(0);
    ASSERT_EQ(history.upperBound(), 1);
    const QString id = create(u"NeuMemo"_s, {}, {}, 0, /*redraw*/ true);
    EXPECT_TRUE(tree->labelEditing());
    EXPECT_EQ(memo->LabelEditKey(), id);
    EXPECT_EQ(history.upperBound(), 0);
    EXPECT_TRUE(tree->redraw());
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(NewElements);
