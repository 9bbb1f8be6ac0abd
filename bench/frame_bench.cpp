// The caption frame repaints itself completely on every property change, resize and hover
// start or end: one pass over a frame 1600 pixels wide with a title, a caption picture, a
// round caption border and a tiled background. Target: under 3 ms per pass.
// The frame box restacks all its controls whenever one of them expands or collapses: 300
// frames. Target: under 20 ms per restacking.
//   build/bench/frame_bench
#include "QtBenchmarkMain.h"

#include <controls/ControlTwips.h>
#include <controls/TWXFrame.h>
#include <controls/TWXFrameBox.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void BM_DrawWideFrame(benchmark::State &state)
{
    QWidget container;
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(12);
    container.setFont(font);
    auto *frame = new qx::TWXFrame(&container);
    frame->resize(1600, 300);
    frame->setCaptionStyle(int(state.range(0)));
    frame->setCaptionBorder(qx::TWXFrame::pbRound);
    frame->setBorderStyle(qx::TWXFrame::pbRound);
    frame->setCaption(u"Wöchentliche Besprechung der Abteilung Müller & Söhne"_s);
    QPixmap icon(16, 16);
    icon.fill(Qt::darkBlue);
    frame->setCaptionIcon(qx::StdPicture::icon(icon));
    QPixmap tile(48, 32);
    tile.fill(Qt::lightGray);
    frame->setBackgroundImage(qx::StdPicture::bitmap(tile));
    for (auto _ : state)
        frame->drawControl();
}
BENCHMARK(BM_DrawWideFrame)
        ->Arg(qx::TWXFrame::pbHozLines)
        ->Arg(qx::TWXFrame::pbHozSolid)
        ->Arg(qx::TWXFrame::pbVerSolid)
        ->Unit(benchmark::kMillisecond);

void BM_RestackThreeHundredFrames(benchmark::State &state)
{
    QWidget container;
    auto *box = new qx::TWXFrameBox(&container);
    qx::ControlTwips::setWidth(*box, 6000);
    qx::ControlTwips::setHeight(*box, 9000);
    for (int i = 0; i < 300; ++i) {
        auto *frame = new qx::TWXFrame(box);
        qx::ControlTwips::setWidth(*frame, 5000);
        qx::ControlTwips::setHeight(*frame, 600 + (i % 5) * 300);
        qx::ControlTwips::setTop(*frame, 100 + (299 - i) * 1000);
        qx::ControlTwips::setLeft(*frame, 120);
    }
    container.show();
    box->setAutoFrameAlign(true); // the first pass sorts and stacks
    // The top frame grows and shrinks, so every other frame moves on each restacking.
    QWidget *top = box->containedControls().last();
    int none = -1;
    bool grown = false;
    for (auto _ : state) {
        grown = !grown;
        qx::ControlTwips::setHeight(*top, grown ? 2400 : 600);
        box->CtrlRefresh(none);
    }
}
BENCHMARK(BM_RestackThreeHundredFrames)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
