// Lookout, the update checker: started by Quillbox with "UpdStd" (or one of its other three
// switches), it shows the online update assistant until its window closes.
#include "LookoutStart.h"
#include "frmUpdates.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lookout"));
    // The whole argument text decides, as one command line: "UpdStd x" is no switch.
    const QString commandLine = QApplication::arguments().mid(1).join(u' ');
    qx::lookout::frmUpdates *window = qx::lookout::Global::Main(QApplication::applicationDirPath(),
                                                                commandLine);
    if (!window)
        return 0;
    // The program ends with its window, also one that was never shown (a silent run).
    QObject::connect(window, &QObject::destroyed, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
