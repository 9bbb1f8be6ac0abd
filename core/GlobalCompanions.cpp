/*
 * Finds the companion programs through the registry, hands them command texts, launches the update
 * checker and opens files through the platform's shell. SendToCompanion does the work for both
 * short senders: it looks up the program file, converts and measures the text, tries a companion
 * that is already running and only then starts one. That start and the update checker's go through
 * ShellOpen as Trusted, while a caller that names no ProgramStart gets AskFirst. Refusals the user
 * should know of are shown with ShowMsg before the function returns.
 */
#include "GlobalCompanions.h"
#include "FileHandling.h"
#include "Global.h"
#include "GlobalMessages.h"
#include "GlobalSettings.h"
#include "MainWindowServices.h"
#include "ProgramFolder.h"

#include <platform/ipc/CopyDataSender.h>
#include <platform/runtime/Win1252.h>
#include <platform/shell/ShellExecute.h>

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

const QString MakerAddress = u"https://www.tarnwell.example"_s;
constexpr int CompanionAnswerWaitMs = 120000;
// The companions hold a text with its terminating zero in a 255-byte buffer.
constexpr int CompanionBufferBytes = 255;

// Only the first eight characters count and case matters, so "QXTAPPER_TRAY" matches. Both callers
// treat every other prefix as the second companion.
bool isTapper(const QString &prefix)
{
    return prefix.left(8) == u"QXTAPPER"_s;
}

void showCompanionMissing(const QString &prefix)
{
    const QString text
            = isTapper(prefix)
                      ? u"Für diese Funktion benötigen Sie das kostenlose 'Quillbox-Tapper'.\r"
                        "Quillbox-Tapper ist auf diesem PC jedoch nicht installiert.\r\r"
                        "Weitere Informationen zu Quillbox-Tapper: "_s
                      : u"For this feature you need Ledgerly.\rLedgerly is not installed on this "
                        u"PC.\r\r"
                        "Learn more about Ledgerly: "_s;
    ShowMsg(text + MakerAddress, /*vbInformation*/ 64, u"Action not executable."_s);
}

// ShellOpen puts this function into its request as the question to ask. The style adds up to 308
// and makes No the default button, so a hasty Enter does not run the program. Whatever is not Yes
// counts as a refusal, including the 0 that ShowMsg returns when it could show nothing.
bool confirmRun(const QString &path)
{
    const int answer = ShowMsg(u"'%1' is a program or a script. Opening it may run it, and "
                               "with it whatever it contains.\r\rDo you want to open it?"_s.arg(
                                       path),
                               /*vbYesNo + vbExclamation + vbDefaultButton2*/ 4 + 48 + 256,
                               u"Open a program?"_s);
    return answer == /*vbYes*/ 6;
}

} // namespace

QString CompanionProgramFile(const QString &prefix)
{
    if (isTapper(prefix)) {
        const QString dir = ReadRegValue(HKEY_LOCAL_MACHINE,
                                         u"SOFTWARE\\Tarnwell\\QXTapper"_s,
                                         u"AppDir"_s,
                                         QString())
                                    .toString();
        return dir + u"QXTapper.exe"_s;
    }
    // The highest version wins: with 12 and 10 both registered, 12 is used and 10 is not read. The
    // file name is appended directly, so the stored folder has to end with its separator.
    for (const int version : {12, 11, 10}) {
        const QString dir = ReadRegValue(HKEY_LOCAL_MACHINE,
                                         u"SOFTWARE\\Tarnwell\\Ledgerly"_s
                                                 + QString::number(version),
                                         u"AppDir"_s,
                                         QString())
                                    .toString();
        if (!dir.isEmpty())
            return dir + u"LedgerlyTray.exe"_s;
    }
    return {};
}

bool SendToCompanion(const QString &prefix, const QString &text, bool activate, bool startIfAbsent)
{
    const QString program = CompanionProgramFile(prefix);
    // The file is checked before a message is sent, so a companion whose program file is not found
    // gets no text even if it is running.
    if (!FileHandling::FileExists(program)) {
        showCompanionMissing(prefix);
        return false;
    }
    // The companions read a code-page text with its terminating zero in a 255-byte buffer; a
    // longer text is not cut into another command.
    const QByteArray bytes = platform::ToWin1252(text);
    // The size leaves out the terminating zero, hence the >=: 254 bytes plus the zero fill the
    // buffer exactly, 255 are refused. Windows-1252 uses one byte per character, so the byte count
    // can be shown to the user as characters.
    if (bytes.size() >= CompanionBufferBytes) {
        ShowMsg(u"The text is too long to be handed to the program: it takes %1 characters, "
                "at most %2 fit."_s.arg(bytes.size())
                        .arg(CompanionBufferBytes - 1),
                /*vbExclamation*/ 48,
                u"Action not executable."_s);
        return false;
    }
    // The companions answer once they have acted on the text; they are given the time they
    // always had, so that a slow one is not started a second time.
    if (platform::ipc::SendCopyData(prefix, {3, bytes, activate}, CompanionAnswerWaitMs))
        return true;
    // Without permission to start the companion, an undelivered text ends here without a message;
    // only the return value tells the caller.
    if (!startIfAbsent)
        return false;
    ShellOpen(program, text, u"Open"_s, ProgramStart::Trusted);
    return true;
}

void SendToTapper(const QString &command, const QString &text, bool startIfAbsent)
{
    // A command "X" with the text "5" is sent as "TP:X|5". The result is dropped, so callers
    // cannot tell whether the text arrived.
    SendToCompanion(u"QXTAPPER_TRAY"_s, u"TP:"_s + command + u'|' + text, false, startIfAbsent);
}

bool SendToLedgerly(const QString &text)
{
    return SendToCompanion(u"LEDGERLY_TRAY"_s, u"LD:-1"_s + text, false, true);
}

void StartUpdateCheck()
{
    if (IsNetworkClient) {
        ShowMsg(u"The update check in the Zelcrest-Edition is \ronly possible through the "
                "administration.\r\rPlease contact your system administrator."_s,
                /*vbExclamation*/ 48,
                u"Checking for updates is not possible."_s);
        return;
    }
    const QString checker = ProgramFolder() + u"/lookout"_s;
    // Without the update checker beside the program the check would end without a word.
    if (!QFileInfo(checker).isExecutable()) {
        ShowMsg(u"The update checker \"lookout\" is missing in the program folder.\r\r"
                "Please install Quillbox again."_s,
                /*vbExclamation*/ 48,
                u"Checking for updates is not possible."_s);
        return;
    }
    // The memos are settled before anything is recorded or started, so a user who cancels leaves
    // both the setting and the checker untouched.
    if (!AskToSaveChangedMemos(/*activateEach*/ true))
        return;
    // The folder is stored before the checker starts, and only when it differs, so an unchanged
    // folder causes no write.
    if (ReadSetting(u"AktUpdDir"_s, QString()).toString() != UpdateFolder)
        WriteSetting(u"AktUpdDir"_s, UpdateFolder);
    ShellOpen(checker, u"UpdStd"_s, u"Open"_s, ProgramStart::Trusted);
}

int ShellOpen(const QString &file,
              const QString &parameters,
              const QString &verb,
              ProgramStart programStart,
              std::function<void(int result)> failed)
{
    platform::shell::ShellRequest request;
    request.verb = verb;
    request.file = file;
    request.parameters = parameters;
    // The program or document starts in its own folder, not in the current folder of this process.
    request.workingFolder = FileHandling::PathFromPathAndFileName(file);
    request.trustedProgram = programStart == ProgramStart::Trusted;
    request.confirmRun = confirmRun;
    request.failed = std::move(failed);
    return platform::shell::ShellExecute(request);
}

} // namespace qx::Global
