/*
 * Provides databases for tests and fills them with memos. One fixture copies a template file into
 * a temporary folder, the other creates a randomly named database on a PostgreSQL server and drops
 * it at the end; both have their connection open once constructed. The free functions work on an
 * open connection, and insertManyMemos() relies on SQLite's own SQL functions.
 */
#include "MemoDatabaseFixture.h"
#include "TestEnvironment.h"

#include <database/admin/ServerAdmin.h>
#include <platform/ado/Command.h>

#include <QFile>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace qx::test {

namespace ado = platform::ado;

// The file name holds a space and a non-ASCII letter, so each test on this file also covers such
// paths.
TempMemoFile::TempMemoFile()
    : m_path(m_dir.filePath(u"Test memos ä.qxr"_s))
{
    QFile::copy(binDir() + u"/res/mem.tpl"_s, m_path);
    // QFile::copy takes over the permissions of its source, and a copy of a read-only template
    // could not be written.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_conn = std::make_unique<ado::Connection>();
    ado::ConnectionOptions options;
    options.dataSource = m_path;
    m_conn->Open(options);
}

TempMemoFile::~TempMemoFile() = default;

namespace {
ado::ConnectionOptions serverOptions(const QString &dataSource)
{
    ado::ConnectionOptions options;
    options.provider = ado::Provider::PostgreSQL;
    options.dataSource = dataSource;
    return options;
}
} // namespace

// The database must exist before m_conn can open it, so a second connection to the given server
// creates it first. The name ends in 64 random bits as 16 padded hex digits, 255 giving
// "00000000000000ff", which keeps concurrent runs apart.
TempServerDatabase::TempServerDatabase(const QString &testConnection)
    : m_testConnection(testConnection)
    , m_name(u"qx_test_%1"_s.arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0')))
{
    ado::Connection maintenance;
    maintenance.Open(serverOptions(m_testConnection));
    admin::ServerAdmin::CreateDatabase(maintenance, m_name);
    m_conn = std::make_unique<ado::Connection>();
    m_conn->Open(serverOptions(dataSource()));
    admin::ServerAdmin(*m_conn).Init();
}

TempServerDatabase::~TempServerDatabase()
{
    // By default PostgreSQL refuses to drop a database that still has connections, so the
    // fixture's own closes first.
    m_conn.reset();
    // An exception that left the destructor would end the whole test program.
    try {
        ado::Connection maintenance;
        maintenance.Open(serverOptions(m_testConnection));
        admin::ServerAdmin::DropDatabase(maintenance, m_name);
    } catch (const ado::DatabaseError &) {
        // A database left behind dies with the throwaway server.
    }
}

QString TempServerDatabase::dataSource() const
{
    return m_testConnection + u" dbname="_s + m_name;
}

// A table name cannot be a bound parameter and goes into the text; the values are bound in the
// order of the question marks. Each row gets Pos 1, so memos added under one parent share that
// position.
void insertTextMemo(ado::Connection &db,
                    const QString &memoTable,
                    const QString &id,
                    const QString &parent,
                    const QString &title,
                    const QDateTime &lastEdit,
                    const QString &lastUsr)
{
    ado::Command memo(db,
                      u"INSERT INTO %1 (ID,Parent,Pos,Typ,Titel,LastEdit,LastUsr) VALUES(?,?,1,10,?,?,?)"_s
                              .arg(memoTable));
    memo.Parameters(memo.Append(ado::adGUID)).Value = id;
    memo.Parameters(memo.Append(ado::adGUID)).Value = parent;
    memo.Parameters(memo.Append(ado::adVarChar)).Value = title;
    memo.Parameters(memo.Append(ado::adDate)).Value = lastEdit;
    memo.Parameters(memo.Append(ado::adGUID)).Value = lastUsr;
    memo.Execute();
}

// The recursive query counts i from 1 to count and makes the ID from it: 7 gives
// {AAAAAAAA-0000-4000-8000-000000000007}. Both inserts use the same query, so each text finds its
// memo. A second call on the same database would produce the same IDs again. count must not be
// negative, since SQLite reads a negative LIMIT as no limit.
void insertManyMemos(ado::Connection &db, const QString &parent, int count, int plainTextChars)
{
    // Joined, not arg()-ed: "%012d" would count as a place marker.
    const QString ids = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT "_s
                        + QString::number(count)
                        + u") SELECT printf('{AAAAAAAA-0000-4000-8000-%012d}', i)"_s;
    ado::Command memos(db, u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) "_s + ids
                                   + u", ?, i, 10, 'Notiz ' || i FROM n"_s);
    memos.Parameters(memos.Append(ado::adGUID)).Value = parent;
    memos.Execute();
    // In SQLite's printf the precision of %c repeats the character: plainTextChars 5 stores
    // "wwwww".
    db.Execute(u"INSERT INTO Memos_Raw (MemoID, Raw) "_s + ids
               + u", printf('%."_s + QString::number(plainTextChars) + u"c', 'w') FROM n"_s);
}

QString storedPlainText(ado::Connection &db, const QString &memoTable, const QString &id)
{
    ado::Command raw(db, u"SELECT Raw FROM %1_Raw WHERE MemoID=?"_s.arg(memoTable));
    raw.Parameters(raw.Append(ado::adGUID)).Value = id;
    const ado::Recordset rs = raw.Execute();
    // A memo without a row in the text table gives a null string.
    return rs.IsEOF() ? QString() : rs.Value(0).toString();
}

} // namespace qx::test
