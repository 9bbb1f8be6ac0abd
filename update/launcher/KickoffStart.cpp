/*
 * Reads the launcher's command line into the values of one run and opens the window with them.
 * Main() asks ReadLaunch() first; without a usable command line it shows a message and returns
 * null. The language depends on a file in the program folder, which Main() looks up itself when
 * there is no Launch to ask.
 */
#include "KickoffStart.h"
#include "frmMain.h"

#include <core/FileHandling.h>
#include <core/GlobalMessages.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::kickoff {

std::optional<Launch> ReadLaunch(const QString &programFolder, const QString &commandLine)
{
    Launch launch;
    launch.LaunchCommand = commandLine.trimmed();
    launch.LaunchEnglish = FileHandling::FileExists(programFolder + u"/res/zupdOK"_s);
    // Case-sensitive: "update0…" is no start of this program's callers.
    if (!launch.LaunchCommand.startsWith(u"Update"_s) || launch.LaunchCommand.size() < 8)
        return std::nullopt;
    launch.ProgramFolder = programFolder;
    launch.InstallFolder = QString(programFolder).remove(u"/QXKickoff"_s) + u'/';
    const QChar digit = launch.LaunchCommand.at(6);
    // isDigit() also accepts the digits of other scripts; the bound keeps to 0 to 9.
    launch.SetupDigit = digit.isDigit() && digit.unicode() < 128 ? digit : u'0';
    launch.UpdateFolder = launch.LaunchCommand.mid(7);
    if (!launch.UpdateFolder.endsWith(u'/') && !launch.UpdateFolder.endsWith(u'\\'))
        launch.UpdateFolder += u'/';
    return launch;
}

QString Text(const Launch &launch, const QString &english, const QString &german)
{
    return launch.LaunchEnglish ? english : german;
}

frmMain *Main(const QString &programFolder, const QString &commandLine, LauncherServices services)
{
    const std::optional<Launch> launch = ReadLaunch(programFolder, commandLine);
    if (!launch) {
        const bool english = FileHandling::FileExists(programFolder + u"/res/zupdOK"_s);
        Global::ShowMsg(english ? u"This application is needed for the execution of Quillbox."_s
                                : u"Diese Anwendung wird zur Ausführung von Quillbox benötigt."_s,
                        /*vbInformation*/ 64,
                        english ? u"No process found."_s : u"Kein Prozess gefunden."_s);
        return nullptr;
    }
    auto *window = new frmMain(*launch, std::move(services));
    window->show();
    return window;
}

} // namespace qx::kickoff
