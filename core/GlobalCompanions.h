// What the program reaches outside itself: the companion programs in the notification area,
// the manual update check, and the one way to open a file, folder or address.
#pragma once

#include <QString>

#include <functional>

namespace qx::Global {

// Sends text to the companion whose tray window's caption begins with prefix (upper case),
// or starts the companion with the text as its argument. True when sent or started; a missing
// companion and a text too long for its buffer are said.
bool SendToCompanion(const QString &prefix, const QString &text, bool activate, bool startIfAbsent);
void SendToTapper(const QString &command, const QString &text, bool startIfAbsent);
bool SendToLedgerly(const QString &text);
// The companion's program file as its registry entries name it; "" when none does.
QString CompanionProgramFile(const QString &prefix);

// Saves or keeps unsaved memos, records the update folder for the update checker and starts it.
void StartUpdateCheck();

// Whether ShellOpen may start a program or script without asking: only for the program's own
// companions, never for files that come from memos, links or attachments.
enum class ProgramStart { AskFirst, Trusted };

// Opens file (a document, folder or address) or starts a program with parameters as its one
// argument. Returns the shell's code: above 32 on success, 0 when the call failed. failed
// is told the code, from the event loop, when the desktop's opener fails after the hand-over.
int ShellOpen(const QString &file,
              const QString &parameters,
              const QString &verb,
              ProgramStart programStart = ProgramStart::AskFirst,
              std::function<void(int result)> failed = {});

} // namespace qx::Global
