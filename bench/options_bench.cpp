// Opening the options dialog on a desktop with 1000 screen fonts: the load fills four font
// boxes, the choice lists and every setting. Target: under 400 ms per opening.
//   build/bench/options_bench
#include "QtBenchmarkMain.h"

#include <features/options/frmEinstellungen.h>

#include <support/ProgramSettings.h>
#include <support/TestEnvironment.h>

#include <QComboBox>

using namespace Qt::Literals::StringLiterals;

namespace {

void BM_OpenWithThousandFonts(benchmark::State &state)
{
    qx::test::TestEnvironment environment;
    qx::test::ProgramSettings settings;
    QStringList fonts;
    for (int i = 0; i < 1000; ++i)
        fonts << u"Font family %1"_s.arg(i, 4, 10, QLatin1Char('0'));
    qx::OptionsServices services;
    services.screenFonts = [&fonts] {
        return fonts;
    };
    services.monitorCount = [] {
        return 1;
    };
    for (auto _ : state) {
        qx::frmEinstellungen dialog(services);
        benchmark::DoNotOptimize(dialog.cboStdFontName->count());
    }
    state.counters["fonts"] = double(fonts.size());
}
BENCHMARK(BM_OpenWithThousandFonts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
