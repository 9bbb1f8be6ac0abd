// Cost of one gradient background over a full-HD area, the largest a pane or view paints.
#include <controls/CGradient.h>

#include <platform/runtime/WindowHandle.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "QtBenchmarkMain.h"

namespace {

void BM_GradientDrawFullHD(benchmark::State &state)
{
    const float angle = float(state.range(0));
    QWidget window;
    window.resize(1920, 1080);
    QImage buffer(1920, 1080, QImage::Format_RGB32);
    qx::CGradient gradient;
    gradient.setAngle(angle);
    for (auto _ : state) {
        QPainter painter(&buffer);
        benchmark::DoNotOptimize(gradient.Draw({qx::platform::WindowHandle(&window), &painter}));
    }
}
BENCHMARK(BM_GradientDrawFullHD)->Arg(0)->Arg(90)->Arg(315)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
