// The start of the program up to its window on the screen, as a user waits for it, with the
// settings of an earlier start in place. Targets: the window shown within 200 ms, the
// settings file read once and not written, and at most one file flushed to disk before it.
// StartToWindow starts the program inside this process (on an empty memo file and on one of
// 50,000 memos) and counts what reaches the disk; ProcessStartToWindow starts the built
// program as a user does and times it to the window's entry in the window directory, which
// it makes right after showing the window. StartToTree starts inside this process up to the
// memo window and its tree, on a file of 100,000 memos, and counts the bytes read.
//   build/bench/startup_bench [--benchmark_filter=...]
#include "FiftyThousandMemos.h"
#include "QtBenchmarkMain.h"

#include <platform/ado/Connection.h>

#include <support/ProcessReads.h>
#include <support/RunningProgram.h>
#include <support/StartWatch.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

void StartToWindow(benchmark::State &state)
{
    std::unique_ptr<qx::bench::FiftyThousandMemos> memos;
    if (state.range(0) != 0)
        memos = std::make_unique<qx::bench::FiftyThousandMemos>();
    qx::test::RunningProgram program({true, {}, memos ? memos->path : QString(), {}});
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

// A memo file of count memos below 100 folders, made by the script that scripts/startup-trace
// uses; empty for 0.
QString manyMemos(QTemporaryDir &dir, int count)
{
    if (count == 0)
        return {};
    const QString path = dir.filePath(u"many.qxr"_s);
    QFile::copy(QStringLiteral(QX_BIN_DIR "/res/mem.tpl"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile script(QStringLiteral(QX_SOURCE_DIR "/bench/many-memos.sql"));
    if (!script.open(QIODevice::ReadOnly))
        return {};
    qx::platform::ado::Connection db;
    qx::platform::ado::ConnectionOptions options;
    options.dataSource = path;
    db.Open(options);
    db.ExecuteScript(QString::fromUtf8(script.readAll()).replace(u"@MEMOS@"_s, QString::number(count)));
    return path;
}

// The start up to the memo window with its tree, on a file of range(0) memos: the time and
// the bytes the process read meanwhile (every file: the empty file's figure is what the
// program reads of its own files). Target: a 100,000-memo file adds under 8 MB.
void StartToTree(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString memos = manyMemos(dir, int(state.range(0)));
    qx::test::RunningProgram program({true, {}, memos, {}});
    qint64 read = 0;
    for (auto _ : state) {
        program.end();
        const qint64 before = qx::test::bytesReadByThisProcess();
        QElapsedTimer clock;
        clock.start();
        program.restart();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        read = qx::test::bytesReadByThisProcess() - before;
        if (!program.hasMemoWindow()) {
            state.SkipWithError("no memo window");
            return;
        }
    }
    state.counters["bytes_read"] = double(read);
}

QProcessEnvironment programEnvironment(const QString &home, const QString &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home);
    env.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
    env.insert(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return env;
}

// Milliseconds from the program's start to its window's entry in runtime's window directory;
// -1 when none came within 10 s. The program is ended then.
qint64 startUntilWindow(const QString &home)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QDir windows(runtime.path() + u"/quillbox-ipc"_s);
    QProcess program;
    program.setProcessEnvironment(programEnvironment(home, runtime.path()));
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(QX_BIN_DIR "/quillmain"), {});
    qint64 ms = -1;
    while (clock.elapsed() < 10000 && program.state() != QProcess::NotRunning) {
        if (!windows.entryList({u"w*"_s}, QDir::Files | QDir::System).isEmpty()) {
            ms = clock.elapsed();
            break;
        }
        QThread::usleep(500);
    }
    program.kill();
    program.waitForFinished();
    return ms;
}

void ProcessStartToWindow(benchmark::State &state)
{
    QTemporaryDir home;
    startUntilWindow(home.path()); // the first run sets the user's folders up
    for (auto _ : state) {
        const qint64 ms = startUntilWindow(home.path());
        if (ms < 0) {
            state.SkipWithError("the window did not show");
            return;
        }
        state.SetIterationTime(double(ms) / 1000.0);
    }
}

} // namespace

BENCHMARK(ProcessStartToWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(StartToWindow)
        ->ArgName("memos50k")
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);

BENCHMARK(StartToTree)
        ->ArgName("memos")
        ->Arg(0)
        ->Arg(100000)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The program's single-instance socket lives in a runtime folder of its own.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    return runQtBenchmarks(argc, argv);
}
