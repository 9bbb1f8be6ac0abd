// Kickoff, the update launcher: started with "Update", a digit and the update folder, it
// installs the waiting update and starts Quillbox again.
#include "KickoffStart.h"
#include "frmMain.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kickoff"));
    // The whole argument text is the command line: a folder with blanks may come in pieces.
    const QString commandLine = QApplication::arguments().mid(1).join(u' ');
    qx::kickoff::frmMain *window = qx::kickoff::Main(QApplication::applicationDirPath(),
                                                     commandLine);
    if (!window)
        return 0;
    QObject::connect(window, &QObject::destroyed, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
