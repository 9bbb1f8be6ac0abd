// Cost of styling the main window's bar host as its load does: the 379 English texts of its
// table, its pop-up texts and the colours of a style, with its menu bar and toolbars made.
// It should stay under 50 ms.
#include <core/GlobalStyling.h>
#include <mainwindow/MainWindowLayout.h>
#include <platform/commandbars/CommandBars.h>

#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include <memory>

#include "QtBenchmarkMain.h"

namespace {

using namespace Qt::Literals::StringLiterals;

void BM_StyleMainBar(benchmark::State &state)
{
    const int style = int(state.range(0));
    QWidget form;
    form.setObjectName(u"frmMDI"_s);
    auto *dock = new qx::platform::CommandBars(&form);
    dock->setObjectName(u"Dock"_s);
    qx::MainWindowLayout::BuildDock(*dock);
    std::unique_ptr<QMenuBar> menuBar(dock->createMenuBar(u"MenuBar"_s, nullptr));
    std::unique_ptr<QToolBar> standard(dock->createToolBar(u"tbStandard"_s, nullptr));
    std::unique_ptr<QToolBar> tree(dock->createToolBar(u"tbTree"_s, nullptr));
    for (auto _ : state) {
        // Each round starts from the designed texts, as a window's load does.
        state.PauseTiming();
        for (qx::platform::CommandTool *tool : dock->tools())
            tool->setCaption(tool->key());
        state.ResumeTiming();
        qx::GlobalStyling::StyleDockBar(*dock, style);
    }
}
BENCHMARK(BM_StyleMainBar)->Arg(0)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
