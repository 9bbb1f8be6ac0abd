// Pictures the update launcher's window while it stops Quillbox (kickoff-running.png) and when
// Quillbox stays in use (kickoff-used.png), in English. scripts/screenshot runs it on a virtual
// X server.
#include <update/launcher/KickoffStart.h>
#include <update/launcher/frmMain.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    // Private settings: the picture never touches the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + u"/config"_s));
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    const QString program = home.path() + u"/Quillbox"_s;
    QDir().mkpath(program + u"/res"_s);
    QFile marker(program + u"/res/zupdOK"_s);
    if (!marker.open(QIODevice::WriteOnly))
        return 1;
    marker.close();
    const std::optional<kickoff::Launch> launch = kickoff::ReadLaunch(program,
                                                                      u"Update0"_s + home.path()
                                                                              + u"/Upd"_s);
    if (!launch)
        return 1;
    kickoff::LauncherServices services = kickoff::LauncherServices::System();
    // A Quillbox that never ends.
    services.KillProcessByName = [](const QString &file) {
        return file.endsWith(u"quillmain"_s);
    };
    kickoff::frmMain window(*launch, services);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.tmr->stop();
    window.show();
    window.tmr_Timer();
    QApplication::processEvents();
    window.grab().save(out + u"/kickoff-running.png"_s);
    for (int tick = 0; tick < 3; ++tick)
        window.tmr_Timer();
    QApplication::processEvents();
    window.grab().save(out + u"/kickoff-used.png"_s);
    return 0;
}
