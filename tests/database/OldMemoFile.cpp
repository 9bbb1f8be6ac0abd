/*
 * Makes memo files of older builds by copying the template and undoing, newest first, what later
 * builds added. The constructor copies and downgrades through a connection that ends at once;
 * tests then use open() for their own. The file lives in a temporary folder and disappears with
 * the object.
 */
#include "OldMemoFile.h"

#include <database/SqliteTableRebuild.h>

#include <support/TestEnvironment.h>

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace qx::test {

namespace ado = platform::ado;

OldMemoFile::OldMemoFile(int build, const QString &fileName)
    : m_path(m_dir.filePath(fileName))
{
    QFile::copy(binDir() + u"/res/mem.tpl"_s, m_path);
    // QFile::copy also copies the permissions, so a read-only template would give a file that
    // cannot be downgraded.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    DowngradeMemoFile(*open(), build);
}

std::unique_ptr<ado::Connection> OldMemoFile::open() const
{
    auto conn = std::make_unique<ado::Connection>();
    ado::ConnectionOptions options;
    options.dataSource = m_path;
    conn->Open(options);
    return conn;
}

void DowngradeMemoFile(ado::Connection &conn, int build)
{
    conn.Execute(u"PRAGMA foreign_keys=OFF"_s);
    // The steps add up: 199 runs all three blocks, 201 only this one, 202 and above none.
    if (build <= 201) {
        // What build 203 added.
        conn.ExecuteScript(u"DROP TABLE BMPng; DROP TABLE Memos_Com; DROP TABLE Memos_Keywords; "
                           u"DROP TABLE Memos_KWList; ALTER TABLE Memos DROP COLUMN KInf"_s);
    }
    if (build <= 200) {
        // What build 201 added.
        conn.ExecuteScript(u"DROP TABLE Memos_Verfall; DROP INDEX Memos_ixDel; ALTER TABLE Memos DROP COLUMN Del; "
                           u"ALTER TABLE Memos DROP COLUMN MPW; ALTER TABLE Benutzer DROP COLUMN LastDataKey; "
                           u"ALTER TABLE Benutzer DROP COLUMN PageSizeCode; "
                           u"DELETE FROM Memos WHERE ID='{11111111-0000-0000-0000-000000000000}'"_s);
    }
    if (build <= 199) {
        // What build 200 added; before it, white was stored as a colour and plain texts lived
        // beside the content.
        conn.ExecuteScript(u"DROP TABLE Memos_Raw; DROP INDEX Memos_Tag; DROP INDEX Memos_FirstUsr; "
                           u"ALTER TABLE Memos DROP COLUMN Tag; ALTER TABLE Memos DROP COLUMN FirstEdit; "
                           u"ALTER TABLE Memos DROP COLUMN FirstUsr; ALTER TABLE Benutzer DROP COLUMN PageSizeGrd; "
                           u"ALTER TABLE Benutzer ADD COLUMN ErwSuche SMALLINT; "
                           u"ALTER TABLE Memos_Texte ADD COLUMN Raw TEXT"_s);
        conn.BeginTrans();
        // SQLite cannot alter a column's default in place, so the table is rebuilt.
        SqliteTableRebuild(conn, u"Memos"_s).setDefault(u"LastEdit"_s, {}).setDefault(u"Clr"_s, u"16777215"_s).run();
        conn.CommitTrans();
    }
    conn.Execute(u"UPDATE Konfig SET Build=%1"_s.arg(build));
    conn.Execute(u"PRAGMA foreign_keys=ON"_s);
}

} // namespace qx::test
