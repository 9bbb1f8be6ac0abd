// The file and folder dialogs of the module FileHandling with the folders they remember until
// the program ends, desktop shortcuts to the program, and opening files for the user.
#pragma once

#include <QString>
#include <QStringList>

namespace qx::FileHandling {

// initialFolder is a folder or a key in angle brackets ("<LastExpPfad>", "<LastImpPfad>",
// "<LastCheckInPfad>") whose folder is remembered from the last accepted dialog. filter pairs
// description and patterns, separated by "|" or NUL. The chosen path; with multiSelect every
// chosen path followed by "|"; "" when cancelled.
QString ShowFileDialog(bool isOpen,
                       const QString &initialFolder,
                       const QString &defaultName,
                       const QString &title,
                       const QString &filter,
                       quint8 filterIndex,
                       bool multiSelect);

// The open dialog with a choice of several files: the chosen paths, none when cancelled. A
// file name may hold "|", which the joined text of ShowFileDialog cannot keep apart.
QStringList ShowOpenFilesDialog(const QString &initialFolder,
                                const QString &title,
                                const QString &filter,
                                quint8 filterIndex);

// The chosen folder ending in a separator; initialFolder unchanged when cancelled. option
// lets the user make new folders.
QString ChooseFolder(const QString &title, const QString &initialFolder, bool option);

// A desktop entry that starts the program with arguments, saved where the user chooses.
// hotKey is not kept: desktop entries have none. True when the file was written.
bool CreateShortcut(const QString &defaultName,
                    const QString &arguments,
                    const QString &description,
                    const QString &workingDirectory,
                    const QString &hotKey);

// Opens the file (or address) for the user; a program or script only after the user agreed.
// A failure the user can act on, also one the desktop's opener reports later, is shown with
// the path.
void ShellRunFile(const QString &path);
// A file of the temporary folder opened the same way, and removed once the desktop has it; a
// desktop that cannot open it is said with the file's type, the file being gone.
void ShellRunTemporaryFile(const QString &path);

// The file-error message of a shell result code, naming what could not be opened; nothing for
// a code without a message (success, a declined program).
void ReportOpenFailure(const QString &what, int result);

// The shell's code of opening the folder (above 32 on success).
int OpenFolder(const QString &path);

// Forgets the remembered folders, as a new run does.
void ForgetDialogFolders();

} // namespace qx::FileHandling
