// Saving and loading text memos in the text control's own format, with Qt's HTML writer and
// reader on the same documents for comparison. Targets: a 10 KB memo saves in under 5 ms; a
// 1 MB memo with a table and two pictures saves and loads in under 100 ms each.
#include <platform/textcontrol/SampleDocument.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using qx::platform::TextControl;

namespace {

constexpr int SmallMemo = 10 * 1024;
constexpr int LargeMemoText = 850 * 1024; // with the pictures about 1 MB stored

// Built once per size; released before the application object goes.
std::map<int, std::unique_ptr<TextControl>> memos;

TextControl &memo(int textBytes)
{
    auto &control = memos[textBytes];
    if (!control) {
        control = std::make_unique<TextControl>();
        qx::test::fillLargeDocument(*control, textBytes, /*tableAndPictures*/ textBytes > SmallMemo);
    }
    return *control;
}

void Save(benchmark::State &state)
{
    TextControl &control = memo(int(state.range(0)));
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = control.saveToMemory(TextControl::FormatStorageAnsi);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["stored_bytes"] = double(size);
}

void Load(benchmark::State &state)
{
    const QByteArray bytes = memo(int(state.range(0))).saveToMemory(TextControl::FormatStorageAnsi);
    TextControl target;
    for (auto _ : state)
        target.loadFromMemory(bytes, TextControl::FormatStorageAnsi);
    state.counters["stored_bytes"] = double(bytes.size());
}

void QtHtmlWrite(benchmark::State &state)
{
    TextControl &control = memo(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(control.document()->toHtml());
}

void QtHtmlRead(benchmark::State &state)
{
    const QString html = memo(int(state.range(0))).document()->toHtml();
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(html);
        benchmark::DoNotOptimize(document.characterCount());
    }
}

} // namespace

BENCHMARK(Save)->Arg(SmallMemo)->Arg(LargeMemoText)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Arg(SmallMemo)->Arg(LargeMemoText)->Unit(benchmark::kMillisecond);
BENCHMARK(QtHtmlWrite)->Arg(LargeMemoText)->Unit(benchmark::kMillisecond);
BENCHMARK(QtHtmlRead)->Arg(LargeMemoText)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    memos.clear();
    return 0;
}
