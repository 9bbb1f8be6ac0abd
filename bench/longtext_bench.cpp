// Opening, typing into and jumping through long text memos in a shown editor, with the main
// thread's CPU time of everything the opening sets off: the load, the first screen and every
// layout step that follows on the event loop until the editor is idle. Targets: a memo of about
// 300 words opens in under 10 ms, a 1 MB memo (850 KB of text with a table and two pictures) in
// under 60 ms; a letter typed into the long memo is laid out and painted in a few milliseconds.
#include "QtBenchmarkMain.h"

#include <platform/textcontrol/SampleDocument.h>
#include <platform/textcontrol/TextControl.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <time.h>

#include <map>
#include <memory>

using qx::platform::TextControl;

namespace {

constexpr int ShortMemo = 2000; // about 300 words
constexpr int LongMemo = 850 * 1024;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

std::map<int, QByteArray> stored;

const QByteArray &memoBytes(int textBytes)
{
    QByteArray &bytes = stored[textBytes];
    if (bytes.isEmpty()) {
        TextControl control;
        qx::test::fillLargeDocument(control, textBytes, /*tableAndPictures*/ textBytes > ShortMemo);
        bytes = control.saveToMemory(TextControl::FormatStorageAnsi);
    }
    return bytes;
}

// Runs the event loop until five ticks of 20 ms in a row find nothing to do, and returns the
// thread's CPU time spent in it: Qt's document layout lays out what is not on screen in timer
// steps, which this takes in.
double untilIdle()
{
    QTimer tick;
    tick.start(20);
    double spent = 0;
    for (int quiet = 0; quiet < 5;) {
        const double before = threadSeconds();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double step = threadSeconds() - before;
        spent += step;
        quiet = step < 0.0005 ? quiet + 1 : 0;
    }
    return spent;
}

void paint(TextControl &control, QImage &screen)
{
    QPainter painter(&screen);
    control.viewport()->render(&painter);
}

struct ShownEditor
{
    ShownEditor()
    {
        control.resize(1000, 800);
        control.show();
        untilIdle();
    }
    TextControl control;
    QImage screen{QSize(1000, 800), QImage::Format_RGB32};
};

// Opening a memo as its window does: loaded into the shown editor, its first screen painted,
// and the event loop run until nothing more is laid out.
void OpenMemo(benchmark::State &state)
{
    const QByteArray &bytes = memoBytes(int(state.range(0)));
    ShownEditor editor;
    double firstScreen = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        editor.control.loadFromMemory(bytes, TextControl::FormatStorageAnsi);
        paint(editor.control, editor.screen);
        firstScreen = threadSeconds() - start;
        const double later = untilIdle();
        state.SetIterationTime(firstScreen + later);
    }
    state.counters["first_screen_ms"] = firstScreen * 1000;
    state.counters["stored_bytes"] = double(bytes.size());
}

// Ten letters typed, each laid out and painted; the counters split a letter's time into the
// key (the edit and its layout), the events it posts and the paint.
void typeLetters(benchmark::State &state, ShownEditor &editor)
{
    double key = 0;
    double events = 0;
    double painted = 0;
    for (auto _ : state) {
        const double iteration = threadSeconds();
        for (int i = 0; i < 10; ++i) {
            const double start = threadSeconds();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(&editor.control, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(&editor.control, &release);
            const double typed = threadSeconds();
            QCoreApplication::processEvents();
            const double processed = threadSeconds();
            paint(editor.control, editor.screen);
            key += typed - start;
            events += processed - typed;
            painted += threadSeconds() - processed;
        }
        state.SetIterationTime((threadSeconds() - iteration) / 10);
    }
    const double letters = 10 * double(state.iterations());
    state.counters["key_ms"] = key / letters * 1000;
    state.counters["events_ms"] = events / letters * 1000;
    state.counters["paint_ms"] = painted / letters * 1000;
}

// A letter typed on the first screen of the long memo, laid out and painted.
void TypeAtTopOfLongMemo(benchmark::State &state)
{
    ShownEditor editor;
    editor.control.loadFromMemory(memoBytes(LongMemo), TextControl::FormatStorageAnsi);
    paint(editor.control, editor.screen);
    untilIdle();
    QTextCursor cursor(editor.control.document()->begin().next());
    editor.control.setTextCursor(cursor);
    typeLetters(state, editor);
}

// The same at the end of the long memo, after the jump there.
void TypeAtEndOfLongMemo(benchmark::State &state)
{
    ShownEditor editor;
    editor.control.loadFromMemory(memoBytes(LongMemo), TextControl::FormatStorageAnsi);
    paint(editor.control, editor.screen);
    untilIdle();
    editor.control.moveCursor(QTextCursor::End);
    paint(editor.control, editor.screen);
    untilIdle();
    typeLetters(state, editor);
}

// A letter typed at the top of a memo of 20,000 short lines (about 800 KB), after a jump to
// its end laid all of it out.
void TypeAtTopOfManyLinesAfterTheEnd(benchmark::State &state)
{
    ShownEditor editor;
    {
        TextControl source;
        QTextCursor cursor(source.document());
        cursor.beginEditBlock();
        for (int line = 0; line < 20'000; ++line) {
            if (line > 0)
                cursor.insertBlock();
            cursor.insertText(QStringLiteral("Zeile %1 mit ein paar Wörtern darin.").arg(line));
        }
        cursor.endEditBlock();
        editor.control.loadFromMemory(source.saveToMemory(TextControl::FormatStorageAnsi),
                                      TextControl::FormatStorageAnsi);
    }
    paint(editor.control, editor.screen);
    editor.control.moveCursor(QTextCursor::End);
    paint(editor.control, editor.screen);
    untilIdle();
    editor.control.moveCursor(QTextCursor::Start);
    paint(editor.control, editor.screen);
    untilIdle();
    typeLetters(state, editor);
}

// Ctrl+End right after the long memo opened: the text up to its end is laid out.
void JumpToEndOfLongMemo(benchmark::State &state)
{
    const QByteArray &bytes = memoBytes(LongMemo);
    ShownEditor editor;
    for (auto _ : state) {
        editor.control.loadFromMemory(bytes, TextControl::FormatStorageAnsi);
        paint(editor.control, editor.screen);
        untilIdle();
        const double start = threadSeconds();
        editor.control.moveCursor(QTextCursor::End);
        paint(editor.control, editor.screen);
        untilIdle();
        state.SetIterationTime(threadSeconds() - start);
    }
}

// Page Down through the first screens of the long memo: each a screen laid out and painted.
void PageDownLongMemo(benchmark::State &state)
{
    ShownEditor editor;
    editor.control.loadFromMemory(memoBytes(LongMemo), TextControl::FormatStorageAnsi);
    paint(editor.control, editor.screen);
    untilIdle();
    QScrollBar *bar = editor.control.verticalScrollBar();
    for (auto _ : state) {
        const double start = threadSeconds();
        bar->setValue(bar->value() + bar->pageStep());
        paint(editor.control, editor.screen);
        QCoreApplication::processEvents();
        state.SetIterationTime(threadSeconds() - start);
    }
}

} // namespace

BENCHMARK(OpenMemo)
        ->ArgName("text_bytes")
        ->Arg(ShortMemo)
        ->Arg(LongMemo)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
BENCHMARK(TypeAtTopOfLongMemo)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeAtEndOfLongMemo)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeAtTopOfManyLinesAfterTheEnd)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
BENCHMARK(JumpToEndOfLongMemo)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PageDownLongMemo)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
