// The update download: a 20 MB setup from the loopback server in blocks of 1024 bytes, as the
// update window fetches it, with the progress bar following every block. Target: under 5 s.
//   build/bench/update_bench
#include "QtBenchmarkMain.h"

#include <controls/TWXProgress.h>
#include <update/checker/Global.h>
#include <update/checker/clsDownload.h>

#include <support/LoopbackHttpServer.h>

#include <cmath>

namespace {

// Server, download object and bar are set up once, outside the timed loop, so a run costs only the
// transfer and the progress handling.
void BM_DownloadSetup(benchmark::State &state)
{
    qx::test::LoopbackHttpServer server;
    const QByteArray setup(20 * 1024 * 1024, 's');
    server.serve(QStringLiteral("/quillbox4/data/QXUpdate.exe"), setup);
    qx::lookout::Global::IsEnglish = true;
    QStringList lines;
    qx::lookout::clsDownload download([&lines](const QString &line) { lines.append(line); });
    qx::TWXProgress bar;
    bar.resize(400, 24);
    bar.show();
    int reports = 0;
    // Connected without a context object, the lambda runs directly inside the emit, so moving the
    // bar counts towards the measured time.
    QObject::connect(&download,
                     &qx::lookout::clsDownload::Progresschanged,
                     [&](double &progress, qint32 &, bool &) {
                         // Halves round to the even number by default: 62.5 gives 62.
                         bar.UpdateTo(int(std::nearbyint(progress)));
                         ++reports;
                     });
    qsizetype received = 0;
    for (auto _ : state) {
        QString url = server.address() + QStringLiteral("/quillbox4/data/QXUpdate.exe");
        qint32 block = 1024;
        QString agent = QStringLiteral("Download");
        received = download.Downloadfile(url, block, agent).size();
    }
    // The size is that of the last run only, but lines gathers over all runs, so one line from any
    // run fails the benchmark.
    if (received != setup.size() || !lines.isEmpty())
        state.SkipWithError("the setup did not arrive whole");
    // Divided by the iterations: 61,440 reports over 3 runs show as 20,480, one per 1024-byte
    // block.
    state.counters["reports"] = benchmark::Counter(reports, benchmark::Counter::kAvgIterations);
    state.counters["barPercent"] = bar.Percent();
}
BENCHMARK(BM_DownloadSetup)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
