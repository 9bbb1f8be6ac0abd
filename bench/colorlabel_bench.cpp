// Drawing a markup label with a long caption: every drawing parses the whole caption again,
// wraps it and prints every part. A 5000-character caption with 500 tags (styles, colours
// and line breaks) in a word-wrapped label of 3030 twips. Target: under 20 ms per drawing.
//   build/bench/colorlabel_bench
#include "QtBenchmarkMain.h"

#include <controls/TWXColorLabel.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString longCaption()
{
    const QString tags[] = {u"<b>"_s,
                            u"</b>"_s,
                            u"<i>"_s,
                            u"</i>"_s,
                            u"<c255>"_s,
                            u"</c>"_s,
                            u"<u>"_s,
                            u"</u>"_s,
                            u"<br>"_s,
                            u"<c&hff0000&>"_s};
    QString caption;
    int tagCount = 0;
    while (tagCount < 500) {
        caption += tags[tagCount % 10] + u"Grüße an Müller "_s;
        ++tagCount;
    }
    while (caption.size() < 5000)
        caption += u"x"_s;
    return caption.left(5000);
}

void BM_DrawLongWrappedCaption(benchmark::State &state)
{
    QWidget container;
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(12);
    container.setFont(font);
    auto *label = new qx::TWXColorLabel(&container);
    label->setWordWrap(true);
    const QString caption = longCaption();
    label->setCaption(caption);
    for (auto _ : state)
        label->DrawCaption();
    state.counters["chars"] = double(caption.size());
    state.counters["parts"] = double(label->TextParts().size());
}
BENCHMARK(BM_DrawLongWrappedCaption)->Unit(benchmark::kMillisecond);

void BM_ParseLongCaption(benchmark::State &state)
{
    QWidget container;
    auto *label = new qx::TWXColorLabel(&container);
    label->setCaption(longCaption());
    for (auto _ : state)
        label->ParseCaption();
}
BENCHMARK(BM_ParseLongCaption)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
