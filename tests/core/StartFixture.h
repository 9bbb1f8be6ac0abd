// A fresh user (home, settings, runtime folder) and a program folder of its own for the
// start-up tests, with the main window's services recorded instead of a real main window.
#pragma once

#include <support/QtGtest.h>
#include <support/TestEnvironment.h>
#include <support/TestFiles.h>
#include <support/UpdateSigning.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace qx::test {

class StartFixture : public ::testing::Test
{
protected:
    StartFixture();
    ~StartFixture() override;

    QString programFolder() const { return m_programDir.path(); }
    // $HOME/Documents/Quillbox/ as the first run makes it.
    QString dataFolder() const;

    // The settings as another program would see them.
    QVariant setting(const QString &key) const;
    void putSetting(const QString &key, const QString &value, bool isNumber = false);
    void removeSetting(const QString &key);

    // The delivered example files in the program folder's res/.
    void provideExampleFiles();
    // An update folder holding a setup and a version file of build with the setup's checksum
    // (or checksumOverride), signed by publisher, whose key the program folder's key file holds; the program
    // folder's version file carries installedBuild.
    void provideUpdate(const QString &updateFolder,
                       int build,
                       int installedBuild,
                       const QString &checksumOverride = {});

    TestEnvironment env;
    UpdateSigningKey publisher;
    QStringList calls;                  // main window services, in call order
    QList<QStringList> startedPrograms; // program, its arguments, then the working folder

private:
    QTemporaryDir m_programDir;
};

} // namespace qx::test
