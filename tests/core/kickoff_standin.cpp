// Stands in for the update launcher: records how it was started.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QFile file(qEnvironmentVariable("QX_STANDIN_OUT"));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const QStringList arguments = app.arguments().mid(1);
    file.write((QDir::currentPath() + u'\n' + arguments.join(u'\n')).toUtf8());
    return 0;
}
