// Laying out the memo window's new-memo choice panel: parsing its markup, building its
// widgets and laying them out at the size of a memo area. Target: under 5 ms per panel.
//   build/bench/markup_bench
#include "QtBenchmarkMain.h"

#include <core/Langtexte.h>
#include <platform/markup/MarkupLabel.h>

#include <QLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

void BM_LayOutTheChoicePanel(benchmark::State &state)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(12);
    const QString markup = qx::Langtexte::GetLangText(u"TabChoiceMenu"_s);
    for (auto _ : state) {
        qx::platform::MarkupLabel label;
        label.setFont(font);
        label.setMarkup(markup);
        label.resize(800, 600);
        label.layout()->activate();
        benchmark::DoNotOptimize(label.content()->sizeHint());
    }
}

} // namespace

BENCHMARK(BM_LayOutTheChoicePanel)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
