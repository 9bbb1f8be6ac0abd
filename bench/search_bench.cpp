// The search on a memo file of 50,000 text memos of 300 words each: a two-word query compiled
// and run (ids read) against a bare LIKE scan of the same plain-text table, once on the memo
// file's own connection (whose LIKE folds case for every letter) and once through the bare
// SQLite API with its built-in LIKE. Targets: the query within 1.2 times the bare scan, the
// compiler alone under 1 ms.
//   build/bench/search_bench [--benchmark_filter=...]
#include "FiftyThousandMemos.h"

#include <features/search/QueryCompiler.h>

#include <database/MemoSchema.h>
#include <database/SqlDialect.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace {

using MemoFile = qx::bench::FiftyThousandMemos;

MemoFile &memoFile()
{
    static MemoFile file;
    return file;
}

// Two words of the vocabulary, each in about 6% of the memos.
const QString kQuery = u"%1 %2"_s;

QString twoWords()
{
    const MemoFile &f = memoFile();
    return kQuery.arg(f.vocabulary[100], f.vocabulary[200]);
}

qx::SearchContext fileContext()
{
    qx::SearchContext c;
    c.MemoTable = u"Memos"_s;
    return c;
}

void BM_CompileTwoWords(benchmark::State &state)
{
    const qx::SearchContext context = fileContext();
    for (auto _ : state)
        benchmark::DoNotOptimize(qx::QueryCompiler::CompileQuery(u"apple pie"_s, context));
}
BENCHMARK(BM_CompileTwoWords)->Unit(benchmark::kMicrosecond);

// Phrases, a date, groups and a scope below a folder on a server database.
void BM_CompileLongQuery(benchmark::State &state)
{
    qx::SearchContext context;
    context.MemoTable = u"Memos12"_s;
    context.IsSQLDB = true;
    context.Scope = int(qx::SearchIn::CurrentElement);
    context.LastSelectedNode = {qx::MemoSchema::NewGuid(), {}, u"Folder"_s, 2};
    context.Reader = {qx::MemoSchema::NewGuid(),
                      {qx::MemoSchema::NewGuid(), qx::MemoSchema::NewGuid()}};
    context.Grouping = qx::HitGrouping::ByDateModified;
    const QString text = u"apple -\"green tea\" >[1.1.2020] ~pear O'Neil {K:Invoice} {C:urgent} "
                         "{T:contract} {O:signed} {D:quarter} 100% a_b"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(qx::QueryCompiler::CompileQuery(text, context));
}
BENCHMARK(BM_CompileLongQuery)->Unit(benchmark::kMicrosecond);

int readIds(ado::Recordset rs)
{
    int n = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        benchmark::DoNotOptimize(rs.Value(0).toString());
        ++n;
    }
    return n;
}

void BM_SearchTwoWords(benchmark::State &state)
{
    MemoFile &f = memoFile();
    const QString text = twoWords();
    int hits = 0;
    for (auto _ : state) {
        const qx::CompiledQuery q = qx::QueryCompiler::CompileQuery(text, fileContext());
        hits = readIds(q.Execute(f.conn));
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_SearchTwoWords)->Unit(benchmark::kMillisecond)->MinTime(2);

// The bare scan: one LIKE of the first word over the plain-text table, on the same connection.
void BM_BareLikeScan(benchmark::State &state)
{
    MemoFile &f = memoFile();
    ado::Command scan(f.conn, u"SELECT MemoID FROM Memos_Raw WHERE Raw LIKE ?"_s);
    scan.Append(ado::adVarWChar);
    scan.Parameters(0).Value = u"%"_s + f.vocabulary[100] + u"%"_s;
    int hits = 0;
    for (auto _ : state)
        hits = readIds(scan.Execute());
    state.counters["hits"] = hits;
}
BENCHMARK(BM_BareLikeScan)->Unit(benchmark::kMillisecond)->MinTime(2);

// The same scan through the SQLite C API with SQLite's own (ASCII-only) LIKE.
void BM_BareLikeScanSqliteApi(benchmark::State &state)
{
    MemoFile &f = memoFile();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(f.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT MemoID FROM Memos_Raw WHERE Raw LIKE ?", -1, &stmt, nullptr);
    const QByteArray pattern = (u"%"_s + f.vocabulary[100] + u"%"_s).toUtf8();
    int hits = 0;
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
        hits = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
            ++hits;
        }
        sqlite3_reset(stmt);
    }
    state.counters["hits"] = hits;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_BareLikeScanSqliteApi)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
