// Pictures the container pane in its nine border styles and the progress bar at 0, 50 and
// 100 %, with the information panel as the compaction notice shows it.
//   panes_shot <picture file>
// scripts/screenshot runs it on a virtual X server.
#include <controls/TWXInfoPanel.h>
#include <controls/TWXPane.h>
#include <controls/TWXProgress.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    QWidget window;
    window.resize(560, 680);
    const QString names[] = {u"None"_s,
                             u"Flat"_s,
                             u"Frame"_s,
                             u"Inset"_s,
                             u"Raised"_s,
                             u"CrossSingle"_s,
                             u"CrossFull"_s,
                             u"HeadLines"_s,
                             u"HeadLinesVert"_s};
    int top = 10;
    for (int style = 0; style <= TWXPane::HeadLinesVert; ++style) {
        auto *pane = new TWXPane(&window);
        pane->setGeometry(10, top, 300, 40);
        pane->setBackColor(0x00F0F0F0);
        pane->setCrossColor1(style == TWXPane::Flat ? 0x00C06020 : 0x00808080);
        pane->setBorderStyle(style);
        auto *label = new QLabel(QString::number(style) + u' ' + names[style], &window);
        label->move(320, top + 12);
        top += 48;
    }
    auto *gradient = new TWXPane(&window);
    gradient->setGeometry(10, top, 300, 40);
    gradient->ChangeColors(0x00FFE0C0, 0x00803000);
    gradient->setGradient(true);
    gradient->setBorderStyle(TWXPane::Frame);
    (new QLabel(u"Gradient, Frame"_s, &window))->move(320, top + 12);
    top += 56;
    QList<std::pair<TWXProgress *, int>> bars;
    for (const int percent : {0, 50, 100}) {
        auto *bar = new TWXProgress(&window);
        bar->setGeometry(10, top, 300, 24);
        bars.append({bar, percent});
        (new QLabel(u"UpdateTo %1"_s.arg(percent), &window))->move(320, top + 4);
        top += 32;
    }
    auto *notice = new TWXInfoPanel(&window);
    notice->setGeometry(10, top + 4, 4455 / 15, 690 / 15);
    notice->setCaption(u"Please wait..."_s);
    notice->setText(u"Database will be compressed and repaired..."_s);

    window.show();
    // A bar lays itself out when it is shown, which empties the fill.
    for (const auto &[bar, percent] : bars) {
        bar->UpdateTo(percent / 2);
        bar->UpdateTo(percent);
    }
    QTimer::singleShot(400, &window, [&] {
        window.grab().save(file);
        app.quit();
    });
    return app.exec();
}
