/*
 * Builds the surroundings of a program start and takes them down again. The constructor resets the
 * global state, names a temporary folder as the program folder and puts recorders in place of the
 * main window's services and the program starter, so a test reads calls and startedPrograms to see
 * what a start did. The settings helpers work on the same store as the program, and the provide
 * helpers write the files a start looks for. The destructor removes the recorders, which point
 * into the fixture.
 */
#include "StartFixture.h"

#include <controls/cMyTools.h>
#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalTempFolder.h>
#include <core/MainWindowServices.h>
#include <core/ProgramFolder.h>
#include <core/UpdateSignature.h>
#include <core/clsTaskMsgBox.h>
#include <platform/shell/Programs.h>
#include <support/ProgramRun.h>

#include <QCryptographicHash>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace qx::test {

namespace {
// Builds a new settings object for each access, so no helper depends on the state of one used
// earlier.
cRegSettings productSettings()
{
    cRegSettings s;
    Global::ConfigureProgramSettings(s);
    return s;
}
} // namespace

StartFixture::StartFixture()
{
    // Comes first, so that nothing set below is reset again.
    Global::ResetState();
    Global::SetProgramFolder(programFolder());
    MainWindowServices services;
    services.AboutInit = [this](int mode) {
        calls << u"AboutInit %1"_s.arg(mode);
    };
    services.AboutUnload = [this] {
        calls << u"AboutUnload"_s;
    };
    services.LoadMainWindow = [this](bool show) {
        calls << u"Load %1"_s.arg(show);
    };
    services.SystemTray = [this](bool toTray) {
        calls << u"SystemTray %1"_s.arg(toTray);
    };
    services.DocumentCount = [this] {
        calls << u"DocumentCount"_s;
        return 0;
    };
    Global::SetMainWindowServices(services);
    platform::shell::SetProgramStarter(
            [this](const QString &program, const QStringList &arguments, const QString &folder) {
                startedPrograms.append(QStringList{program} + arguments + QStringList{folder});
                // Reports success although nothing is run, so the caller goes on as after a real
                // start.
                return true;
            });
}

StartFixture::~StartFixture()
{
    test::EndProgramRun();
    // Both sets of recorders capture this; they have to go before the members they append to.
    Global::SetMainWindowServices({});
    platform::shell::SetProgramStarter({});
}

QString StartFixture::dataFolder() const
{
    return env.root() + u"/home/Documents/Quillbox/"_s;
}

QVariant StartFixture::setting(const QString &key) const
{
    // The default is an invalid QVariant, so a setting that was never written compares equal to
    // QVariant().
    return productSettings().GetSetting({}, key, QVariant());
}

void StartFixture::putSetting(const QString &key, const QString &value, bool isNumber)
{
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(productSettings().SetSetting({}, key, value, isNumber));
}

void StartFixture::removeSetting(const QString &key)
{
    // The key is spelled out here, while the other helpers get theirs from
    // ConfigureProgramSettings; both have to name the same place.
    productSettings().DeleteKey(HKY_CURRENT_USER, u"SOFTWARE\\Tarnwell\\Quillbox4"_s, key);
}

void StartFixture::provideExampleFiles()
{
    writeFile(programFolder() + u"/res/ExampleDatabase.qxr"_s, "example database");
    writeFile(programFolder() + u"/res/Example for a Data Entry Form.qxv"_s, "form template");
    writeFile(programFolder() + u"/res/Example Template.qxv"_s, "template");
}

// With checksumOverride the version file is still properly signed but names another checksum than
// the setup's, which separates a checksum failure from a signature failure.
void StartFixture::provideUpdate(const QString &updateFolder,
                                 int build,
                                 int installedBuild,
                                 const QString &checksumOverride)
{
    const QByteArray setup = "#!/bin/sh\necho setup\n";
    writeFile(updateFolder + u"/QXUpdate.exe"_s, setup);
    const QString checksum
            = checksumOverride.isEmpty() ? QString::fromLatin1(
                      QCryptographicHash::hash(setup, QCryptographicHash::Sha256).toHex())
                                         : checksumOverride;
    writeFile(updateFolder + u"/ver.txt"_s,
              u"|QX4|%1|sha256=%2|\r\n"_s.arg(build).arg(checksum).toUtf8());
    // Signed only once the file is complete: a later change to its content would no longer match
    // the signature.
    publisher.signFile(updateFolder + u"/ver.txt"_s);
    // The installation's own key, as the start-up in this or another process reads it.
    const QString keyFile = programFolder() + u'/'
                            + QLatin1String(UpdateSignature::PublisherKeyFile);
    writeFile(keyFile, publisher.publicKeySetting().toLatin1());
    QFile::setPermissions(keyFile,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                  | QFile::ReadOther);
    writeFile(programFolder() + u"/ver.txt"_s, u"|QX4|%1|\r\n"_s.arg(installedBuild).toUtf8());
}

} // namespace qx::test
