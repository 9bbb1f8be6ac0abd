// The whole road of a search in the real program on a memo file of 50,000 memos: the query
// typed into the memo window's search box, Enter, the query compiled and run in the
// background, the hit list filled and grouped by day, the first hit opened. One word found in
// about 6% of the memos (some 2,900 hits) and two words found together in some 150. Target:
// under 300 ms from Enter to the opened first hit.
//   build/bench/searchpanel_bench [--benchmark_filter=...]
#include "FiftyThousandMemos.h"
#include "QtBenchmarkMain.h"

#include <features/search/sidSch.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>

#include <support/RunningProgram.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Program
{
    Program()
        : program(qx::test::RunningProgram::Start{true, {}, memos.path, {}})
    {
        qx::frmMemo &memo = program.memoWindow();
        qx::platform::CommandBars *dock = memo.DockFormat;
        box = qobject_cast<QComboBox *>(dock->widgetOf(dock->bar(u"tbSuche"_s)->entry(u"cboSuch"_s)));
    }

    qx::sidSch *panel() const
    {
        return qobject_cast<qx::sidSch *>(program.memoWindow().SidePanels()[0].data());
    }

    // Enter in the box with the text; true once the first hit is open.
    bool search(const QString &text)
    {
        box->setFocus();
        box->lineEdit()->setText(text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        qx::sidSch *p = panel();
        return p && QTest::qWaitFor([p] { return !p->isSearching(); }, 30000);
    }

    qx::bench::FiftyThousandMemos memos;
    qx::test::RunningProgram program;
    QComboBox *box = nullptr;
};

std::unique_ptr<Program> running;

Program &program()
{
    if (!running)
        running = std::make_unique<Program>();
    return *running;
}

void searchFor(benchmark::State &state, const QString &text)
{
    Program &p = program();
    p.search(text); // the panel is made on the first search
    for (auto _ : state) {
        if (!p.search(text)) {
            state.SkipWithError("the search did not end");
            return;
        }
    }
    state.counters["hits"] = p.panel()->rctRep->recordCount();
}

void BM_EnterToOpenedFirstHit_OneWord(benchmark::State &state)
{
    searchFor(state, program().memos.vocabulary[100]);
}
BENCHMARK(BM_EnterToOpenedFirstHit_OneWord)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

void BM_EnterToOpenedFirstHit_TwoWords(benchmark::State &state)
{
    const Program &p = program();
    searchFor(state, p.memos.vocabulary[100] + u' ' + p.memos.vocabulary[200]);
}
BENCHMARK(BM_EnterToOpenedFirstHit_TwoWords)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The program's single-instance socket lives in a runtime folder of its own.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    return runQtBenchmarks(argc, argv, [] { running.reset(); });
}
