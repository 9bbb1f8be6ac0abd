// Memo databases for tests: a temp copy of the template file, and a fresh server database on
// the throwaway PostgreSQL (QX_TEST_PG) set up with the administration code. Each fixture is
// private to its test, so tests run in parallel.
#pragma once

#include <platform/ado/Connection.h>

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace qx::test {

// A copy of build/bin/res/mem.tpl in a temp folder, opened.
class TempMemoFile
{
public:
    TempMemoFile();
    ~TempMemoFile();

    QString path() const { return m_path; }
    platform::ado::Connection &conn() { return *m_conn; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<platform::ado::Connection> m_conn;
};

// A database "qx_test_<random>" with the central tables, dropped again at the end.
class TempServerDatabase
{
public:
    explicit TempServerDatabase(const QString &testConnection);
    ~TempServerDatabase();

    QString name() const { return m_name; }
    // A libpq connection string that names the database: the data source for OpenConnection.
    QString dataSource() const;
    platform::ado::Connection &conn() { return *m_conn; }

private:
    QString m_testConnection;
    QString m_name;
    std::unique_ptr<platform::ado::Connection> m_conn;
};

// A text memo's element row in memoTable below parent, as the tree's new-element operation
// leaves it: no content rows yet, its stamp lastEdit by lastUsr.
void insertTextMemo(platform::ado::Connection &db,
                    const QString &memoTable,
                    const QString &id,
                    const QString &parent,
                    const QString &title,
                    const QDateTime &lastEdit,
                    const QString &lastUsr);

// count text memos below parent in a memo file (SQLite), each with a plain-text copy of
// plainTextChars letters, as an import leaves them; ids "{AAAAAAAA-0000-4000-8000-<n>}".
void insertManyMemos(platform::ado::Connection &db, const QString &parent, int count, int plainTextChars);

// The plain-text copy that a memo's "_Raw" row holds; null when it has none.
QString storedPlainText(platform::ado::Connection &db, const QString &memoTable, const QString &id);

} // namespace qx::test
