// Painting the grid: one screen of a 100,000-row sheet must paint in under 16 ms, scrolled
// anywhere.
#include "QtBenchmarkMain.h"

#include <platform/grid/SpreadGrid.h>

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

using namespace qx::platform::grid;

namespace {

// Held at file level and not as a static inside largeGrid(), so that main can destroy it: a widget
// must not outlive the QApplication.
std::unique_ptr<SpreadGrid> grid;

SpreadGrid &largeGrid()
{
    if (!grid) {
        grid = std::make_unique<SpreadGrid>();
        grid->resize(1280, 800);
        Sheet &s = grid->sheet();
        RedrawGuard guard(*grid);
        s.setMaxRows(100000);
        s.setMaxColumns(30);
        // Every tenth row gets a formula, 10,000 in all. Both %1 marks take the row number, so row
        // 10 holds C10*D10, which is 12.5 * 10 = 125.
        for (int r = 1; r <= 100000; ++r) {
            s.setValue(1, r, Value::text(QStringLiteral("Zeile %1 mit etwas längerem Text").arg(r)));
            s.setValue(3, r, Value::number(r * 1.25));
            s.setValue(4, r, Value::number(r % 97));
            if (r % 10 == 0)
                s.setFormula(5, r, QStringLiteral("C%1*D%1").arg(r));
        }
        // Ranges name the column before the row: this one is the whole of column 3, the next one
        // the whole of row 1.
        s.applyFormat({3, All, 3, All},
                      FormatLayer()
                              .setType(CellType::Number)
                              .setDecimals(2)
                              .setShowSeparator(true)
                              .setHAlign(AlignRight));
        s.applyFormat({All, 1, All, 1}, FormatLayer().setBold(true).setBackColor(0xE0F0FF));
        s.setBorder({1, 1, 6, 100000}, SideBottom, 0xC0C0C0, 1);
        s.setFrozenRows(1);
        s.setFrozenColumns(1);
        grid->show();
        QApplication::processEvents();
    }
    return *grid;
}

void PaintOneScreen(benchmark::State &state)
{
    SpreadGrid &g = largeGrid();
    QImage screen(g.size(), QImage::Format_ARGB32_Premultiplied);
    int row = 1;
    for (auto _ : state) {
        g.setFirstVisibleRow(row);
        // The grid with its frozen panes and headers, as the screen shows it.
        g.render(&screen);
        // Moves on by 7920 rows and wraps within 1 to 99000: 1, 7921, 15841, and from 95041 back
        // to 3961. After 25 rounds it is at row 1 again, so 25 different screens are painted.
        row = (row + 7919) % 99000 + 1;
    }
    state.counters["visible_rows"] = g.mainView()->visibleRows().second
                                     - g.mainView()->visibleRows().first;
}

} // namespace

BENCHMARK(PaintOneScreen)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv, [] { grid.reset(); });
}
