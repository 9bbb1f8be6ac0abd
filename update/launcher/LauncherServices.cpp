#include "LauncherServices.h"
#include "ProcessStop.h"

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/UpdateSignature.h>

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace qx::kickoff {

namespace {

bool writeTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    const QByteArray bytes = (text + u'\n').toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

// The key that the main program's start-up checks with too; the project's own key when the
// settings cannot be read.
QByteArray configuredPublisherKey()
{
    QString text = UpdateSignature::DefaultPublisherKey();
    Global::Trap(u"Kickoff.PublisherKey"_s, [&] {
        cRegSettings settings;
        Global::ConfigureProgramSettings(settings);
        text = settings.GetSetting({},
                                   QLatin1String(UpdateSignature::PublisherKeySetting),
                                   UpdateSignature::DefaultPublisherKey())
                       .toString();
    });
    return UpdateSignature::PublisherKey(text);
}

} // namespace

LauncherServices LauncherServices::System()
{
    LauncherServices system;
    system.KillProcessByName = &kickoff::KillProcessByName;
    system.WriteTextFile = writeTextFile;
    system.RunSetupProgram = [](const SetupStart &start) {
        return RunAndWait(start);
    };
    system.PublisherKey = configuredPublisherKey();
    return system;
}

} // namespace qx::kickoff
