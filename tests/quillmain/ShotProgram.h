// What the screenshot drivers share: the program folder of the build, a fresh memo database in
// a temp folder, and the main window placed where the virtual screen shows it whole.
#pragma once

#include <controls/cRegSettings.h>
#include <core/GlobalSettings.h>
#include <core/ProgramFolder.h>
#include <platform/runtime/Twips.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace qx::test {

class ShotProgram
{
public:
    // settings: further settings written before the start (the options a user would have).
    explicit ShotProgram(const std::function<void(cRegSettings &settings)> &settings = {})
    {
        Global::SetProgramFolder(
                QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).canonicalPath());
        m_database = m_data.filePath(QStringLiteral("Notes.qxr"));
        QFile::copy(Global::ProgramFolder() + QStringLiteral("/res/mem.tpl"), m_database);
        QFile::setPermissions(m_database, QFile::ReadOwner | QFile::WriteOwner);
        cRegSettings program;
        Global::ConfigureProgramSettings(program);
        const QList<std::pair<QString, int>> numbers{{QStringLiteral("UpdRemember"), 0},
                                                     {QStringLiteral("WinState"), 0},
                                                     {QStringLiteral("StartL"), 0},
                                                     {QStringLiteral("StartT"), 0},
                                                     {QStringLiteral("StartW"), platform::pixelsToTwips(1240)},
                                                     {QStringLiteral("StartH"), platform::pixelsToTwips(760)}};
        for (const auto &[key, value] : numbers)
            program.SetSetting({}, key, QString::number(value), /*IsNumberValue*/ true);
        if (settings)
            settings(program);
    }

    // The memo database file, to start the program with.
    QString database() const { return m_database; }
    // The temp folder beside it, for more files of the shot.
    QString folder() const { return m_data.path(); }

private:
    QTemporaryDir m_data;
    QString m_database;
};

} // namespace qx::test
