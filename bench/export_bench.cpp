// A structured export of 10,000 text memos of 300 words into one folder, as plain text and as
// web pages, the window's events processed after every memo as the wizard does. Target: under
// 20 s each.
//   build/bench/export_bench
#include "QtBenchmarkMain.h"

#include <core/Global.h>
#include <features/exchange/StructuredExport.h>
#include <memosession/MemoContent.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The item list is one longer than this, because a root entry stands before the memos.
constexpr int MemoCount = 10'000;

// Builds the one text that every memo shares. Each twelfth entry is a sentence end with a line
// break (i = 11, 23, up to 299), which gives 25 sentence ends among 275 numbered words.
QByteArray storedMemo()
{
    QStringList words;
    for (int i = 0; i < 300; ++i)
        words << (i % 12 == 11 ? u"Satzende.\n"_s : u"Wort"_s + QString::number(i));
    platform::TextControl scratch;
    scratch.setText(words.join(u' '));
    return scratch.saveToMemory(MemoContent::TextStorageFormat(Global::StorageFormat));
}

void exportAll(benchmark::State &state, int format, const QString &extension)
{
    const QByteArray stored = storedMemo();
    // The memos differ just in their first field, "0" to "9999"; path and title are the same for
    // all 10,000.
    QList<StructuredExport::ExportItem> items{{u"{root}"_s, u"Root"_s, u"Root"_s, 0, 2}};
    for (int i = 0; i < MemoCount; ++i)
        items.append({QString::number(i), u"Root/Memo"_s, u"Memo"_s, 0, StructuredExport::TextMemo});
    StructuredExport::Contents contents;
    // Handing out the same bytes for every request keeps reading a memo file out of the measured
    // time. The copy is cheap, since QByteArray shares its data.
    contents.Stored = [&](const QString &) -> std::optional<QByteArray> {
        return stored;
    };
    contents.CodeText = [](const QString &) -> std::optional<QString> {
        return std::nullopt;
    };
    StructuredExport::Formats formats;
    formats.TextFormat = format;
    formats.TextExtension = extension;
    // One control serves the whole run, so creating it is not timed.
    platform::TextControl document;
    // Made and removed outside the timing: removing the files is no part of the export.
    QTemporaryDir dir;
    for (auto _ : state) {
        const auto outcome = StructuredExport::Run(items,
                                                   dir.path(),
                                                   formats,
                                                   contents,
                                                   document,
                                                   [](int, const QString &) {
                                                       QApplication::processEvents();
                                                   });
        state.counters["files"] = double(outcome.Written.size());
        // A fast time counts for little if memos failed, so the errors are reported beside it.
        state.counters["errors"] = outcome.ErrorCount;
    }
}

void BM_ExportAsText(benchmark::State &state)
{
    exportAll(state, platform::TextControl::FormatText, u"txt"_s);
}
// One iteration only: the folder is not emptied between rounds, so a second round would meet the
// files of the first.
BENCHMARK(BM_ExportAsText)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ExportAsWebPages(benchmark::State &state)
{
    exportAll(state, platform::TextControl::FormatHtml, u"htm"_s);
}
BENCHMARK(BM_ExportAsWebPages)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
