// The main of a benchmark of widgets: the offscreen platform unless another is chosen, and
// the program's local time zone read once, as the program itself starts.
#pragma once

#include <platform/runtime/LocalTimeZone.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// atEnd runs while the application still exists: what the benchmarks made of widgets goes.
inline int runQtBenchmarks(int argc, char **argv, const std::function<void()> &atEnd = {})
{
    qx::platform::ReadLocalTimeZoneOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (atEnd)
        atEnd();
    benchmark::Shutdown();
    return 0;
}
