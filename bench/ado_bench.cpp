// Throughput of the ado layer against the same statements through the bare C APIs: element
// inserts inside one transaction and primary-key look-ups, on a memo file copy (SQLite) and,
// when QX_TEST_PG (or QX_BENCH_PG) names a server, on a fresh server database (PostgreSQL).
//   build/bench/ado_bench [--benchmark_filter=...]
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchServerDatabase.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace {

using qx::bench::serverConnection;
using qx::bench::ServerDatabase;

// Rows stored before a look-up run; the loops go round them. 300,000 look-ups on SQLite read each
// row 15 times, 20,000 on PostgreSQL once.
constexpr int kLookupRows = 20000;

// The memo window's element insert and the tree's look-up of one element.
const QString kInsert
        = u"INSERT INTO %1 (ID, Parent, Pos, Typ, Titel, KInf, Clr, Tag, FirstUsr, LastUsr) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
// The readers below address the result by position: 0 is ID, 2 is Pos, 4 is Titel. Keep the column
// order when changing the statement.
const QString kSelect = u"SELECT ID, Parent, Pos, Typ, Titel FROM %1 WHERE ID=?"_s;
const QString kUser = u"{5E5E5E5E-0000-4000-8000-00000000AAAA}"_s;

// Called ahead of the timed loops, so that making the GUIDs is not measured.
std::vector<QString> makeIds(int n)
{
    std::vector<QString> ids;
    ids.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        ids.push_back(qx::MemoSchema::NewGuid());
    return ids;
}

// --- databases -----------------------------------------------------------------------------------

class FileDatabase
{
public:
    // path lies in dir, which is declared first and removes the file with its folder at the end.
    // Users declare their connection after this object, so that it closes before the file goes.
    FileDatabase()
        : path(dir.filePath(u"bench.qxr"_s))
    {
        QFile::copy(QStringLiteral(QX_BIN_DIR) + u"/res/mem.tpl"_s, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    QTemporaryDir dir;
    QString path;
};

// --- the layer -----------------------------------------------------------------------------------

struct LayerInsert
{
    LayerInsert(ado::Connection &conn, const QString &table)
        : cmd(conn, kInsert.arg(table))
    {
        // One type for each placeholder of kInsert, in its order; run() sets the values by the
        // same index. A column added to the statement needs an entry here, a value in run(), and
        // the matching changes in both bare variants.
        const ado::DataType types[] = {ado::adGUID,
                                       ado::adGUID,
                                       ado::adSmallInt,
                                       ado::adTinyInt,
                                       ado::adVarChar,
                                       ado::adVarChar,
                                       ado::adBigInt,
                                       ado::adSmallInt,
                                       ado::adGUID,
                                       ado::adGUID};
        for (ado::DataType t : types)
            cmd.Append(t, t == ado::adVarChar ? 255 : 0);
    }
    // Sets all ten values again for each row, although just the ID and the position change, so
    // that the cost of handing over a complete row is measured.
    void run(const QString &id, int pos)
    {
        cmd.Parameters(0).Value = id;
        cmd.Parameters(1).Value = qx::MemoSchema::RootID;
        // Pos is a 16-bit column value with a maximum of 32,767, and the insert runs go up to
        // 200,000 rows. The remainder keeps it in range: 30,000 becomes 0 and 199,999 becomes
        // 19,999.
        cmd.Parameters(2).Value = pos % 30000;
        cmd.Parameters(3).Value = 10;
        cmd.Parameters(4).Value = u"Notiz über Öl"_s;
        cmd.Parameters(5).Value = u"kurz"_s;
        cmd.Parameters(6).Value = qlonglong(0xFFEEDD);
        cmd.Parameters(7).Value = 0;
        cmd.Parameters(8).Value = kUser;
        cmd.Parameters(9).Value = kUser;
        cmd.Execute();
    }
    ado::Command cmd;
};

// Measures the inserts alone: the command, the IDs and the start of the transaction come before
// the timed loop, and the rollback after it. The time of a commit is therefore not part of rows/s.
void layerInsertRows(benchmark::State &state, ado::Connection &conn, const QString &table)
{
    LayerInsert insert(conn, table);
    // One ID for each iteration, so the index in the loop stays in range and no primary key occurs
    // twice. This relies on the fixed iteration counts at the registrations, which also bound the
    // memory used here.
    const std::vector<QString> ids = makeIds(int(state.max_iterations));
    conn.BeginTrans();
    int i = 0;
    for (auto _ : state)
        insert.run(ids[size_t(i)], i), ++i;
    conn.RollbackTrans();
    // kIsRate divides the count by the elapsed time, which is wall-clock time because the
    // benchmarks are registered with UseRealTime.
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

// inTransaction: the look-ups share one read transaction, as a tree load does; otherwise each
// takes and drops the file lock on its own (autocommit).
void layerLookups(benchmark::State &state,
                  ado::Connection &conn,
                  const QString &table,
                  bool inTransaction = false)
{
    const std::vector<QString> ids = makeIds(kLookupRows);
    {
        // The rows are stored in a block of their own, so that the insert command is gone before
        // the look-ups begin. The commit ends the transaction; without it the look-ups would run
        // inside it even when inTransaction is false.
        LayerInsert insert(conn, table);
        conn.BeginTrans();
        for (int i = 0; i < kLookupRows; ++i)
            insert.run(ids[size_t(i)], i);
        conn.CommitTrans();
    }
    ado::Command select(conn, kSelect.arg(table));
    select.Append(ado::adGUID);
    int i = 0;
    qint64 sum = 0;
    if (inTransaction)
        conn.BeginTrans();
    for (auto _ : state) {
        // The index wraps round: look-up 20,000 reads ids[0] again. Each ID was inserted above, so
        // each look-up finds a row.
        select.Parameters(0).Value = ids[size_t(i++ % kLookupRows)];
        const ado::Recordset rs = select.Execute();
        const QString title = rs.Fields(4).Value.toString();
        // Converting the values and adding them up makes reading the fields part of the measured
        // work; DoNotOptimize below keeps the compiler from dropping the sum as unused.
        sum += rs.Fields(2).Value.toInt() + title.size() + rs.Fields(0).Value.toString().size();
    }
    if (inTransaction)
        conn.CommitTrans();
    benchmark::DoNotOptimize(sum);
    state.counters["lookups/s"] = benchmark::Counter(double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

void BM_SqliteInsert_Layer(benchmark::State &state)
{
    // Declared before the connection and so destroyed after it: the file is closed when its folder
    // is removed.
    FileDatabase file;
    ado::Connection conn;
    ado::ConnectionOptions o;
    o.dataSource = file.path;
    conn.Open(o);
    layerInsertRows(state, conn, u"Memos"_s);
}

void BM_SqliteLookup_Layer(benchmark::State &state)
{
    FileDatabase file;
    ado::Connection conn;
    ado::ConnectionOptions o;
    o.dataSource = file.path;
    conn.Open(o);
    // range(0) is the Arg of the registration, 0 or 1.
    layerLookups(state, conn, u"Memos"_s, /*inTransaction*/ state.range(0) != 0);
}

void BM_PostgresInsert_Layer(benchmark::State &state)
{
    // Without a server the benchmark is reported as skipped with this message, and no connection
    // is tried.
    if (serverConnection().isEmpty())
        return state.SkipWithError("QX_TEST_PG not set");
    // Declared before the connection, so that conn is closed by the time the destructor of server
    // drops the database.
    ServerDatabase server;
    ado::Connection conn;
    conn.Open(ServerDatabase::options(server.dataSource()));
    layerInsertRows(state, conn, server.table);
}

void BM_PostgresLookup_Layer(benchmark::State &state)
{
    if (serverConnection().isEmpty())
        return state.SkipWithError("QX_TEST_PG not set");
    ServerDatabase server;
    ado::Connection conn;
    conn.Open(ServerDatabase::options(server.dataSource()));
    // inTransaction keeps its default of false, so each look-up is a transaction of its own, as in
    // the bare counterpart.
    layerLookups(state, conn, server.table);
}

// --- the bare C APIs, same statements, same values held as QString --------------------------------

struct SqliteBare
{
    explicit SqliteBare(const QString &path)
    {
        // Without SQLITE_OPEN_CREATE a missing file is an error and not a new empty database.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The pragmas the layer sets when it opens a memo file.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=ON; PRAGMA cache_size=-65536",
                     nullptr,
                     nullptr,
                     nullptr);
        const QByteArray insertSql = kInsert.arg(u"Memos"_s).toUtf8();
        const QByteArray selectSql = kSelect.arg(u"Memos"_s).toUtf8();
        // Both statements are prepared once and reused for every row. SQLITE_PREPARE_PERSISTENT
        // tells SQLite that they will be kept for long; -1 has it read the text up to the closing
        // zero.
        sqlite3_prepare_v3(db,
                           insertSql.constData(),
                           -1,
                           SQLITE_PREPARE_PERSISTENT,
                           &insert,
                           nullptr);
        sqlite3_prepare_v3(db,
                           selectSql.constData(),
                           -1,
                           SQLITE_PREPARE_PERSISTENT,
                           &select,
                           nullptr);
    }
    ~SqliteBare()
    {
        // The statements go before the connection: sqlite3_close refuses to close while a prepared
        // statement is left. Finalizing a null statement does nothing.
        sqlite3_finalize(insert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    void insertRow(const QString &id, int pos)
    {
        // SQLITE_STATIC makes SQLite keep the pointers without copying the bytes, so these arrays
        // have to live until sqlite3_step is through. The conversion to UTF-8 happens inside the
        // timed call on purpose of comparison: the layer is handed QStrings as well.
        const QByteArray values[] = {id.toUtf8(),
                                     qx::MemoSchema::RootID.toUtf8(),
                                     u"Notiz über Öl"_s.toUtf8(),
                                     u"kurz"_s.toUtf8(),
                                     kUser.toUtf8()};
        // Bind positions count from 1, while the parameters of the layer count from 0. The user
        // GUID, values[4], is bound twice, at 9 and 10.
        sqlite3_bind_text(insert, 1, values[0].constData(), int(values[0].size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, values[1].constData(), int(values[1].size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, pos % 30000);
        sqlite3_bind_int(insert, 4, 10);
        sqlite3_bind_text(insert, 5, values[2].constData(), int(values[2].size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, values[3].constData(), int(values[3].size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert, 7, 0xFFEEDD);
        sqlite3_bind_int(insert, 8, 0);
        sqlite3_bind_text(insert, 9, values[4].constData(), int(values[4].size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 10, values[4].constData(), int(values[4].size()), SQLITE_STATIC);
        sqlite3_step(insert);
        // A statement that has been stepped takes new bindings only after a reset. The old
        // bindings survive it and point to freed bytes, so each call has to bind all the text
        // parameters again before it steps.
        sqlite3_reset(insert);
    }
    sqlite3 *db = nullptr;
    sqlite3_stmt *insert = nullptr;
    sqlite3_stmt *select = nullptr;
};

void BM_SqliteInsert_Bare(benchmark::State &state)
{
    FileDatabase file;
    SqliteBare bare(file.path);
    const std::vector<QString> ids = makeIds(int(state.max_iterations));
    // IMMEDIATE takes the write lock at once and not at the first insert, so that step lies
    // outside the timed loop.
    sqlite3_exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int i = 0;
    for (auto _ : state)
        bare.insertRow(ids[size_t(i)], i), ++i;
    sqlite3_exec(bare.db, "ROLLBACK", nullptr, nullptr, nullptr);
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

void BM_SqliteLookup_Bare(benchmark::State &state)
{
    FileDatabase file;
    SqliteBare bare(file.path);
    const std::vector<QString> ids = makeIds(kLookupRows);
    sqlite3_exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < kLookupRows; ++i)
        bare.insertRow(ids[size_t(i)], i);
    sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr);
    const bool inTransaction = state.range(0) != 0;
    // With 0 each look-up runs in autocommit and takes and releases the file lock; with 1 the lock
    // is held over the whole loop. The difference between the two runs is the cost of the locking.
    if (inTransaction)
        sqlite3_exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int i = 0;
    qint64 sum = 0;
    for (auto _ : state) {
        // Has to outlive the steps below, because it is bound as SQLITE_STATIC.
        const QByteArray id = ids[size_t(i++ % kLookupRows)].toUtf8();
        sqlite3_bind_text(bare.select, 1, id.constData(), int(id.size()), SQLITE_STATIC);
        // ID is the key, so the first step yields the row and the second one reports the end of
        // the result.
        while (sqlite3_step(bare.select) == SQLITE_ROW) {
            auto text = [&](int c) {
                return QString::fromUtf8(reinterpret_cast<const char *>(
                                                 sqlite3_column_text(bare.select, c)),
                                         sqlite3_column_bytes(bare.select, c));
            };
            const QString gotId = text(0), parent = text(1), title = text(4);
            sum += sqlite3_column_int(bare.select, 2) + sqlite3_column_int(bare.select, 3)
                   + title.size() + gotId.size() + parent.size();
        }
        // Needed before the next bind. In autocommit the file lock is also given back by the end
        // of the statement.
        sqlite3_reset(bare.select);
    }
    if (inTransaction)
        sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(sum);
    state.counters["lookups/s"] = benchmark::Counter(double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

struct PgBare
{
    PgBare(const QString &conninfo, const QString &table)
    {
        conn = PQconnectdb(conninfo.toUtf8().constData());
        PQclear(PQexec(conn, "SET TimeZone='UTC'"));
        QString insertSql = kInsert.arg(table), selectSql = kSelect.arg(table);
        // PostgreSQL wants numbered placeholders. Each round replaces the first question mark
        // left, so "?, ?, ?" becomes "$1, $2, $3"; the loop ends after $10, as the replacements
        // contain no question mark.
        for (int n = 1; insertSql.contains(u'?'); ++n)
            insertSql.replace(insertSql.indexOf(u'?'), 1, u"$"_s + QString::number(n));
        selectSql.replace(u'?', u"$1"_s);
        // With no parameter types given the server infers them from the columns. The result of
        // each call has to be freed with PQclear, even where nobody looks at it.
        PQclear(PQprepare(conn, "ins", insertSql.toUtf8().constData(), 10, nullptr));
        PQclear(PQprepare(conn, "sel", selectSql.toUtf8().constData(), 1, nullptr));
    }
    ~PgBare() { PQfinish(conn); }
    void insertRow(const QString &id, int pos)
    {
        // Every value travels as text, numbers in decimal: 0xFFEEDD is sent as "16772829". The
        // array owns the bytes that p points to and has to live until PQexecPrepared returns.
        const QByteArray values[] = {id.toUtf8(),
                                     qx::MemoSchema::RootID.toUtf8(),
                                     QByteArray::number(pos % 30000),
                                     "10",
                                     u"Notiz über Öl"_s.toUtf8(),
                                     u"kurz"_s.toUtf8(),
                                     QByteArray::number(0xFFEEDD),
                                     "0",
                                     kUser.toUtf8(),
                                     kUser.toUtf8()};
        const char *p[10];
        for (int i = 0; i < 10; ++i)
            p[i] = values[i].constData();
        // Null for lengths and formats means zero-terminated text parameters; the last 0 asks for
        // the result as text.
        PQclear(PQexecPrepared(conn, "ins", 10, p, nullptr, nullptr, 0));
    }
    PGconn *conn = nullptr;
};

void BM_PostgresInsert_Bare(benchmark::State &state)
{
    if (serverConnection().isEmpty())
        return state.SkipWithError("QX_TEST_PG not set");
    ServerDatabase server;
    // Declared after server, so that PQfinish ends the session before the database is dropped.
    PgBare bare(server.dataSource(), server.table);
    const std::vector<QString> ids = makeIds(int(state.max_iterations));
    PQclear(PQexec(bare.conn, "BEGIN"));
    int i = 0;
    for (auto _ : state)
        bare.insertRow(ids[size_t(i)], i), ++i;
    PQclear(PQexec(bare.conn, "ROLLBACK"));
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

void BM_PostgresLookup_Bare(benchmark::State &state)
{
    if (serverConnection().isEmpty())
        return state.SkipWithError("QX_TEST_PG not set");
    ServerDatabase server;
    PgBare bare(server.dataSource(), server.table);
    const std::vector<QString> ids = makeIds(kLookupRows);
    PQclear(PQexec(bare.conn, "BEGIN"));
    for (int i = 0; i < kLookupRows; ++i)
        bare.insertRow(ids[size_t(i)], i);
    // Ends the transaction of the inserts, so that each look-up below runs in a transaction of its
    // own.
    PQclear(PQexec(bare.conn, "COMMIT"));
    int i = 0;
    qint64 sum = 0;
    for (auto _ : state) {
        const QByteArray id = ids[size_t(i++ % kLookupRows)].toUtf8();
        const char *p[1] = {id.constData()};
        PGresult *res = PQexecPrepared(bare.conn, "sel", 1, p, nullptr, nullptr, 0);
        // A failed query has no rows, so the loop is passed over and adds nothing to the sum.
        for (int r = 0; r < PQntuples(res); ++r) {
            const QString gotId = QString::fromUtf8(PQgetvalue(res, r, 0));
            const QString title = QString::fromUtf8(PQgetvalue(res, r, 4));
            sum += atoi(PQgetvalue(res, r, 2)) + title.size() + gotId.size();
        }
        // Once for each look-up, or the results would pile up over the run. The strings above are
        // copies and do not depend on it.
        PQclear(res);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["lookups/s"] = benchmark::Counter(double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

} // namespace

// Fixed iteration counts: an insert run must not outgrow the prepared ids, and every run of a
// pair does the same work.
BENCHMARK(BM_SqliteInsert_Layer)->Iterations(200000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SqliteInsert_Bare)->Iterations(200000)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Each Arg makes a run of its own, reported as inTransaction:0 and inTransaction:1. Keep arguments
// and iterations equal to those of the bare counterpart, or the two cannot be compared.
BENCHMARK(BM_SqliteLookup_Layer)
        ->ArgName("inTransaction")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(300000)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
BENCHMARK(BM_SqliteLookup_Bare)
        ->ArgName("inTransaction")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(300000)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
// A tenth of the SQLite count: here each row costs a round trip to the server.
BENCHMARK(BM_PostgresInsert_Layer)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PostgresInsert_Bare)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PostgresLookup_Layer)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PostgresLookup_Bare)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
