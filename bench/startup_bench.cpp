// The start of the program up to its window on the screen, as a user waits for it: a start
// with the settings of an earlier one in place, on an empty memo file and on one of 50,000
// memos. Targets: the window shown within 200 ms, the settings file read once and not
// written, and at most one file flushed to disk before the window shows.
//   build/bench/startup_bench [--benchmark_filter=...]
#include "FiftyThousandMemos.h"
#include "QtBenchmarkMain.h"

#include <support/RunningProgram.h>
#include <support/StartWatch.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

void StartToWindow(benchmark::State &state)
{
    std::unique_ptr<qx::bench::FiftyThousandMemos> memos;
    if (state.range(0) != 0)
        memos = std::make_unique<qx::bench::FiftyThousandMemos>();
    qx::test::RunningProgram program({true, {}, memos ? memos->path : QString()});
    const QString database = memos ? memos->path : program.databasePath();
    int reads = 0, writes = 0, flushes = 0;
    for (auto _ : state) {
        program.end();
        // What this process read last is no help to a new process.
        qx::test::ReplaceSettingsFile();
        qx::test::StartWatch watch(database);
        program.restart();
        if (!watch.shown()) {
            state.SkipWithError("the window did not show");
            return;
        }
        state.SetIterationTime(double(watch.msToShow()) / 1000.0);
        reads = watch.settingsReadsBeforeShow();
        writes = watch.settingsWritesBeforeShow();
        flushes = watch.flushesBeforeShow();
    }
    state.counters["settings_reads"] = reads;
    state.counters["settings_writes"] = writes;
    state.counters["flushes"] = flushes;
}

} // namespace

BENCHMARK(StartToWindow)
        ->ArgName("memos50k")
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The program's single-instance socket lives in a runtime folder of its own.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    return runQtBenchmarks(argc, argv);
}
