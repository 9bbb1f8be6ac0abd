// Stands in for a program that the update launcher stops: it notes its start (process id and
// program file) in the file QX_STANDIN_LOG and runs until it is asked to end. With "--stay" it
// ignores that request, as a program that cannot be stopped.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--stay")))
        std::signal(SIGTERM, SIG_IGN);
    QFile log(qEnvironmentVariable("QX_STANDIN_LOG"));
    if (log.open(QIODevice::Append | QIODevice::Text))
        QTextStream(&log) << ::getpid() << ' ' << QCoreApplication::applicationFilePath() << '\n';
    log.close();
    return app.exec();
}
