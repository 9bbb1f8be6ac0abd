// A mouse move over a path link label: the label repaints itself completely on every move
// (clear, compaction of the whole caption, text). A 260-character path in a label of 3270
// twips. Target: under 1 ms per move.
//   build/bench/linehover_bench
#include "QtBenchmarkMain.h"

#include <controls/TWXLineHover.h>

#include <QApplication>
#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

void BM_MoveOverLongPath(benchmark::State &state)
{
    QWidget container;
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(12);
    container.setFont(font);
    auto *label = new qx::TWXLineHover(&container);
    QString path = u"/home/user/Documents/Quillbox/"_s;
    while (path.size() < 250)
        path += u"Projects and notes/"_s;
    path = path.left(250) + u"/Memos.qxr"_s;
    label->setCaption(path);
    const QPointF at(10, 5);
    for (auto _ : state) {
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
    }
    state.counters["chars"] = double(path.size());
}
BENCHMARK(BM_MoveOverLongPath)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
