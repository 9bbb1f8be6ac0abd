// Shows the main window as a user meets it, with a memo database open or ("nodb") without
// one, in the design style of "styleN" (default: the setting's default, 7), opens the File menu
// ("menu") and saves a picture of the screen: scripts/screenshot runs it on a virtual X server.
#include <core/GlobalStyling.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>

#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>

#include <support/ShotWindowSettings.h>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"mainwindow.png"_s;
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const bool withMenu = mode.endsWith("menu");
    const bool withDatabase = !mode.startsWith("nodb");
    qx::GlobalStyling::DesignStyle = 7;
    if (mode.startsWith("style"))
        qx::GlobalStyling::DesignStyle = quint8(mode.mid(5, 1).toInt());
    qx::frmMDI window(qx::test::ShotWindowSettings());
    qx::MainWindowStart::Connect(window);
    window.Form_Load();
    if (withDatabase) {
        window.Documents->addDocument(u"f1"_s, new QLabel(u"  Memo window"_s), u"Notes.qxr"_s);
        window.Dock->tool(u"StatMsg"_s)->setText(u"Notes.qxr \\ Ideas"_s);
    }
    if (mode == "groups") {
        window.Documents->addDocument(u"f2"_s, new QLabel(u"  Second memo window"_s), u"Work.qxr"_s);
        window.Documents->activate(u"f2"_s);
        window.Dock_CommandClick(window.Dock->tool(u"TabVerGroup"_s));
    }
    window.show();
    QTimer::singleShot(600, &window, [&] {
        if (withMenu)
            window.menuBar()->setActiveAction(window.menuBar()->actions().constFirst());
    });
    QTimer::singleShot(1500, &window, [&] {
        window.screen()->grabWindow(0).save(out);
        window.hide();
        app.quit();
    });
    return app.exec();
}
