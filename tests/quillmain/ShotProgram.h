// What the screenshot drivers of the real program share: the program folder of the build, a
// copy of the example database to open, and the settings of a picture-sized window.
#pragma once

#include <controls/cRegSettings.h>
#include <core/GlobalSettings.h>
#include <core/ProgramFolder.h>
#include <platform/runtime/Twips.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qx::test {

// Sets the program folder to the build's and writes the start settings: no update reminder,
// automatic saving as given, the window at the top left, 1240 x 760 pixels. The path of a fresh
// copy of the example database in data.
inline QString prepareShotProgram(const QTemporaryDir &data, bool autoSave)
{
    const QString programFolder = QCoreApplication::applicationDirPath()
                                  + QStringLiteral("/../bin");
    Global::SetProgramFolder(QDir(programFolder).canonicalPath());
    const QString database = data.filePath(QStringLiteral("Example Database.qxr"));
    QFile::copy(Global::ProgramFolder() + QStringLiteral("/res/ExampleDatabase.qxr"), database);
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    cRegSettings settings;
    Global::ConfigureProgramSettings(settings);
    const QList<std::pair<QString, int>> numbers{{QStringLiteral("UpdRemember"), 0},
                                                 {QStringLiteral("AutoSave"), autoSave ? 1 : 0},
                                                 {QStringLiteral("WinState"), 0},
                                                 {QStringLiteral("StartL"), 0},
                                                 {QStringLiteral("StartT"), 0},
                                                 {QStringLiteral("StartW"),
                                                  platform::pixelsToTwips(1240)},
                                                 {QStringLiteral("StartH"),
                                                  platform::pixelsToTwips(760)}};
    for (const auto &[key, value] : numbers)
        settings.SetSetting({}, key, QString::number(value), /*IsNumberValue*/ true);
    return database;
}

} // namespace qx::test
