// quillboxadm's upgrade of an installation made before the archive tables had their cascades,
// their history sequence and the archive password.
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <platform/ado/Command.h>
#include <support/MemoDatabaseFixture.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace {

// The archive tables and the configuration as the earlier quillboxadm made them.
const QString EarlierArchiveTables = uR"sql(
ALTER TABLE Konfig DROP COLUMN ArchPwd;
DROP TABLE Memos1_ArchRaw, Memos1_ArchHis, Memos1_ArchGone, Memos1_Arch CASCADE;
DROP FUNCTION Memos1_ArchGone_Keep();
CREATE TABLE Memos1_Arch (
  ID varchar(38) NOT NULL CONSTRAINT Memos1_Arch_PrimaryKey PRIMARY KEY,
  MemoID varchar(38), Datei varchar(255), FileSize bigint, CreateDate timestamp(0), AInf text);
CREATE INDEX Memos1_Arch_MemoID ON Memos1_Arch (MemoID);
CREATE TABLE Memos1_ArchHis (
  ID varchar(38) NOT NULL CONSTRAINT Memos1_ArchHis_PrimaryKey PRIMARY KEY,
  ArchID varchar(38), UserID varchar(38), ChkState smallint,
  Datum timestamp(3) NOT NULL DEFAULT LOCALTIMESTAMP(3));
CREATE INDEX Memos1_ArchHis_ArchID ON Memos1_ArchHis (ArchID, Datum);
CREATE TABLE Memos1_ArchRaw (
  ArchID varchar(38) NOT NULL CONSTRAINT Memos1_ArchRaw_PrimaryKey PRIMARY KEY, ARaw text);
)sql"_s;

const QString Memo = u"{11111111-2222-4333-8444-555555555555}"_s;
const QString Entry = u"{AAAAAAAA-2222-4333-8444-555555555555}"_s;
const QString Orphan = u"{BBBBBBBB-2222-4333-8444-555555555555}"_s;

int countOf(ado::Connection &db, const QString &sql)
{
    return db.Execute(sql).Fields(0).Value.toInt();
}

TEST(ServerUpgrade, OlderArchiveTablesGainCascadesASequenceAndThePasswordAndKeepTheirRows)
{
    QX_REQUIRE_PG(pg);
    qx::test::TestEnvironment environment;
    qx::test::ProgramSettings settings;
    qx::test::TempServerDatabase server(pg);
    qx::admin::ServerAdmin admin(server.conn());
    qx::admin::CatalogueSpec entry;
    entry.title = u"Alt"_s;
    ASSERT_EQ(admin.AddCatalogueEntry(entry), 1);
    ado::Connection &db = server.conn();
    db.ExecuteScript(EarlierArchiveTables);
    qx::test::insertTextMemo(db,
                             u"Memos1"_s,
                             Memo,
                             qx::MemoSchema::RootID,
                             u"Akte"_s,
                             QDateTime::currentDateTime(),
                             qx::MemoSchema::RootID);
    const QString sameTime = u"2026-12-05 10:00:00"_s;
    db.ExecuteScript(uR"sql(
INSERT INTO Memos1_Arch (ID, MemoID, Datei, CreateDate) VALUES ('%1', '%2', 'a.txt', '2026-12-05');
INSERT INTO Memos1_Arch (ID, MemoID, Datei, CreateDate) VALUES ('%3', '{GONE}', 'b.txt', '2026-12-05');
INSERT INTO Memos1_ArchHis (ID, ArchID, ChkState, Datum) VALUES ('h1', '%1', 1, '%4'), ('h2', '%1', 0, '%4');
INSERT INTO Memos1_ArchHis (ID, ArchID, ChkState) VALUES ('h3', '%3', 1), ('h4', '{NONE}', 1);
INSERT INTO Memos1_ArchRaw (ArchID, ARaw) VALUES ('%1', 'alpha'), ('{NONE}', 'beta');
)sql"_s.arg(Entry, Memo, Orphan, sameTime));

    admin.Upgrade();
    admin.Upgrade(); // a second run finds everything in place

    EXPECT_FALSE(db.Execute(u"SELECT ArchPwd FROM Konfig"_s).Fields(0).Value.toString().isEmpty());
    // The entry of the element stays with its rows; what belonged to nothing is gone.
    EXPECT_EQ(countOf(db, u"SELECT COUNT(*) FROM Memos1_Arch"_s), 1);
    EXPECT_EQ(countOf(db, u"SELECT COUNT(*) FROM Memos1_ArchHis"_s), 2);
    EXPECT_EQ(countOf(db, u"SELECT COUNT(*) FROM Memos1_ArchRaw"_s), 1);
    // Rows of the same moment are told apart by their sequence.
    EXPECT_EQ(countOf(db, u"SELECT COUNT(DISTINCT Seq) FROM Memos1_ArchHis"_s), 2);
    // Deleting the element takes the entry and its rows and leaves its container's key.
    ado::ExecuteWith(db, u"DELETE FROM Memos1 WHERE ID=?"_s, {Memo});
    EXPECT_EQ(countOf(db, u"SELECT COUNT(*) FROM Memos1_Arch"_s), 0);
    EXPECT_EQ(countOf(db, u"SELECT COUNT(*) FROM Memos1_ArchHis"_s), 0);
    EXPECT_EQ(countOf(db, u"SELECT COUNT(*) FROM Memos1_ArchRaw"_s), 0);
    EXPECT_EQ(db.Execute(u"SELECT Datei FROM Memos1_ArchGone"_s).Fields(0).Value.toString(),
              u"a.txt"_s);
}

} // namespace
