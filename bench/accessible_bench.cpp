// A screen reader's walk of the whole running window, as QAccessible offers it, with a
// calculation memo open (its sheet of 500 x 500 cells in the grid). Target: under 2 s; the
// objects counter tells how many the walk reached.
//   build/bench/accessible_bench
#include "QtBenchmarkMain.h"

#include <mainwindow/frmMDI.h>

#include <support/AccessibleWalk.h>
#include <support/RunningProgram.h>

#include <QAccessible>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int WalkLimit = 10'000'000;

void WalkWithCalcMemoOpen(benchmark::State &state)
{
    qx::test::RunningProgram program;
    program.newCalcMemo();
    int objects = 0;
    for (auto _ : state)
        objects = qx::test::WalkAccessibleTree(QAccessible::queryAccessibleInterface(
                                                       &program.mainWindow()),
                                               WalkLimit);
    state.counters["objects"] = objects;
}

} // namespace

BENCHMARK(WalkWithCalcMemoOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // The program's single-instance socket lives in a runtime folder of its own.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    return runQtBenchmarks(argc, argv);
}
