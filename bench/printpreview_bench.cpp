// The text print preview of a long memo. Targets: the preview of a 100-page memo shows its
// first page within 1.5 s, and each next page shows in under 100 ms.
#include "QtBenchmarkMain.h"

#include <core/Global.h>
#include <features/printing/frmPrintPrev.h>
#include <platform/print/PreviewPane.h>
#include <platform/textcontrol/TextControl.h>

#include <support/ProgramSettings.h>

#include <QAction>
#include <QCoreApplication>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TextControl;

namespace {

constexpr int MemoPages = 100;

// A memo of lines of text that prints on MemoPages pages.
QByteArray hundredPageMemo()
{
    TextControl memo;
    QString text;
    const QString line = u"Eine Zeile Text, wie sie in einer langen Notiz steht: %1\n"_s;
    int lines = 0;
    while (memo.printedPageCount() < MemoPages) {
        for (int i = 0; i < 40; ++i)
            text += line.arg(++lines);
        memo.setText(text);
    }
    return memo.saveToMemory(TextControl::FormatStorageUnicode);
}

const QByteArray &memoBytes()
{
    static const QByteArray bytes = hundredPageMemo();
    return bytes;
}

void FirstPageShown(benchmark::State &state)
{
    const QByteArray &bytes = memoBytes();
    for (auto _ : state) {
        qx::frmPrintPrev form;
        form.load(bytes, 0xFFFFFF, 0, 0);
        form.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(form.pane().view().pageCount());
        state.PauseTiming();
        form.hide();
        state.ResumeTiming();
    }
    state.counters["pages"] = MemoPages;
}

void NextPageShown(benchmark::State &state)
{
    qx::frmPrintPrev form;
    form.load(memoBytes(), 0xFFFFFF, 0, 0);
    form.show();
    QCoreApplication::processEvents();
    QAction *forward = form.pane().command(u"Forw"_s);
    QAction *back = form.pane().command(u"Backw"_s);
    for (auto _ : state) {
        (forward->isEnabled() ? forward : back)->trigger();
        form.pane().view().repaint();
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(FirstPageShown)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(NextPageShown)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The preview reads and writes its settings: in a folder of its own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qx::test::ProgramSettings settings;
    qx::Global::StorageFormat = TextControl::FormatStorageUnicode;
    return runQtBenchmarks(argc, argv);
}
