// The grid's hot paths. Targets: recalculating a sheet of 10,000 cells with 5,000 formulas in
// under 50 ms; saving and loading a 100,000-cell sheet in under 100 ms each.
#include <platform/grid/SampleWorkbook.h>
#include <platform/grid/Workbook.h>

#include <benchmark/benchmark.h>

using namespace qx::platform::grid;

namespace {

void Recalculate(benchmark::State &state)
{
    Sheet sheet;
    qx::test::fillNumberSheet(sheet, 100, 100, /*formulaEvery*/ 2); // 5,000 values, 5,000 formulas
    for (auto _ : state)
        sheet.recalculate();
    state.counters["formulas"] = 5000;
}

// One value changed: only what depends on it is computed again when it is read.
void ChangeAndRead(benchmark::State &state)
{
    Sheet sheet;
    qx::test::fillNumberSheet(sheet, 100, 100, 2);
    sheet.recalculate();
    double v = 0;
    for (auto _ : state) {
        sheet.setValue(1, 1, Value::number(v += 1));
        benchmark::DoNotOptimize(sheet.value(100, 100));
    }
}

Workbook &largeBook()
{
    static Workbook book;
    static bool filled = false;
    if (!filled) {
        qx::test::fillNumberSheet(book.sheet(1), 1000, 100, /*formulaEvery*/ 10); // 100,000 cells
        filled = true;
    }
    return book;
}

void Save(benchmark::State &state)
{
    Workbook &book = largeBook();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = book.save();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["stored_bytes"] = double(size);
}

void Load(benchmark::State &state)
{
    const QByteArray bytes = largeBook().save();
    Workbook target;
    for (auto _ : state)
        target.load(bytes);
}

void SaveBlock(benchmark::State &state)
{
    Workbook &book = largeBook();
    for (auto _ : state)
        benchmark::DoNotOptimize(book.saveBlock(1, {1, 1, 100, 1000}).constData());
}

void LoadBlock(benchmark::State &state)
{
    const QByteArray bytes = largeBook().saveBlock(1, {1, 1, 100, 1000});
    Workbook target;
    target.sheet(1).setMaxRows(1000);
    target.sheet(1).setMaxColumns(100);
    for (auto _ : state)
        target.loadBlock(1, {1, 1, 100, 1000}, bytes);
}

} // namespace

BENCHMARK(Recalculate)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeAndRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(Save)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadBlock)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
