// The shaded progress bar: a relayout paints the 256 bands of its three boxes and the two
// ellipses; an update only moves and sizes elements. A bar of 6000 twips, shown. Targets:
// relayout under 5 ms, an update under 0.1 ms.
//   build/bench/progress_bench
#include "QtBenchmarkMain.h"

#include <controls/TWXProgress.h>

#include <QApplication>

namespace {

void BM_Relayout(benchmark::State &state)
{
    QWidget container;
    container.resize(500, 60);
    auto *bar = new qx::TWXProgress(&container);
    bar->resize(400, 24);
    container.show();
    bool wide = false;
    for (auto _ : state) {
        // Every resize relayouts: two widths so that each is a change.
        bar->resize(wide ? 400 : 399, 24);
        wide = !wide;
    }
    state.counters["fullWidth"] = bar->FullWidth();
}
BENCHMARK(BM_Relayout)->Unit(benchmark::kMillisecond);

void BM_UpdateTo(benchmark::State &state)
{
    QWidget container;
    container.resize(500, 60);
    auto *bar = new qx::TWXProgress(&container);
    bar->resize(400, 24);
    container.show();
    bar->setMaxValue(1000);
    int value = 0;
    for (auto _ : state) {
        // Values that move the fill at every step, as a long run does.
        value = value >= 990 ? 1 : value + 7;
        bar->UpdateTo(value);
    }
    QApplication::processEvents();
}
BENCHMARK(BM_UpdateTo)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
