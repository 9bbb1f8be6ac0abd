// Runs the real program on a copy of the example database and pictures the memo links pane
// holding links of several kinds (memolinks-pane.png). scripts/screenshot runs it on a virtual
// X server with a private home.
#include "ShotStart.h"

#include <core/Global.h>
#include <core/GlobalStart.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/DocumentHost.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    program.setNumber(u"AutoSave"_s, 1);
    program.setNumber(u"MsgAgainInfoMLinks"_s, 0);
    const QString database = program.database();

    MainWindowStart start;
    if (Global::Main({database}) != Global::StartEnd::MainWindowRunning)
        return 1;
    QTimer::singleShot(800, [&] {
        frmMemo *memo = Global::CurrentMemoWindow;
        if (!memo)
            return app.exit(1);
        frmMDI &window = *start.window();
        window.activateWindow();
        // The current element through the command, then links of the other kinds.
        window.Dock_CommandClick(window.Dock->tool(u"SetBookmark"_s));
        const QString link = u"L|O"_s + memo->DBPfad + u"|"_s + memo->aktDBID + u"|{1}||"_s;
        const std::pair<const char16_t *, const char16_t *> noted[] = {
                {u"Projekte", u"Folder"},
                {u"Angebot Müller", u"Single cell"},
                {u"Umsatz 2026", u"Cell Range"},
                {u"Besprechung am Montag", u"Paragraph"},
                {u"Importskript", u"Code Memo"},
                {u"Kalkulation", u"Calculation Memo"},
        };
        for (const auto &[title, kind] : noted)
            window.ReserveMemoLink(QString::fromUtf16(title), QString::fromUtf16(kind), link);
        QTimer::singleShot(800, [&] {
            QApplication::primaryScreen()->grabWindow(0).save(out + u"/memolinks-pane.png"_s);
            start.window()->Documents->disconnect();
            app.quit();
        });
    });
    return app.exec();
}
