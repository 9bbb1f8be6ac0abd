// A check-in of a 10 MB document into the document archive of a server memo database, from the
// file to the committed rows: packed and encrypted, read back in full, recorded and renamed
// into place. Needs QX_TEST_PG (or QX_BENCH_PG).
//   build/bench/archive_bench
#include "BenchServerDatabase.h"
#include "QtBenchmarkMain.h"

#include <core/Global.h>
#include <database/ADOZeugs.h>
#include <features/archive/clsCheckIO.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace {

// A document of text-like bytes that compress as office documents do, not to nothing.
QByteArray tenMegabytes()
{
    static const QByteArray words[] = {"Umsatz ", "Kosten ", "Bericht ", "2026 ", "Quartal ", "\r\n"};
    QRandomGenerator random(42);
    QByteArray out;
    out.reserve(10 * 1024 * 1024);
    while (out.size() < 10 * 1024 * 1024)
        out += words[random.bounded(6)];
    out.truncate(10 * 1024 * 1024);
    return out;
}

void BM_CheckInTenMegabytes(benchmark::State &state)
{
    if (qx::bench::serverConnection().isEmpty())
        return state.SkipWithError("QX_TEST_PG not set");
    qx::bench::ServerDatabase server;
    ado::Connection conn;
    conn.Open(qx::bench::ServerDatabase::options(server.dataSource()));
    const QString memo = u"{6F1C2E4A-1B2C-4D3E-8F90-A1B2C3D4E5F6}"_s;
    ado::ExecuteWith(conn,
                     u"INSERT INTO "_s + server.table
                             + u" (ID, Parent, Pos, Typ, Titel) VALUES (?,?,1,10,?)"_s,
                     {memo, qx::MemoSchema::RootID, u"Akte"_s});
    QTemporaryDir root;
    QTemporaryDir files;
    const QString document = files.filePath(u"Bericht.docx"_s);
    QFile file(document);
    file.open(QIODevice::WriteOnly);
    file.write(tenMegabytes());
    file.close();

    qx::Global::ArchNetPath = root.path() + u"/"_s;
    qx::Global::ArchiveActive = true;
    qx::Global::ArchPassword
            = conn.Execute(u"SELECT ArchPwd FROM Konfig"_s).Fields(0).Value.toString();
    qx::Global::ArchIndexing = 3;
    qx::MemoSession session;
    session.IsSQLDB = true;
    session.DB = &conn;
    session.MemoTable = server.table;
    session.aktDBID = QString::number(server.number);
    qx::clsCheckIO checkIO;
    checkIO.Init(session);
    const QDateTime today(QDate::currentDate(), QTime());
    for (auto _ : state) {
        if (!checkIO.archCheckInSub(document, true, qx::MemoSchema::NewGuid(), memo, today, {}))
            return state.SkipWithError("the check-in failed");
    }
    qx::Global::ArchNetPath.clear();
    qx::Global::ArchPassword.clear();
}

} // namespace

BENCHMARK(BM_CheckInTenMegabytes)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
