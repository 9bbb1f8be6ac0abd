// A program folder for the update checker (the build's, with its English pages, or a German
// one with the German pages only), its settings and an update folder.
#pragma once

#include <update/checker/Global.h>

#include <controls/cRegSettings.h>
#include <core/GlobalSettings.h>
#include <platform/shell/Programs.h>

#include <support/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qx::test {

class LookoutFixture : public ::testing::Test
{
protected:
    LookoutFixture()
    {
        lookout::Global::ResetState();
        QDir().mkpath(updateFolder());
        // No test reaches out of this machine: a closed loopback port unless a test serves.
        for (bool admin : {false, true})
            setLookoutSetting(QStringLiteral("UpdateServer"), ClosedServer, admin);
        platform::shell::SetProgramStarter(
                [this](const QString &program, const QStringList &arguments, const QString &) {
                    started.append(QStringList{program} + arguments);
                    return true;
                });
    }
    ~LookoutFixture() override
    {
        lookout::Global::ResetState();
        platform::shell::SetProgramStarter({});
    }

    // The build's program folder: its res/ holds the English marker page "zupdOK".
    static QString englishProgram() { return binDir(); }
    // A program folder with the German pages and no marker.
    QString germanProgram()
    {
        const QString folder = m_dir.path() + QStringLiteral("/german");
        QDir().mkpath(folder + QStringLiteral("/res"));
        for (const char *page : {"updwelcome", "updGetErr", "updbeachten", "updkontakt"})
            QFile::copy(binDir() + QStringLiteral("/res/") + QLatin1String(page),
                        folder + QStringLiteral("/res/") + QLatin1String(page));
        return folder;
    }
    QString updateFolder() const { return m_dir.path() + QStringLiteral("/Settings/Upd"); }
    QString root() const { return m_dir.path(); }

    static void setUpdateFolderSetting(const QVariant &value)
    {
        cRegSettings settings;
        Global::ConfigureProgramSettings(settings);
        if (value.isNull())
            settings.DeleteKey(HKY_CURRENT_USER, Global::ProductKey(), QStringLiteral("AktUpdDir"));
        else
            settings.SetSetting({}, QStringLiteral("AktUpdDir"), value);
    }

    // A setting of the checker under the key of its standard or its administration mode.
    static void setLookoutSetting(const QString &key, const QVariant &value, bool admin = false)
    {
        cRegSettings settings;
        if (admin) {
            settings.setAppName(QStringLiteral("QuillboxADM"));
            settings.setRootHKey(HKY_CURRENT_USER);
            settings.setDefaultPath(Global::AdminModuleKeyStem() + u'4');
        } else {
            Global::ConfigureProgramSettings(settings);
        }
        settings.SetSetting({}, key, value);
    }

    static inline const QString ClosedServer = QStringLiteral("http://127.0.0.1:1/quillbox");

    QList<QStringList> started;

private:
    QTemporaryDir m_dir;
};

} // namespace qx::test
