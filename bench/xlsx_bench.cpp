// Writing a calculation memo as an Excel workbook: a sheet of 10,000 cells (numbers, texts,
// formulas, a few dozen distinct looks) should take well under half a second, the time a
// user waits after choosing the export.
#include "QtBenchmarkMain.h"

#include <platform/grid/SampleWorkbook.h>
#include <platform/grid/Workbook.h>
#include <platform/grid/XlsxWriter.h>

#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::grid;

namespace {

void WriteTenThousandCells(benchmark::State &state)
{
    Workbook book;
    Sheet &sheet = book.sheet(1);
    qx::test::fillNumberSheet(sheet, 100, 90, /*formulaEvery*/ 4);
    for (int r = 1; r <= 100; ++r) {
        for (int c = 91; c <= 100; ++c)
            sheet.setValueText(c, r, u"Text %1 in Zeile %2"_s.arg(c).arg(r));
        sheet.applyFormat(CellRange::cell(1 + r % 90, r),
                          FormatLayer().setBold(r % 2 == 0).setBackColor(0x00FFFF - r * 0x100));
    }
    QTemporaryDir work;
    qsizetype size = 0;
    for (auto _ : state) {
        QString error;
        const QByteArray bytes = XlsxWorkbook(book, work.path(), {}, error);
        if (bytes.isEmpty())
            state.SkipWithError(error.toUtf8().constData());
        size = bytes.size();
    }
    state.counters["file_bytes"] = double(size);
}

} // namespace

BENCHMARK(WriteTenThousandCells)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
