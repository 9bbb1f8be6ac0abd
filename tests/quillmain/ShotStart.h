// The start of the real program for the picture drivers of scripts/screenshot: a copy of a
// memo database from the program's "res" folder in a temporary folder, the settings of a
// normal window of 1240 x 760 pixels without the update reminder, and the program started on
// that copy as a user starts it. Made after the QApplication.
#pragma once

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStart.h>
#include <core/ProgramFolder.h>
#include <mainwindow/MainWindowStart.h>
#include <platform/runtime/Twips.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace qx::test {

class ShotStart
{
public:
    // resFile: the database in the program's "res" folder; copyName: the copy's file name.
    ShotStart(const QString &resFile, const QString &copyName)
    {
        const QString programFolder = QCoreApplication::applicationDirPath()
                                      + QStringLiteral("/../bin");
        Global::SetProgramFolder(QDir(programFolder).canonicalPath());
        m_database = m_data.filePath(copyName);
        QFile::copy(Global::ProgramFolder() + QStringLiteral("/res/") + resFile, m_database);
        QFile::setPermissions(m_database, QFile::ReadOwner | QFile::WriteOwner);
        cRegSettings settings;
        Global::ConfigureProgramSettings(settings);
        const QList<std::pair<const char *, int>> numbers{{"UpdRemember", 0},
                                                          {"WinState", 0},
                                                          {"StartL", 0},
                                                          {"StartT", 0},
                                                          {"StartW", platform::pixelsToTwips(1240)},
                                                          {"StartH", platform::pixelsToTwips(760)}};
        for (const auto &[key, value] : numbers)
            settings.SetSetting({},
                                QString::fromLatin1(key),
                                QString::number(value),
                                /*IsNumberValue*/ true);
    }

    QString database() const { return m_database; }

    // True when the main window runs with the copy open.
    bool start()
    {
        m_start = std::make_unique<MainWindowStart>();
        return Global::Main({m_database}) == Global::StartEnd::MainWindowRunning;
    }

private:
    QTemporaryDir m_data;
    QString m_database;
    std::unique_ptr<MainWindowStart> m_start;
};

} // namespace qx::test
