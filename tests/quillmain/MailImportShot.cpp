// Runs the real program on a copy of the example database and pictures a mail dropped on the
// tree as a new text memo with its header block (mail-import.png). scripts/screenshot runs it
// on a virtual X server with a private home.
#include "ShotStart.h"

#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/docking/DocumentHost.h>

#include <QApplication>
#include <QScreen>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

const QByteArray Mail = "From: =?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <j.mueller@example.org>\r\n"
                        "To: Anna Schmidt <anna@example.org>, Bob O'Neil <bob@example.org>\r\n"
                        "Cc: Team <team@example.org>\r\n"
                        "Subject: Angebot & Termine <Januar>\r\n"
                        "Date: Fri, 18 Dec 2026 16:45:00 +0100\r\n"
                        "Delivered-To: anna@example.org\r\n"
                        "MIME-Version: 1.0\r\n"
                        "Content-Type: text/html; charset=utf-8\r\n\r\n"
                        "<p>Hallo Anna,</p><p>anbei das <b>Angebot</b> f\xC3\xBCr Januar.</p>"
                        "<p><img src='https://example.org/track.png'>Gr\xC3\xBC\xC3\x9F"
                        "e, J\xC3\xBCrgen</p>\r\n";

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    program.setNumber(u"AutoSave"_s, 1);
    MainWindowStart start;
    if (Global::Main({program.database()}) != Global::StartEnd::MainWindowRunning)
        return 1;
    QTimer::singleShot(800, [&] {
        frmMemo *memo = Global::CurrentMemoWindow;
        if (!memo)
            return app.exit(1);
        start.window()->activateWindow();
        memo->ImportOutlookMails({Mail}, 1, 1, false);
        QTimer::singleShot(800, [&] {
            QApplication::primaryScreen()->grabWindow(0).save(out + u"/mail-import.png"_s);
            start.window()->Documents->disconnect();
            app.quit();
        });
    });
    return app.exec();
}
