// The update launcher's start: what its command line and its folder decide, then its window.
#pragma once

#include "LauncherServices.h"

#include <QString>

#include <optional>

namespace qx::kickoff {

class frmMain;

// The values that the start sets for the whole run.
struct Launch
{
    QString LaunchCommand;      // the command line, trimmed
    bool LaunchEnglish = false; // "res/zupdOK" lies in the program folder
    QString ProgramFolder;      // the launcher's own folder, without a trailing separator
    QString InstallFolder;      // the program folder without "/QXKickoff", ending in "/"
    QString UpdateFolder;       // ending in a separator
    QChar SetupDigit = u'0';    // how the setup is started; anything but a digit counts as 0
};

// The run that the command line asks for: "Update", one character, the update folder. Nothing
// for any other command line ("update…", "", "Update" without a folder).
std::optional<Launch> ReadLaunch(const QString &programFolder, const QString &commandLine);

// English or German, as the run's language says.
QString Text(const Launch &launch, const QString &english, const QString &german);

// Runs the start for the program in programFolder with the whole command line. Returns the
// shown window that keeps the program running; null when the start ended the program after
// its message.
frmMain *Main(const QString &programFolder,
              const QString &commandLine,
              LauncherServices services = LauncherServices::System());

} // namespace qx::kickoff
