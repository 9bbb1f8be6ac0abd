// Saving and loading text memos in the text control's own format, with Qt's HTML writer and
// reader on the same documents for comparison. Targets: a 10 KB memo saves in under 5 ms; a
// 1 MB memo with a table and two pictures saves in under 100 ms and loads in under 50 ms, and
// its first screen shows in under 60 ms; the largest table a memo holds (100,000 cells) and
// tables nested at the depth limit load and lay out in well under a second (with text in half of
// its cells too), and a letter typed into that table is laid out in a few milliseconds. Qt's own layout of large tables and deep nesting, beside the text control's own
// layout of 25,000 to 200,000 cells, shows why memos with such tables are laid out by the latter.
#include "QtBenchmarkMain.h"

#include <platform/textcontrol/DocumentContainer.h>
#include <platform/textcontrol/DocumentLimits.h>
#include <platform/textcontrol/FlowLayout.h>
#include <platform/textcontrol/RawDocument.h>
#include <platform/textcontrol/SampleDocument.h>
#include <platform/textcontrol/TableEdges.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <benchmark/benchmark.h>

#include <chrono>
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

// Opening a memo as its window does: loaded into a shown editor and its first screen painted.
void FirstScreen(benchmark::State &state)
{
    const QByteArray bytes = memo(int(state.range(0))).saveToMemory(TextControl::FormatStorageAnsi);
    TextControl target;
    target.resize(1000, 800);
    target.show();
    QImage screen(target.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        target.loadFromMemory(bytes, TextControl::FormatStorageAnsi);
        QPainter painter(&screen);
        target.viewport()->render(&painter);
    }
}

// A memo that holds one table of rows x columns cells, or tables inside each other.
QByteArray tableMemo(int rows, int columns, int depth)
{
    TextControl control;
    for (int level = 0; level < depth; ++level) {
        if (!control.tableInsert(rows, columns))
            qFatal("the table does not fit the memo");
    }
    return control.saveToMemory(TextControl::FormatStorageAnsi);
}

// The largest table a memo holds, in 50 columns; filled, in 10 columns with every other cell
// holding its number, as many texts as a memo's changes of format allow.
QByteArray largestTableMemo(bool filled = false)
{
    const int columns = filled ? 10 : 50;
    const int rows = int(qx::platform::DocumentLimits::MaxCost / columns);
    if (!filled)
        return tableMemo(rows, columns, 1);
    TextControl control;
    if (!control.tableInsert(rows, columns))
        qFatal("the table does not fit the memo");
    auto *table = qobject_cast<QTextTable *>(control.document()->rootFrame()->childFrames().first());
    QTextCursor cursor(control.document());
    cursor.beginEditBlock();
    for (int row = 0; row < rows; ++row) {
        for (int column = row % 2; column < columns; column += 2) {
            cursor.setPosition(table->cellAt(row, column).firstPosition());
            cursor.insertText(QString::number(row * columns + column));
        }
    }
    cursor.endEditBlock();
    return control.saveToMemory(TextControl::FormatStorageAnsi);
}

// Loaded into a shown editor and laid out in full, as scrolling to the end lays it out.
void loadAndLayOut(benchmark::State &state, const QByteArray &bytes)
{
    TextControl target;
    target.resize(1000, 800);
    target.show();
    for (auto _ : state) {
        target.loadFromMemory(bytes, TextControl::FormatStorageAnsi);
        benchmark::DoNotOptimize(target.document()->documentLayout()->documentSize());
    }
    state.counters["stored_bytes"] = double(bytes.size());
}

void LoadLargestTable(benchmark::State &state)
{
    loadAndLayOut(state, largestTableMemo(state.range(0) != 0));
}

// The reader alone: the cells built, nothing laid out.
void ReadLargestTable(benchmark::State &state)
{
    const QByteArray bytes = largestTableMemo(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(qx::platform::DocumentContainer::load(bytes).Body.get());
}

// The largest table saved as the memo window saves it.
void SaveLargestTable(benchmark::State &state)
{
    TextControl control;
    control.loadFromMemory(largestTableMemo(state.range(0) != 0), TextControl::FormatStorageAnsi);
    for (auto _ : state)
        benchmark::DoNotOptimize(control.saveToMemory(TextControl::FormatStorageAnsi).size());
}

// A table of 1,000 cells (20 rows of 50) loaded and laid out as the memo window shows it.
// Target: under 50 ms.
void LoadThousandCellTable(benchmark::State &state)
{
    loadAndLayOut(state, tableMemo(20, 50, 1));
}

void LoadNestedTables(benchmark::State &state)
{
    loadAndLayOut(state, tableMemo(1, 1, qx::platform::DocumentLimits::MaxTableNesting));
}

// The largest table a memo holds, loaded into a shown editor and its first screen painted, as
// opening it in the memo window does.
void FirstScreenLargestTable(benchmark::State &state)
{
    const QByteArray bytes = largestTableMemo();
    TextControl target;
    target.resize(1000, 800);
    target.show();
    QImage screen(target.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        target.loadFromMemory(bytes, TextControl::FormatStorageAnsi);
        QPainter painter(&screen);
        target.viewport()->render(&painter);
    }
}

// The largest tables as older memos and full memos store them, loaded into a shown editor and
// their first screen painted in the normal view and the page view: 0, the editor's own table;
// 1, stored with collapsed borders (the reader gives its cells lines of their own); 2, text in
// as many cells as a memo's changes of format allow, each wrapping in its narrow column.
QByteArray storedLargestTable(int kind)
{
    constexpr int Columns = 50;
    const int rows = int(qx::platform::DocumentLimits::MaxCost / Columns);
    if (kind == 0)
        return largestTableMemo();
    if (kind == 1) {
        QTextTableFormat collapsed;
        collapsed.setBorder(1);
        collapsed.setBorderCollapse(true);
        collapsed.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        qx::test::RawDocument older({collapsed});
        older.fullTable(rows, Columns, QString(), qx::test::RawDocument::FirstExtraFormat);
        return older.bytes();
    }
    const qint64 cells = qint64(rows) * Columns;
    const qint64 texts = std::min(cells, qx::platform::DocumentLimits::MaxRuns);
    qx::test::RawDocument filled;
    filled.openTable(rows, Columns);
    for (qint64 cell = 0; cell < cells; ++cell) {
        filled.openCell(qint32(cell / Columns), qint32(cell % Columns));
        if ((cell + 1) * texts / cells > cell * texts / cells)
            filled.block(QString::number(cell));
        else
            filled.paragraph({});
        filled.closeCell();
    }
    filled.closeTable();
    return filled.bytes();
}

void FirstScreenStoredLargestTable(benchmark::State &state)
{
    const QByteArray bytes = storedLargestTable(int(state.range(0)));
    TextControl target;
    target.resize(900, 700);
    target.setViewMode(int(state.range(1)) ? TextControl::PageView : TextControl::NormalWrap);
    target.show();
    QImage screen(target.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        target.loadFromMemory(bytes, TextControl::FormatStorageAnsi);
        QPainter painter(&screen);
        target.viewport()->render(&painter);
    }
}

// A screen of the largest table without lines, painted with the editor's dotted grid that
// shows where its cells are: a scroll or a key paints it again.
void PaintLargestTableGrid(benchmark::State &state)
{
    TextControl target;
    target.resize(1000, 800);
    target.show();
    target.loadFromMemory(largestTableMemo(), TextControl::FormatStorageAnsi);
    const int id = target.tables().ids().first();
    target.tables().setCellAttribute(id, 0, 0, qx::platform::TextTables::CellBorders, 0);
    target.setTableGridLines(true);
    QImage screen(target.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&screen);
        target.viewport()->render(&painter);
    }
}

// One letter typed into a cell of the largest table: Qt lays the table out again as a whole.
void TypeInLargestTable(benchmark::State &state)
{
    TextControl target;
    target.resize(1000, 800);
    target.show();
    target.loadFromMemory(largestTableMemo(), TextControl::FormatStorageAnsi);
    auto *table = qobject_cast<QTextTable *>(target.document()->rootFrame()->childFrames().first());
    for (auto _ : state) {
        table->cellAt(2, 3).firstCursorPosition().insertText(QStringLiteral("x"));
        benchmark::DoNotOptimize(target.document()->documentLayout()->documentSize());
    }
}

// The first page of the largest table printed, as the print preview paints it: the print takes
// a copy of the text and lays it out at the page's width.
void PrintLargestTable(benchmark::State &state)
{
    TextControl target;
    target.loadFromMemory(largestTableMemo(), TextControl::FormatStorageAnsi);
    TextControl::PrintOptions firstPage;
    firstPage.LastPage = 1;
    for (auto _ : state) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        benchmark::DoNotOptimize(target.print(writer, firstPage));
    }
}

// The format the editor gives a new table (lines its cells draw, a width of 100 %).
QTextTableFormat editorTableFormat()
{
    TextControl control;
    control.tableInsert(1, 1);
    return qobject_cast<QTextTable *>(control.document()->rootFrame()->childFrames().first())
            ->format();
}

// Qt's layout of a table in the editor's format, of more cells than a memo may hold (the reader
// refuses such a memo): state.range(0) cells in 50 columns, laid out and its first screen
// painted at the editor's width.
void EditorTableLayout(benchmark::State &state)
{
    const QTextTableFormat format = editorTableFormat();
    const int rows = int(state.range(0) / 50);
    QImage screen(1000, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        QTextDocument document;
        qx::platform::TableEdges::Derive(*QTextCursor(&document).insertTable(rows, 50, format));
        document.setTextWidth(1000);
        QPainter painter(&screen);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(screen.rect());
        document.documentLayout()->draw(&painter, context);
    }
    state.counters["cells"] = double(rows) * 50;
}

// Tables of one cell in the editor's format inside each other, state.range(0) deep: Qt lays out
// a table's cells twice, so each level doubles the cost.
void EditorNestedTableLayout(benchmark::State &state)
{
    const QTextTableFormat format = editorTableFormat();
    for (auto _ : state) {
        QTextDocument document;
        QTextCursor cursor(&document);
        for (int level = 0; level < state.range(0); ++level)
            qx::platform::TableEdges::Derive(*cursor.insertTable(1, 1, format));
        document.setTextWidth(1000);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    }
}

// The text control's own layout of the same table, in 50 empty columns or 10 whose cells each
// hold their number: laid out, its first screen painted, then one letter typed into a cell and
// laid out again, then laid out at a narrower width, as a narrower window does.
void FlowTableLayout(benchmark::State &state)
{
    const QTextTableFormat format = editorTableFormat();
    const int columns = int(state.range(1));
    const int rows = int(state.range(0) / columns);
    QImage screen(1000, 800, QImage::Format_RGB32);
    double typed = 0;
    double narrowed = 0;
    for (auto _ : state) {
        QTextDocument document;
        QTextTable *table = QTextCursor(&document).insertTable(rows, columns, format);
        qx::platform::TableEdges::Derive(*table);
        if (state.range(2) != 0) {
            QTextCursor cursor(&document);
            cursor.beginEditBlock();
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column < columns; ++column) {
                    cursor.setPosition(table->cellAt(row, column).firstPosition());
                    cursor.insertText(QString::number(row * columns + column));
                }
            }
            cursor.endEditBlock();
        }
        // At its width before it gets the layout, as the editor's view gives it: laid out once.
        document.setTextWidth(1000);
        const auto start = std::chrono::steady_clock::now();
        document.setDocumentLayout(new qx::platform::FlowLayout(&document));
        QPainter painter(&screen);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(screen.rect());
        document.documentLayout()->draw(&painter, context);
        const auto shown = std::chrono::steady_clock::now();
        table->cellAt(2, 3).firstCursorPosition().insertText(QStringLiteral("x"));
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
        const auto end = std::chrono::steady_clock::now();
        document.setTextWidth(900);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
        const auto resized = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        typed = std::chrono::duration<double, std::milli>(end - shown).count();
        narrowed = std::chrono::duration<double, std::milli>(resized - end).count();
    }
    state.counters["cells"] = double(rows) * columns;
    state.counters["type_ms"] = typed;
    state.counters["resize_ms"] = narrowed;
}

// Nested tables in the text control's own layout: each level costs about the same.
void FlowNestedTableLayout(benchmark::State &state)
{
    const QTextTableFormat format = editorTableFormat();
    for (auto _ : state) {
        QTextDocument document;
        document.setDocumentLayout(new qx::platform::FlowLayout(&document));
        QTextCursor cursor(&document);
        for (int level = 0; level < state.range(0); ++level)
            qx::platform::TableEdges::Derive(*cursor.insertTable(1, 1, format));
        document.setTextWidth(1000);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    }
}

// Qt's own layout of one table of state.range(0) cells in 50 columns, built in memory: what
// bounds the cells a memo may hold.
void QtTableLayout(benchmark::State &state)
{
    const int rows = int(state.range(0) / 50);
    for (auto _ : state) {
        QTextDocument document;
        QTextCursor(&document).insertTable(rows, 50);
        document.setTextWidth(1000);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    }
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
BENCHMARK(FirstScreen)->Arg(LargeMemoText)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadLargestTable)->ArgName("filled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLargestTable)->ArgName("filled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveLargestTable)->ArgName("filled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadThousandCellTable)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadNestedTables)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstScreenLargestTable)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstScreenStoredLargestTable)
        ->ArgNames({"kind", "pages"})
        ->ArgsProduct({{0, 1, 2}, {0, 1}})
        ->Unit(benchmark::kMillisecond);
BENCHMARK(PaintLargestTableGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeInLargestTable)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintLargestTable)->Unit(benchmark::kMillisecond);
BENCHMARK(EditorTableLayout)
        ->Arg(25'000)
        ->Arg(50'000)
        ->Arg(100'000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
BENCHMARK(EditorNestedTableLayout)
        ->DenseRange(qx::platform::DocumentLimits::MaxTableNesting, 16)
        ->Unit(benchmark::kMillisecond);
BENCHMARK(FlowTableLayout)
        ->ArgNames({"cells", "columns", "filled"})
        ->Args({25'000, 50, 0})
        ->Args({100'000, 50, 0})
        ->Args({200'000, 50, 0})
        ->Args({100'000, 10, 1})
        ->Args({200'000, 10, 1})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
BENCHMARK(FlowNestedTableLayout)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(QtTableLayout)
        ->Arg(25'000)
        ->Arg(50'000)
        ->Arg(100'000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
BENCHMARK(QtHtmlWrite)->Arg(LargeMemoText)->Unit(benchmark::kMillisecond);
BENCHMARK(QtHtmlRead)->Arg(LargeMemoText)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv, [] { memos.clear(); });
}
