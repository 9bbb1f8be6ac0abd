/*
 * Brings an SQLite memo file to the current schema build. Init runs, in ascending order, the steps
 * above the file's own build inside one transaction, then checks the references and writes the new
 * build number last. The steps are built from small helpers that test for a column or table before
 * making it, and from table rebuilds for defaults and foreign keys, which SQLite cannot add to an
 * existing table. The helpers work on m_db, which is set only while Init runs, and errors travel
 * to Init as exceptions, where the transaction is rolled back.
 */
#include "clsWartung.h"

#include "DatabaseMessages.h"
#include "MemoSchema.h"
#include "SqliteTableRebuild.h"

#include <platform/ado/AdoError.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>

#include <QList>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;
using namespace DatabaseMessages;

namespace {

// SQLite accepts an expression as a column default only in parentheses, so they belong to the
// value.
const QString Now = u"(datetime('now', 'localtime'))"_s;
const QString TitleStep200 = u"The update 2.0 was not successful."_s;
const QString TitleStep201 = u"3:01 The update was not successful!"_s;
const QString TitleStep203 = u"The update was not successful!"_s;

} // namespace

// A relation could not be made; its own message has been shown.
struct clsWartung::StepFailed
{};

// The tests build on each other: build 200 runs step201 and step203, build 201 runs step203 alone,
// and a file already at 203 runs no step but is still checked and stamped.
bool clsWartung::Init(ado::Connection &oDB, int AktBuild)
{
    m_db = &oDB;
    bool ok = false;
    try {
        // Rebuilding a parent table must not cascade into its children, and the switch only
        // takes effect outside a transaction.
        oDB.Execute(u"PRAGMA foreign_keys=OFF"_s);
        oDB.BeginTrans();
        if (AktBuild < 200)
            step200();
        if (AktBuild < 201)
            step201();
        if (AktBuild < 203)
            step203();
        m_stepTitle = TitleStep203;
        // With enforcement off, the steps could leave rows that point nowhere without any error.
        // The check stands before the commit so that such a row still undoes the whole upgrade.
        for (const QString &table : {u"Memos_Raw"_s, u"Memos_Verfall"_s, u"Memos_Com"_s, u"Memos_Keywords"_s})
            checkForeignKeys(table);
        // The build is written in the same transaction as the steps, so a file can never carry the
        // new number without the new tables.
        run(u"UPDATE Konfig SET Build=%1"_s.arg(MemoSchema::CurrentBuild));
        oDB.CommitTrans();
        ok = true;
    } catch (const StepFailed &) {
        // CreateRelation has already shown the database's own error text; this second message
        // names the step that was running.
        Show(u"ADOX-Library corrupt."_s, vbExclamation, m_stepTitle);
    } catch (const platform::ComError &e) {
        Show(e.Description, vbCritical, m_stepTitle);
    }
    // The level is 0 when the failure came before BeginTrans took effect, and then there is
    // nothing to roll back.
    if (!ok && oDB.transactionLevel() > 0) {
        try {
            oDB.RollbackTrans();
        } catch (const platform::ComError &) {
            // The file is closed or gone; nothing was committed.
        }
    }
    try {
        // Runs after success and failure alike, and after the commit or rollback, because the
        // switch has no effect inside a transaction.
        oDB.Execute(u"PRAGMA foreign_keys=ON"_s);
    } catch (const platform::ComError &) {
        // A lost connection is reported by whoever uses it next.
    }
    m_db = nullptr;
    return ok;
}

// The order matters: columns are added before the index and the UPDATE that use them, and
// Memos_Raw exists before its relation is made and the texts are copied into it.
void clsWartung::step200()
{
    m_stepTitle = TitleStep200;
    addColumn(u"Memos"_s, u"Tag"_s, u"SMALLINT"_s);
    run(u"CREATE INDEX IF NOT EXISTS Memos_Tag ON Memos (Tag)"_s);
    addColumn(u"Memos"_s, u"FirstEdit"_s, u"DATETIME"_s);
    addColumn(u"Memos"_s, u"FirstUsr"_s, u"VARCHAR(38)"_s);
    addColumn(u"Benutzer"_s, u"PageSizeGrd"_s, u"VARCHAR(250)"_s);
    run(u"CREATE INDEX IF NOT EXISTS Memos_FirstUsr ON Memos (FirstUsr)"_s);
    dropColumn(u"Benutzer"_s, u"ErwSuche"_s);
    // Existing elements take their last edit as their creation.
    run(u"UPDATE Memos SET FirstEdit=LastEdit, FirstUsr=LastUsr"_s);
    // White becomes the default colour.
    run(u"UPDATE Memos SET Clr=NULL WHERE Clr=16777215"_s);
    run(u"UPDATE Benutzer SET PageSizeGrd='1418|1134|1134|1418|1|0|0|0'"_s);
    run(u"CREATE TABLE IF NOT EXISTS Memos_Raw (MemoID VARCHAR(38) NOT NULL CONSTRAINT MemoID PRIMARY KEY, Raw TEXT)"_s);
    CreateRelation(u"Mem2Raw"_s, u"Memos"_s, u"ID"_s, u"Memos_Raw"_s, u"MemoID"_s);
    SetColumnDefaults(u"Memos"_s, {{u"LastEdit"_s, Now}, {u"FirstEdit"_s, Now}, {u"Clr"_s, QString()}});
    // A file that has no Raw column in Memos_Texte skips the copy, whose SELECT would fail there.
    // The column is dropped only after its texts have been copied.
    if (hasColumn(u"Memos_Texte"_s, u"Raw"_s)) {
        // The plain texts move to their own table; texts of elements that no longer exist stay
        // behind, as the new key would refuse them.
        run(u"INSERT OR IGNORE INTO Memos_Raw (MemoID, Raw) SELECT MemoID, Raw FROM Memos_Texte "
            u"WHERE MemoID IN (SELECT ID FROM Memos)"_s);
        dropColumn(u"Memos_Texte"_s, u"Raw"_s);
    }
}

// Memos_Verfall gets one row at most per element, as MemoID is its primary key. The recycle-bin
// element is inserted only when its fixed ID is absent, so a file that already has it keeps its
// own row.
void clsWartung::step201()
{
    m_stepTitle = TitleStep201;
    run(u"CREATE TABLE IF NOT EXISTS Memos_Verfall (MemoID VARCHAR(38) NOT NULL CONSTRAINT MemoID PRIMARY KEY, "
        u"UserID VARCHAR(38), Stamp DATETIME, Verfall INTEGER, Aktion SMALLINT, VInf VARCHAR(255))"_s);
    addColumn(u"Memos"_s, u"Del"_s, u"VARCHAR(38)"_s);
    addColumn(u"Memos"_s, u"MPW"_s, u"VARCHAR(128)"_s);
    addColumn(u"Benutzer"_s, u"LastDataKey"_s, u"VARCHAR(38)"_s);
    addColumn(u"Benutzer"_s, u"PageSizeCode"_s, u"VARCHAR(250)"_s);
    run(u"UPDATE Benutzer SET PageSizeCode='1000|1000|1000|1000|0|0|0'"_s);
    run(u"CREATE INDEX IF NOT EXISTS Memos_Verfall_Verf ON Memos_Verfall (Verfall)"_s);
    run(u"CREATE INDEX IF NOT EXISTS Memos_ixDel ON Memos (Del)"_s);
    SetColumnDefaults(u"Memos_Verfall"_s, {{u"Stamp"_s, Now}});
    CreateRelation(u"Usr2Ver"_s, u"Benutzer"_s, u"ID"_s, u"Memos_Verfall"_s, u"UserID"_s);
    CreateRelation(u"Mem2Ver"_s, u"Memos"_s, u"ID"_s, u"Memos_Verfall"_s, u"MemoID"_s);
    // The recycle-bin element.
    run(u"INSERT INTO Memos (ID, Pos, Typ, Titel) SELECT '%1', 0, 2, 'BIN' "
        u"WHERE NOT EXISTS (SELECT 1 FROM Memos WHERE ID='%1')"_s.arg(MemoSchema::TrashID));
}

void clsWartung::step203()
{
    m_stepTitle = TitleStep203;
    // keep-in-sync: memo-family-tables (res/mem.sql holds the same definitions)
    addColumn(u"Memos"_s, u"KInf"_s, u"VARCHAR(255) DEFAULT ''"_s);
    run(u"CREATE TABLE IF NOT EXISTS BMPng (MemoID VARCHAR(38) NOT NULL CONSTRAINT PrimaryKey PRIMARY KEY, "
        u"UsrID VARCHAR(38), Png TINYINT DEFAULT 0)"_s);
    run(u"CREATE TABLE IF NOT EXISTS Memos_Com (ID VARCHAR(38) NOT NULL CONSTRAINT PrimaryKey PRIMARY KEY, "
        u"MemoID VARCHAR(38) NOT NULL, CInf VARCHAR(255) NOT NULL DEFAULT '', "
        u"FirstEdit DATETIME DEFAULT (datetime('now', 'localtime')), FirstUsr VARCHAR(38), "
        u"LastEdit DATETIME DEFAULT (datetime('now', 'localtime')), LastUsr VARCHAR(38))"_s);
    // The double key lets a keyword be attached to an element once.
    run(u"CREATE TABLE IF NOT EXISTS Memos_Keywords (MemoID VARCHAR(38) NOT NULL, KeyID VARCHAR(38) NOT NULL, "
        u"CONSTRAINT PK PRIMARY KEY (MemoID, KeyID))"_s);
    // An empty keyword is refused.
    run(u"CREATE TABLE IF NOT EXISTS Memos_KWList (ID VARCHAR(38) NOT NULL CONSTRAINT PK PRIMARY KEY, "
        u"Bez VARCHAR(255) NOT NULL CHECK (Bez <> ''))"_s);
    run(u"CREATE INDEX IF NOT EXISTS BMPng_FirstUsr ON BMPng (UsrID)"_s);
    run(u"CREATE INDEX IF NOT EXISTS Memos_Com_FirstUsr ON Memos_Com (FirstUsr)"_s);
    run(u"CREATE INDEX IF NOT EXISTS Memos_Com_LastUsr ON Memos_Com (LastUsr)"_s);
    run(u"CREATE INDEX IF NOT EXISTS Memos_Com_MemoID ON Memos_Com (MemoID)"_s);
    // NOCASE makes "Plan" and "plan" the same keyword, so the second is refused. SQLite folds only
    // the letters A to Z this way; "Ä" and "ä" still count as two.
    run(u"CREATE UNIQUE INDEX IF NOT EXISTS Memos_KWList_Bez ON Memos_KWList (Bez COLLATE NOCASE)"_s);
    // The primary key starts with MemoID and does not help a search by KeyID alone, so that
    // direction has its own index.
    run(u"CREATE INDEX IF NOT EXISTS Memos_Keywords_KeyID ON Memos_Keywords (KeyID)"_s);
    CreateRelation(u"MemosMemos_Com"_s, u"Memos"_s, u"ID"_s, u"Memos_Com"_s, u"MemoID"_s);
    CreateRelation(u"MemosMemos_Keywords"_s, u"Memos"_s, u"ID"_s, u"Memos_Keywords"_s, u"MemoID"_s);
    CreateRelation(u"Memos_KWListMemos_Keywords"_s, u"Memos_KWList"_s, u"ID"_s, u"Memos_Keywords"_s, u"KeyID"_s);
}

void clsWartung::run(const QString &sql)
{
    m_db->Execute(sql);
}

bool clsWartung::hasColumn(const QString &table, const QString &column)
{
    ado::Command query(*m_db, u"SELECT COUNT(*) FROM pragma_table_info(?) WHERE name=? COLLATE NOCASE"_s);
    query.Append(ado::adVarWChar, 255);
    query.Append(ado::adVarWChar, 255);
    query.Parameters(0).Value = table;
    query.Parameters(1).Value = column;
    return query.Execute().Fields(0).Value.toInt() > 0;
}

// SQLite has no IF NOT EXISTS for columns, hence the test first. Names cannot be bound as
// parameters and go into the text as they are, so pass only fixed names, as the steps do.
void clsWartung::addColumn(const QString &table, const QString &column, const QString &type)
{
    if (!hasColumn(table, column))
        run(u"ALTER TABLE %1 ADD COLUMN %2 %3"_s.arg(table, column, type));
}

// SQLite refuses to drop a column that is indexed or part of a key; an index on it would have to
// go first.
void clsWartung::dropColumn(const QString &table, const QString &column)
{
    if (hasColumn(table, column))
        run(u"ALTER TABLE %1 DROP COLUMN %2"_s.arg(table, column));
}

void clsWartung::SetColumnDefaults(const QString &table, const QList<std::pair<QString, QString>> &defaults)
{
    // The defaults are collected first and applied in a single rebuild, so the table is not
    // rebuilt once per column.
    SqliteTableRebuild rebuild(*m_db, table);
    for (const auto &[column, value] : defaults)
        rebuild.setDefault(column, value);
    rebuild.run();
}

void clsWartung::CreateRelation(const QString &keyName, const QString &relatedTable, const QString &relatedColumn,
                                const QString &table, const QString &column)
{
    // The error is shown here and replaced by StepFailed, so that Init does not show the same text
    // again but still rolls back.
    try {
        SqliteTableRebuild(*m_db, table).setForeignKey(keyName, column, relatedTable, relatedColumn).run();
    } catch (const platform::ComError &e) {
        Show(e.Description, vbCritical, u"Error while creating relations."_s);
        throw StepFailed{};
    }
}

void clsWartung::checkForeignKeys(const QString &table)
{
    ado::Recordset rs = m_db->Execute(u"PRAGMA foreign_key_check(%1)"_s.arg(table));
    if (!rs.IsEOF()) {
        throw platform::ComError(ado::DB_E_INTEGRITYVIOLATION,
                                 u"Rows of %1 refer to rows that do not exist."_s.arg(table), u"clsWartung"_s);
    }
}

} // namespace qx
