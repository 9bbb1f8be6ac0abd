// Pictures the update checker's window on its welcome page in English (lookout-en.png, the
// build's program folder) and in German (lookout-de.png, a program folder with the German
// pages only). scripts/screenshot runs it on a virtual X server.
#include <update/checker/Global.h>
#include <update/checker/LookoutStart.h>
#include <update/checker/frmUpdates.h>

#include <controls/cRegSettings.h>
#include <core/GlobalSettings.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

void grabWelcome(const QString &program, const QString &picture)
{
    QPointer<lookout::frmUpdates> window = lookout::Global::Main(program, u"UpdStd"_s);
    if (!window)
        return;
    QEventLoop wait;
    QTimer::singleShot(600, &wait, &QEventLoop::quit);
    wait.exec();
    window->grab().save(picture);
    delete window.data();
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    // Private settings and folders: the picture never touches the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + u"/config"_s));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + u"/cache"_s));
    qunsetenv("XDG_RUNTIME_DIR");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString bin = QDir(QApplication::applicationDirPath() + u"/../bin"_s).canonicalPath();

    const QString updateFolder = home.path() + u"/Settings/System/Upd"_s;
    QDir().mkpath(updateFolder);
    cRegSettings settings;
    Global::ConfigureProgramSettings(settings);
    settings.SetSetting({}, u"AktUpdDir"_s, updateFolder);

    grabWelcome(bin, out + u"/lookout-en.png"_s);

    const QString german = home.path() + u"/german"_s;
    QDir().mkpath(german + u"/res"_s);
    for (const QString &page : {u"updwelcome"_s, u"updGetErr"_s, u"updbeachten"_s})
        QFile::copy(bin + u"/res/"_s + page, german + u"/res/"_s + page);
    grabWelcome(german, out + u"/lookout-de.png"_s);
    return 0;
}
