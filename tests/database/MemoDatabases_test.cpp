// The schema and the dialect helpers behave alike on a memo file and on a server database.
#include "MemoDatabases.h"

#include <database/SqlDialect.h>
#include <support/NetworkInstallation.h>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::MemoSchema::RootID;
using qx::MemoSchema::TrashID;
using qx::test::EitherMemoDatabase;

namespace {

// One fixed user ID, written as first and last editor of each inserted element and used again for
// the expiry and rights rows.
const QString kUser = u"{5E5E5E5E-0000-4000-8000-00000000AAAA}"_s;

// The memo window's prepared insert of an element, with its parameter types.
void insertElement(ado::Connection &conn,
                   const QString &table,
                   const QString &id,
                   const QString &parent,
                   const QString &title,
                   int typ = 10)
{
    // Parameters go by position, so the column list, the Append calls and values[] must keep the
    // same order. FirstEdit and LastEdit are left out on purpose: the database fills them, which
    // ElementStampsDefaultToLocalNow relies on.
    ado::Command insert(
            conn,
            u"INSERT INTO %1 (ID, Parent, Pos, Typ, Titel, KInf, Clr, Tag, FirstUsr, LastUsr) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s.arg(table));
    insert.Append(ado::adGUID);
    insert.Append(ado::adGUID);
    insert.Append(ado::adSmallInt);
    insert.Append(ado::adTinyInt);
    insert.Append(ado::adVarChar, 255);
    insert.Append(ado::adVarChar, 255);
    insert.Append(ado::adBigInt);
    insert.Append(ado::adSmallInt);
    insert.Append(ado::adGUID);
    insert.Append(ado::adGUID);
    // Clr gets a null through the empty QVariant, whereas KInf gets an empty string.
    const QVariant values[] = {id, parent, 1, typ, title, u""_s, QVariant(), 0, kUser, kUser};
    for (int i = 0; i < 10; ++i)
        insert.Parameters(i).Value = values[i];
    insert.Execute();
}

int countOf(ado::Connection &conn, const QString &sql)
{
    // Reads the first field of the first row, so it serves for any query that yields a single
    // number, such as Build or Tag, and not just for COUNT. The query must return a row.
    return conn.Execute(sql).Fields(0).Value.toInt();
}

// The empty class gives these tests a suite name of their own, apart from other suites built on
// the same base.
class MemoDatabase : public EitherMemoDatabase
{};

TEST_P(MemoDatabase, NewDatabaseHoldsRootAndRecycleBin)
{
    // The sort order puts root before the recycle bin, and the reads below count on that.
    ado::Recordset rs = conn().Execute(
            u"SELECT ID, Pos, Typ, Titel FROM %1 ORDER BY ID"_s.arg(table()));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Fields(u"ID"_s).Value.toString(), RootID);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(u"ID"_s).Value.toString(), TrashID);
    EXPECT_EQ(rs.Fields(u"Pos"_s).Value.toInt(), 0);
    EXPECT_EQ(rs.Fields(u"Typ"_s).Value.toInt(), 2);
    EXPECT_EQ(rs.Fields(u"Titel"_s).Value.toString(), u"BIN"_s);
    EXPECT_EQ(countOf(conn(), u"SELECT Build FROM Konfig"_s), 203);
}

TEST_P(MemoDatabase, DeletingAnElementRemovesItsDependentRows)
{
    const QString t = table();
    const QString memo = qx::MemoSchema::NewGuid();
    const QString keyword = qx::MemoSchema::NewGuid();
    // The apostrophe needs no doubling, since the title is bound as a parameter. The statements
    // below paste only GUIDs and fixed words into their text.
    insertElement(conn(), t, memo, RootID, u"Notiz für Müller's Team"_s);
    conn().Execute(
            u"INSERT INTO Benutzer (ID, WinUsr, Fullname) VALUES ('%1', 'jörg', 'Jörg')"_s.arg(
                    kUser));
    conn().Execute(u"INSERT INTO %1_Raw (MemoID, Raw) VALUES ('%2', 'Text')"_s.arg(t, memo));
    conn().Execute(
            u"INSERT INTO %1_Verfall (MemoID, UserID, Verfall, Aktion, VInf) VALUES ('%2', '%3', 45000, 0, '')"_s
                    .arg(t, memo, kUser));
    conn().Execute(u"INSERT INTO %1_Com (ID, MemoID, CInf) VALUES ('%2', '%3', 'gut')"_s
                           .arg(t, qx::MemoSchema::NewGuid(), memo));
    conn().Execute(u"INSERT INTO %1_KWList (ID, Bez) VALUES ('%2', 'Straße')"_s.arg(t, keyword));
    conn().Execute(
            u"INSERT INTO %1_Keywords (MemoID, KeyID) VALUES ('%2', '%3')"_s.arg(t, memo, keyword));

    int deleted = 0;
    // Only the element itself is deleted here, so the dependent rows must be removed by the
    // database. The count reports the element alone: 1, although rows in four other tables go with
    // it.
    conn().Execute(u"DELETE FROM %1 WHERE ID='%2'"_s.arg(t, memo), &deleted);
    EXPECT_EQ(deleted, 1);
    for (const QString &suffix : {u"_Raw"_s, u"_Verfall"_s, u"_Com"_s, u"_Keywords"_s}) {
        SCOPED_TRACE(suffix.toStdString());
        EXPECT_EQ(countOf(conn(),
                          u"SELECT COUNT(*) FROM %1%2 WHERE MemoID='%3'"_s.arg(t, suffix, memo)),
                  0);
    }
    // The keyword belongs to the whole database, so only its link to the element is gone.
    EXPECT_EQ(countOf(conn(), u"SELECT COUNT(*) FROM %1_KWList"_s.arg(t)), 1);

    // Deleting a keyword takes it off every element.
    insertElement(conn(), t, memo, RootID, u"again"_s);
    // The earlier link went with the element, so the keyword is attached again before it is
    // deleted from the other side.
    conn().Execute(
            u"INSERT INTO %1_Keywords (MemoID, KeyID) VALUES ('%2', '%3')"_s.arg(t, memo, keyword));
    conn().Execute(u"DELETE FROM %1_KWList WHERE ID='%2'"_s.arg(t, keyword));
    EXPECT_EQ(countOf(conn(), u"SELECT COUNT(*) FROM %1_Keywords"_s.arg(t)), 0);
}

TEST_P(MemoDatabase, KeywordsMustBeNamedAndUnique)
{
    const QString t = table();
    EXPECT_THROW(conn().Execute(u"INSERT INTO %1_KWList (ID, Bez) VALUES ('%2', '')"_s
                                        .arg(t, qx::MemoSchema::NewGuid())),
                 ado::DatabaseError);
    conn().Execute(u"INSERT INTO %1_KWList (ID, Bez) VALUES ('%2', 'Idee')"_s
                           .arg(t, qx::MemoSchema::NewGuid()));
    // The second insert has a new ID and the same name, so the duplicate can only be the name. The
    // error kind must be the same for both databases, so that callers need not know which one they
    // talk to.
    try {
        conn().Execute(u"INSERT INTO %1_KWList (ID, Bez) VALUES ('%2', 'Idee')"_s
                               .arg(t, qx::MemoSchema::NewGuid()));
        FAIL() << "a keyword was stored twice";
    } catch (const ado::DatabaseError &e) {
        EXPECT_EQ(e.Kind, ado::ErrorKind::DuplicateKey);
    }
}

TEST_P(MemoDatabase, DateLiteralStoresAndFindsTheSameTime)
{
    const QString t = table();
    const QString memo = qx::MemoSchema::NewGuid();
    insertElement(conn(), t, memo, RootID, u"datiert"_s);
    // With day and month swapped this would still be a valid date, 12 January, so a mix-up would
    // raise no error; the final comparison with the original value would show it.
    const QDateTime when(QDate(2023, 12, 1), QTime(9, 5, 0));
    const QString literal = qx::Global::Date2Str(when, isSQL());
    ASSERT_FALSE(literal.isEmpty());
    int updated = 0;
    // The literal already has the form its database expects and is pasted without quotes, unlike
    // the GUID, which needs them.
    conn().Execute(u"UPDATE %1 SET LastEdit=%2 WHERE ID='%3'"_s.arg(t, literal, memo), &updated);
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(countOf(conn(), u"SELECT COUNT(*) FROM %1 WHERE LastEdit=%2"_s.arg(t, literal)), 1);

    // Looks for the same time as a bound date parameter instead of a literal. The row was written
    // through the literal, so both ways have to mean the same stored value.
    ado::Command stamp(conn(),
                       u"SELECT ID, LastEdit FROM %1 WHERE ID=? AND "_s.arg(t)
                               + qx::SqlDialect::LastEditEquals(isSQL()));
    stamp.Append(ado::adGUID);
    stamp.Append(ado::adDate);
    stamp.Parameters(0).Value = memo;
    stamp.Parameters(1).Value = when;
    const ado::Recordset rs = stamp.Execute();
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(u"LastEdit"_s).Value.toDateTime(), when);
}

TEST_P(MemoDatabase, DialectHelpersGiveTheSameAnswers)
{
    const QString t = table();
    const QString folder = qx::MemoSchema::NewGuid();
    const QString child = qx::MemoSchema::NewGuid();
    // Typ 2 makes the folder sort before the child, which has the default 10; the query below
    // orders by that column.
    insertElement(conn(), t, folder, RootID, u"Ordner"_s, 2);
    insertElement(conn(), t, child, folder, u"Herr MÜLLER: 100% sicher"_s);

    ado::Recordset k = conn().Execute(
            u"SELECT ID, %1 FROM %2 WHERE ID IN ('%3', '%4') ORDER BY Typ"_s
                    .arg(qx::SqlDialect::HasChildrenColumn(t, isSQL()), t, folder, child));
    ASSERT_EQ(k.RecordCount(), 2);
    EXPECT_EQ(k.Fields(u"K"_s).Value.toInt(), 1); // the folder
    k.MoveNext();
    // An element without children gives null and not 0, so callers have to test for null.
    EXPECT_TRUE(k.Fields(u"K"_s).IsNull());

    const struct
    {
        // The one title with a chance to match is "Herr MÜLLER: 100% sicher". "müller" must hit
        // despite case, umlaut included. Typed wildcards count as plain characters: "10_%" taken
        // as a pattern would match "100%", but no title contains that text literally, so it finds
        // nothing.
        QString typed;
        int hits;
    } searches[] = {{u"müller"_s, 1}, {u"100%"_s, 1}, {u"10_%"_s, 0}, {u"Köln"_s, 0}};
    for (const auto &s : searches) {
        SCOPED_TRACE(s.typed.toStdString());
        ado::Command like(conn(),
                          u"SELECT COUNT(*) FROM %1 WHERE "_s.arg(t)
                                  + qx::SqlDialect::LikeIgnoringCase(u"Titel"_s, isSQL()));
        like.Append(ado::adVarChar, 255);
        like.Parameters(0).Value = qx::SqlDialect::LikeContains(s.typed);
        EXPECT_EQ(like.Execute().Fields(0).Value.toInt(), s.hits);
    }

    const int today
            = conn().Execute(qx::SqlDialect::TodayDayNumberQuery(isSQL())).Fields(0).Value.toInt();
    // Day 0 is 30 December 1899, so 1 January 1900 is day 2. Both dialects must count from the
    // same start.
    EXPECT_EQ(today, QDate(1899, 12, 30).daysTo(QDate::currentDate()));

    // The limit is appended after ORDER BY. The table holds four elements by now, so a single row
    // shows that it takes effect.
    EXPECT_EQ(conn().Execute(u"SELECT ID FROM %1 ORDER BY ID"_s.arg(t)
                             + qx::SqlDialect::FirstRows(1, isSQL()))
                      .RecordCount(),
              1);

    // The added clause makes the insert itself return the new row's ID, so a single Execute both
    // stores the row and yields a recordset.
    const ado::Recordset right = conn().Execute(
            u"INSERT INTO %1_Rechte (MemoID, UserID, rEdit) VALUES ('%2', '%3', 1)"_s.arg(t,
                                                                                          child,
                                                                                          kUser)
            + qx::SqlDialect::ReturningIdentity(u"ID"_s, isSQL()));
    ASSERT_EQ(right.RecordCount(), 1);
    EXPECT_GT(right.Fields(0).Value.toInt(), 0);

    int changed = 0;
    // Sets Tag on the elements that have a rights row with the edit bit. The child received the
    // only such row just above, so exactly one element changes.
    conn().Execute(qx::SqlDialect::JoinedUpdate(t,
                                                u"Tag=7"_s,
                                                t + u"_Rechte AS R"_s,
                                                u"R.MemoID=%1.ID AND R.rEdit=1"_s.arg(t),
                                                isSQL()),
                   &changed);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(countOf(conn(), u"SELECT Tag FROM %1 WHERE ID='%2'"_s.arg(t, child)), 7);
    // Finds its rows through the Tag value set by the update before it, so the two steps cannot
    // change places. Only the rights row is deleted, not the element.
    conn().Execute(qx::SqlDialect::JoinedDelete(t + u"_Rechte"_s,
                                                u"MemoID"_s,
                                                u"SELECT ID FROM %1 WHERE Tag=7"_s.arg(t),
                                                isSQL()),
                   &changed);
    EXPECT_EQ(changed, 1);
}

TEST_P(MemoDatabase, ElementStampsDefaultToLocalNow)
{
    const QString memo = qx::MemoSchema::NewGuid();
    insertElement(conn(), table(), memo, RootID, u"neu"_s);
    const ado::Recordset rs = conn().Execute(
            u"SELECT FirstEdit, LastEdit FROM %1 WHERE ID='%2'"_s.arg(table(), memo));
    // Two minutes leave room for a slow run and slightly different clocks, yet a stamp in UTC
    // would stand out wherever local time is hours away from it.
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(qAbs(rs.Fields(i).Value.toDateTime().secsTo(QDateTime::currentDateTime())), 120);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(MemoDatabase);

TEST(MemoFile, TemplateConfigurationRowIsThatOfANeverOpenedFile)
{
    qx::test::TempMemoFile file;
    // A file that was never opened has "-" for no password and no database ID yet.
    ado::Recordset rs = file.conn().Execute(u"SELECT Build, PassProt, DBID, Setting FROM Konfig"_s);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(u"Build"_s).Value.toInt(), 203);
    EXPECT_EQ(rs.Fields(u"PassProt"_s).Value.toString(), u"-"_s);
    EXPECT_TRUE(rs.Fields(u"DBID"_s).IsNull());
    EXPECT_EQ(rs.Fields(u"Setting"_s).Value.toString(), u""_s);
    // A null field would also read as an empty string above, so this line tells the two apart.
    EXPECT_FALSE(rs.Fields(u"Setting"_s).IsNull());
    EXPECT_EQ(countOf(file.conn(), u"SELECT COUNT(*) FROM Benutzer"_s), 0);
}

TEST(ServerCatalogue, EntrySevenUsesTheMemos7Family)
{
    QX_REQUIRE_PG(pg);
    qx::test::TempServerDatabase server(pg);
    qx::admin::ServerAdmin admin(server.conn());
    int id = 0;
    // A fresh catalogue numbers its entries from 1, so the seventh gets ID 7. The title must
    // differ each time, because the catalogue refuses duplicates.
    for (int i = 1; i <= 7; ++i) {
        qx::admin::CatalogueSpec entry;
        entry.title = u"Datenbank Nr. %1"_s.arg(i);
        id = admin.AddCatalogueEntry(entry);
    }
    // The table names below are fixed to 7, so going on with another ID would check nothing
    // useful.
    ASSERT_EQ(id, 7);
    // The empty suffix stands for the element table itself. Counting rows is enough to show that a
    // table exists, as the query throws on a missing one.
    for (const QString &suffix : {u""_s,
                                  u"_Texte"_s,
                                  u"_Raw"_s,
                                  u"_Links"_s,
                                  u"_Rechte"_s,
                                  u"_Verfall"_s,
                                  u"_Fav"_s,
                                  u"_Com"_s,
                                  u"_KWList"_s,
                                  u"_Keywords"_s,
                                  u"_TP"_s,
                                  u"_Arch"_s,
                                  u"_ArchHis"_s,
                                  u"_ArchRaw"_s}) {
        SCOPED_TRACE(suffix.toStdString());
        EXPECT_NO_THROW(server.conn().Execute(u"SELECT COUNT(*) FROM Memos7"_s + suffix));
    }
    // A new entry starts like a new memo file, with root and the recycle bin.
    EXPECT_EQ(countOf(server.conn(), u"SELECT COUNT(*) FROM Memos7"_s), 2);
    EXPECT_EQ(server.conn().Execute(u"SELECT Bez FROM DBList WHERE ID=7"_s).Fields(0).Value.toString(),
              u"Datenbank Nr. 7"_s);
    // Titles are unique in the catalogue; a refused entry leaves no tables behind.
    qx::admin::CatalogueSpec again;
    again.title = u"Datenbank Nr. 7"_s;
    EXPECT_THROW(admin.AddCatalogueEntry(again), ado::DatabaseError);
    // The next entry after 7 would have used this family, so its absence shows that the refused
    // entry was undone as a whole.
    EXPECT_THROW(server.conn().Execute(u"SELECT COUNT(*) FROM Memos8"_s), ado::DatabaseError);
}

TEST(Date2Str, NoValidDateGivesAnEmptyLiteral)
{
    qx::test::ShownMessages shown;
    // Callers must check for the empty result before pasting it into a statement, or a condition
    // such as "LastEdit=" would be left without a value.
    EXPECT_EQ(qx::Global::Date2Str(QDateTime(), false), QString());
    EXPECT_EQ(qx::Global::Date2Str(QDateTime(), true), QString());
}

} // namespace
