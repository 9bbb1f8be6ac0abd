// The search in the background on a memo database of either kind: the rows of the query
// started last arrive and nothing of a query it replaced; a failing statement reports its
// error; ending the search while a query runs stops the query.
#include <features/search/BackgroundSearch.h>

#include <database/MemoDatabases.h>
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

class BackgroundSearchRuns : public test::EitherMemoDatabase
{
protected:
    void SetUp() override
    {
        EitherMemoDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!isSQL()) {
            // Enough rows that their threefold cross product keeps a query busy for minutes.
            conn().BeginTrans();
            platform::ado::Command add(conn(),
                                       u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, 1, 10, 'x')"_s);
            add.Append(platform::ado::adGUID);
            add.Append(platform::ado::adGUID);
            add.Parameters(1).Value = MemoSchema::RootID;
            for (int i = 0; i < 2000; ++i) {
                add.Parameters(0).Value = MemoSchema::NewGuid();
                add.Execute();
            }
            conn().CommitTrans();
        }
    }

    CompiledQuery query(const QString &statement) const
    {
        CompiledQuery q;
        q.Statement = statement;
        return q;
    }
    // A query that would run for minutes.
    CompiledQuery slowQuery() const
    {
        return query(isSQL() ? u"SELECT pg_sleep(120)"_s
                             : u"SELECT COUNT(*) FROM Memos a, Memos b, Memos c"_s);
    }
    CompiledQuery rootQuery() const
    {
        CompiledQuery q = query(u"SELECT ID, Titel FROM %1 WHERE ID=?"_s.arg(table()));
        q.Parameters.push_back({{}, platform::ado::adGUID, 0, MemoSchema::RootID});
        return q;
    }

    // The server's sessions of this database running the slow query (and the condition).
    int sleepingQueries(const QString &condition)
    {
        return conn().Execute(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname=current_database() "
                              u"AND query LIKE 'SELECT pg_sleep%'"_s
                              + condition)
                .Value(0)
                .toInt();
    }

    // Waits until the slow query runs on the search's own connection.
    void waitUntilRunning()
    {
        if (isSQL()) {
            ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        return sleepingQueries(u" AND state='active'"_s) > 0;
                    },
                    10000));
            return;
        }
        // While it reads, the file cannot be locked for writing.
        platform::ado::Connection probe;
        platform::ado::ConnectionOptions options = conn().options();
        options.busyTimeoutMs = 0;
        probe.Open(options);
        ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    try {
                        probe.Execute(u"BEGIN EXCLUSIVE"_s);
                        probe.Execute(u"ROLLBACK"_s);
                        return false;
                    } catch (const platform::ado::DatabaseError &) {
                        return true;
                    }
                },
                10000));
    }

    void listen(BackgroundSearch &search)
    {
        QObject::connect(&search,
                         &BackgroundSearch::Finished,
                         [this](int number, const platform::ado::Recordset &rows) {
                             finished << number;
                             rowCounts << rows.RecordCount();
                         });
        QObject::connect(&search,
                         &BackgroundSearch::Failed,
                         [this](int number, const platform::ado::AdoError &error) {
                             failed << number;
                             errors << error;
                         });
    }

    QList<int> finished, rowCounts, failed;
    QList<platform::ado::AdoError> errors;
};

} // namespace

TEST_P(BackgroundSearchRuns, ANewerQueryReplacesTheOneThatRuns)
{
    BackgroundSearch search(conn().options());
    listen(search);
    search.start(slowQuery());
    waitUntilRunning();
    ASSERT_TRUE(search.isRunning());
    const int newer = search.start(rootQuery());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, QList<int>{newer});
    EXPECT_EQ(rowCounts, QList<int>{1});
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_FALSE(search.isRunning());
}

TEST_P(BackgroundSearchRuns, AStatementTheDatabaseRejectsReportsItsError)
{
    BackgroundSearch search(conn().options());
    listen(search);
    const int number = search.start(query(u"SELECT Nothing FROM NoSuchTable"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 10000));
    EXPECT_EQ(failed, QList<int>{number});
    EXPECT_EQ(errors.first().Kind, platform::ado::ErrorKind::Syntax);
    EXPECT_FALSE(search.isRunning());
    // The connection stays usable for the next query.
    search.start(rootQuery());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000));
    EXPECT_EQ(rowCounts, QList<int>{1});
}

TEST_P(BackgroundSearchRuns, EndingTheSearchStopsTheQueryThatRuns)
{
    {
        BackgroundSearch search(conn().options());
        listen(search);
        search.start(slowQuery());
        waitUntilRunning();
    }
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(failed.isEmpty());
    if (isSQL()) {
        // The server ends the cancelled query on its own time.
        EXPECT_TRUE(QTest::qWaitFor([&] { return sleepingQueries(u" AND state='active'"_s) == 0; },
                                    10000));
    } else {
        // No reader is left on the file.
        conn().Execute(u"BEGIN EXCLUSIVE"_s);
        conn().Execute(u"ROLLBACK"_s);
    }
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(BackgroundSearchRuns);
