// The rows of the memo window's list view on both kinds of memo database: a folder of ten
// elements under each of the six groupings, the counts, the recycle bin and handed-over ids.
#include "FolderListFixture.h"

#include <memowindow/FolderListRows.h>
#include <platform/ado/Recordset.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/VBFormat.h>

#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using qx::MemoSchema::RootID;
using qx::MemoSchema::TrashID;
namespace Rows = qx::FolderListRows;

namespace {

// Runs each TEST_P on both kinds of database. The tests read a recordset, turn it into rows with
// fill() and compare what shown() returns, so reading, grouping and sorting are checked together.
class FolderListRows : public qx::test::FolderListFixture
{
protected:
    void SetUp() override
    {
        FolderListFixture::SetUp();
        // Runs even when the base set-up skipped the test; it touches the list and no database.
        Rows::CreateColumns(list, 150);
    }
    // Fills the list as the fillers do, grouped by the type column for every grouping but
    // "None", as the grouping choice sets it.
    Rows::Counts fill(qx::platform::ado::Recordset rs, Rows::Grouping grouping)
    {
        // One test fills the same list several times, so the rows of the previous round must go
        // first.
        list.clearRecords();
        list.setGroupOrder(grouping == Rows::Grouping::None
                                   ? qx::platform::ReportOrder{}
                                   : qx::platform::ReportOrder{{Rows::ColType, true}});
        // AddRecords gets the grouping too, because the type column carries a different caption
        // and sort key for each one.
        const Rows::Counts counts = Rows::AddRecords(list, rs, grouping);
        // The rows, group rows included, are built here, so they are read only after this call.
        list.populate();
        return counts;
    }
    // "[caption]" for a group row, else the title.
    QStringList shown() const
    {
        QStringList texts;
        for (int i = 0; i < list.rowCount(); ++i) {
            // A group row is recognised first, and record() is used only for the other rows.
            const qx::platform::ReportRow row = list.row(i);
            texts << (row.isGroupRow() ? u'[' + row.groupCaption() + u']'
                                       : row.record()->item(Rows::ColTitle).value().toString());
        }
        return texts;
    }
    // Builds the expected caption with the same "Short Date" format, so the test does not depend
    // on how the system writes dates. The year comes from at().
    static QString day(int month, int dayOfMonth)
    {
        return u'[' + qx::platform::vb::Format(at(month, dayOfMonth, 0), u"Short Date"_s) + u']';
    }
    qx::platform::ReportList list;
};

using qx::test::FolderListFixture;

} // namespace

TEST_P(FolderListRows, EachGroupingGroupsTheFolderByItsCaptionsAndKeys)
{
    const QString folder = addProjects();
    // The caption depends on the database: "[<Unknown>]" on a server, "[]" in a file. Either way
    // this group comes before the names.
    const QString gone = u'[' + goneName() + u']';
    // Without grouping the rows come in position order, and groups by type or user keep that order
    // inside. Groups by day need not: 5 January lists Budget before Archiv, although Archiv stands
    // first in the folder.
    const struct
    {
        const char16_t *name;
        Rows::Grouping grouping;
        QStringList rows;
    } cases[] = {
            {u"none", Rows::Grouping::None,
             {u"Briefe"_s, u"<Bold>Angebot</Bold> &amp; Co"_s, u"Kosten"_s, u"Handbuch.pdf"_s,
              u"Skript"_s, u"Notiz Ä"_s, u"Archiv"_s, u"Brief an O'Neil"_s, u"Budget"_s,
              u"Zuletzt"_s}},
            // The PDF memo goes with the calculation memos.
            {u"by type", Rows::Grouping::Type,
             {u"[Calculation Memo]"_s, u"Kosten"_s, u"Handbuch.pdf"_s, u"Budget"_s,
              u"[Code Memo]"_s, u"Skript"_s, u"[Folder]"_s, u"Briefe"_s, u"Archiv"_s,
              u"[Text Memo]"_s, u"<Bold>Angebot</Bold> &amp; Co"_s, u"Notiz Ä"_s,
              u"Brief an O'Neil"_s, u"Zuletzt"_s}},
            // Days in the order of the times, not of their texts; no time comes first.
            {u"by date created", Rows::Grouping::DateCreated,
             {u"[]"_s, u"Notiz Ä"_s, day(1, 5), u"Budget"_s, u"Archiv"_s, day(2, 27),
              u"Handbuch.pdf"_s, day(3, 2), u"Briefe"_s, u"Kosten"_s, day(3, 12),
              u"<Bold>Angebot</Bold> &amp; Co"_s, u"Brief an O'Neil"_s, u"Skript"_s, day(4, 1),
              u"Zuletzt"_s}},
            {u"by date modified", Rows::Grouping::DateModified,
             {u"[]"_s, u"Notiz Ä"_s, day(1, 5), u"Archiv"_s, day(1, 6), u"Budget"_s,
              day(2, 27), u"Handbuch.pdf"_s, day(3, 5), u"Briefe"_s, day(3, 12),
              u"<Bold>Angebot</Bold> &amp; Co"_s, day(3, 13), u"Skript"_s, day(4, 1),
              u"Kosten"_s, u"Brief an O'Neil"_s, day(4, 2), u"Zuletzt"_s}},
            {u"by creator", Rows::Grouping::Creator,
             {gone, u"Skript"_s, u"[Anna Müller]"_s, u"Briefe"_s, u"Kosten"_s, u"Handbuch.pdf"_s,
              u"Brief an O'Neil"_s, u"Zuletzt"_s, u"[Bert O'Neil]"_s,
              u"<Bold>Angebot</Bold> &amp; Co"_s, u"Notiz Ä"_s, u"Archiv"_s, u"Budget"_s}},
            {u"by editor", Rows::Grouping::Editor,
             {gone, u"Skript"_s, u"[Anna Müller]"_s, u"Kosten"_s, u"Handbuch.pdf"_s,
              u"Budget"_s, u"Zuletzt"_s, u"[Bert O'Neil]"_s, u"Briefe"_s,
              u"<Bold>Angebot</Bold> &amp; Co"_s, u"Notiz Ä"_s, u"Archiv"_s,
              u"Brief an O'Neil"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        // The folder is read again for each grouping, as every fill takes a recordset of its own.
        const Rows::Counts counts = fill(Rows::ReadChildren(conn(), table(), isSQL(), folder),
                                         c.grouping);
        EXPECT_EQ(shown(), c.rows);
        // The two folders are Briefe and Archiv. The counts stay 2 and 8 under every grouping, so
        // group rows are not counted.
        EXPECT_EQ(counts.folders, 2);
        EXPECT_EQ(counts.memos, 8);
        EXPECT_EQ(Rows::FolderCountText(counts), u"Folder: 2"_s);
        EXPECT_EQ(Rows::MemoCountText(counts), u"Memos: 8"_s);
    }
}

TEST_P(FolderListRows, RecordsCarryIdTypeTimesAndNamesAndShowTitlesAsWritten)
{
    QHash<QString, QString> ids;
    const QString folder = addProjects(&ids);
    fill(Rows::ReadChildren(conn(), table(), isSQL(), folder), Rows::Grouping::None);
    // Without grouping there are no group rows, so a row's index is the element's place in the
    // folder: 1 is the second element.
    const qx::platform::ReportRecord &offer = *list.row(1).record();
    EXPECT_EQ(offer.item(Rows::ColID).value().toString(), ids.value(u"<Bold>Angebot</Bold> &amp; Co"_s));
    // The icon number of the type cell is the element's type number, here 10 for a text memo.
    EXPECT_EQ(offer.item(Rows::ColType).icon(), 10);
    EXPECT_EQ(offer.item(Rows::ColType).toolTip(), u"Type"_s);
    EXPECT_EQ(offer.item(Rows::ColCreated).value(), QVariant(at(3, 12, 8)));
    EXPECT_EQ(offer.item(Rows::ColCreator).value().toString(), u"Bert O'Neil"_s);
    // Markup in a title is text: no bold run, shown as typed.
    EXPECT_FALSE(offer.item(Rows::ColTitle).caption().hasBold());
    // The view's model is asked as well, since the record could hold the right title while the
    // display changes it.
    const QModelIndex title = list.view()->model()->index(1, Rows::ColTitle);
    EXPECT_EQ(title.data().toString(), u"<Bold>Angebot</Bold> &amp; Co"_s);

    // The PDF memo has no picture: its type cell stays blank.
    const qx::platform::ReportRecord &pdf = *list.row(3).record();
    // The record keeps type 18 although no picture is registered for it. The cell must then be
    // empty and not show the number.
    EXPECT_EQ(pdf.item(Rows::ColType).icon(), 18);
    EXPECT_TRUE(list.icon(18).isNull());
    EXPECT_EQ(list.view()->model()->index(3, Rows::ColType).data().toString(), QString());
    EXPECT_FALSE(list.icon(10).isNull());
    // The element without a creation time and the one whose user is gone.
    EXPECT_FALSE(list.row(5).record()->item(Rows::ColCreated).value().isValid());
    // Row 4 is "Skript", whose user is gone; row 5, checked above, is "Notiz Ä" without a creation
    // time. A missing time is an invalid value, not some default date.
    EXPECT_EQ(list.row(4).record()->item(Rows::ColEditor).value().toString(), goneName());
}

TEST_P(FolderListRows, AnEmptyFolderHasNoRowsAndAGoneFolderIsToldApart)
{
    const QString empty = qx::MemoSchema::NewGuid();
    insert(empty, RootID, {u"Leer"_s, 2, 1, {}, Anna, {}, Anna});
    const Rows::Counts counts = fill(Rows::ReadChildren(conn(), table(), isSQL(), empty),
                                     Rows::Grouping::Type);
    // Grouping by type is on, yet no group row appears when there are no elements.
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(Rows::FolderCountText(counts), u"Folder: 0"_s);
    EXPECT_EQ(Rows::MemoCountText(counts), u"Memos: 0"_s);
    // Reading the children gives no rows for an empty folder and for a deleted one alike, so
    // ElementExists has to tell them apart.
    EXPECT_TRUE(Rows::ElementExists(conn(), table(), empty));
    EXPECT_FALSE(Rows::ElementExists(conn(), table(), qx::MemoSchema::NewGuid()));
}

TEST_P(FolderListRows, TheRecycleBinListsOnlyTheUsersTopLevelInPositionOrder)
{
    const QString deletedFolder = qx::MemoSchema::NewGuid();
    // The third value is the position: the folder has 2 and "Alte Notiz" has 1, the reverse of the
    // order in which they are inserted.
    insert(deletedFolder, TrashID, {u"Alter Ordner"_s, 2, 2, {}, Anna, {}, Anna});
    insert(qx::MemoSchema::NewGuid(), TrashID, {u"Alte Notiz"_s, 10, 1, {}, Anna, {}, Anna});
    insert(qx::MemoSchema::NewGuid(), TrashID, {u"Berts Notiz"_s, 10, 3, {}, Bert, {}, Bert});
    insert(qx::MemoSchema::NewGuid(), deletedFolder, {u"Darin"_s, 10, 1, {}, Anna, {}, Anna});
    // Del holds the user who deleted the element. It is set by a separate UPDATE that finds the
    // rows by title, so the titles here must be unique in the table.
    for (const auto &[title, user] : {std::pair{u"Alter Ordner"_s, Anna},
                                      std::pair{u"Alte Notiz"_s, Anna},
                                      std::pair{u"Darin"_s, Anna},
                                      std::pair{u"Berts Notiz"_s, Bert}})
        run(u"UPDATE %1 SET Del=? WHERE Titel=?"_s.arg(table()), {user, title});
    fill(Rows::ReadRecycleBin(conn(), table(), isSQL(), Anna), Rows::Grouping::None);
    // "Darin" is missing because its parent is the deleted folder and not the recycle bin itself,
    // "Berts Notiz" because another user deleted it.
    EXPECT_EQ(shown(), (QStringList{u"Alte Notiz"_s, u"Alter Ordner"_s}));
}

TEST_P(FolderListRows, HandedOverIdsComeInPositionOrderAndOnlyKnownGuidsCount)
{
    QHash<QString, QString> ids;
    addProjects(&ids);
    const QString inRoot = qx::MemoSchema::NewGuid();
    insert(inRoot, RootID, {u"Oben"_s, 10, 5, {}, Anna, {}, Anna});
    // Five quoted entries: three known IDs, a new GUID that no element has, and a text with
    // doubled quotes that is no GUID.
    const QString subIds = u"'%1','%2','%3','%4','x'' OR ''1''=''1'"_s.arg(ids.value(u"Zuletzt"_s),
                                                                          inRoot,
                                                                          qx::MemoSchema::NewGuid(),
                                                                          ids.value(u"Kosten"_s));
    const QStringList parsed = Rows::IdsOfList(subIds);
    // The doubled quotes belong to the last entry and do not split it, so the count is five and
    // not more.
    EXPECT_EQ(parsed.size(), 5);
    EXPECT_EQ(parsed.first(), ids.value(u"Zuletzt"_s));
    fill(Rows::ReadElements(conn(), table(), isSQL(), parsed), Rows::Grouping::None);
    // The order handed over was Zuletzt, Oben, Kosten; the result follows the positions, even
    // across different parents. The unknown GUID and the text add no row.
    EXPECT_EQ(shown(), (QStringList{u"Kosten"_s, u"Oben"_s, u"Zuletzt"_s}));
    // If no entry is a GUID, the result must be empty and not the whole table.
    fill(Rows::ReadElements(conn(), table(), isSQL(), {u"no id"_s}), Rows::Grouping::None);
    EXPECT_EQ(list.rowCount(), 0);
}

// Keys "1" to "6" choose the six groupings. Anything else, such as "7", "x" or an empty key, falls
// back to no grouping.
TEST(FolderListGrouping, KeysOfTheGroupingChoice)
{
    const struct
    {
        QString key;
        Rows::Grouping grouping;
    } cases[] = {{u"1"_s, Rows::Grouping::None},   {u"2"_s, Rows::Grouping::Type},
                 {u"3"_s, Rows::Grouping::DateCreated}, {u"4"_s, Rows::Grouping::DateModified},
                 {u"5"_s, Rows::Grouping::Creator}, {u"6"_s, Rows::Grouping::Editor},
                 {u"7"_s, Rows::Grouping::None},    {u"x"_s, Rows::Grouping::None},
                 {QString(), Rows::Grouping::None}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(Rows::GroupingOfKey(c.key), c.grouping);
    }
    // Type 18, the PDF memo, shares its name with the calculation memos, which is why both land in
    // one group above.
    EXPECT_EQ(Rows::TypeName(18), u"Calculation Memo"_s);
    EXPECT_EQ(Rows::TypeName(21), u"Code Memo"_s);
}

// Supplies the database parameter for the TEST_P tests, which would not run without it. The plain
// TEST above needs no database and runs once.
QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(FolderListRows);
