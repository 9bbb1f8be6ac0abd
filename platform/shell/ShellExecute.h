// Opening files, folders and addresses with the desktop, with the shell's result codes. A
// document goes to the program its type is associated with; a program or script runs only
// when the caller trusts it or the confirmation says yes.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace qx::platform::shell {

// The shell's result codes: above 32 is success.
enum ShellResult : int {
    SeFailed = 0,
    SeFileNotFound = 2,
    SePathNotFound = 3,
    SeAccessDenied = 5,
    SeNoAssociation = 31,
    SeCancelled = 1223, // the user declined to run a program
    SeOk = 42,
};

// Called when the desktop could not open a handed-over file, with a shell result code.
using HandOverFailed = std::function<void(int result)>;

// Whether a program or script may run: asked with its path, true to run it.
using RunConfirmation = std::function<bool(const QString &path)>;

struct ShellRequest
{
    QString verb;       // "Open", "Edit"; others act as "Open"
    QString file;       // a path, or an http, https or mailto address
    QString parameters; // passed to a program as one argument; "" for none
    QString workingFolder;
    // Trusted callers (the program's own companions) start programs without asking.
    bool trustedProgram = false;
    RunConfirmation confirmRun; // asked for an untrusted program; none: it is refused
    // Told, from the event loop, when the desktop's opener failed after the call had handed
    // the document or address over (its exit code comes later); none: only a failed start is
    // seen.
    HandOverFailed failed;
};

int ShellExecute(const ShellRequest &request);

// Programs and scripts: executable files, and files that the desktop would run (scripts,
// desktop entries, AppImages, Windows programs and batch files) whatever their mode.
bool IsProgramOrScript(const QString &path);

// Hands a file of the program's own temporary folder to the desktop, which opens it with its
// program, and removes the file once the desktop has it. A document opener set for tests has
// the file when it returns, so the file goes at once. The desktop's opener (xdg-open, given
// the path as its one argument) has handed the file to a program when it ends well, or when it
// still runs after a while (it runs that program itself); the file goes once that program has
// had time to read it. An opener that fails or cannot start removes the file at once and calls
// failed, from the event loop.
void HandOverTemporaryFile(const QString &path, HandOverFailed failed);

// Test seam: receives each document, folder or address instead of the desktop and gives the
// result of handing it over. Empty: the desktop again.
using DocumentOpener = std::function<bool(const QUrl &url)>;
void SetDocumentOpener(DocumentOpener opener);

} // namespace qx::platform::shell
