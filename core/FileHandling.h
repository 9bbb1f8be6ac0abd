// The module FileHandling: text operations on paths and the small file-system operations.
#pragma once

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qx::FileHandling {

// --- paths as texts --------------------------------------------------------------------------
// Paths on disk use "/"; stored texts may use "\" (made on another system), so the splitting
// helpers accept both.

// The folder part including its last separator; "" when the path has none.
QString PathFromPathAndFileName(const QString &path);
// The text after the last separator (the whole text when there is none).
QString FilenameFromPath(const QString &path);
// The extension of the file-name part with its dot ("x.tar.gz" gives ".gz"); "" without one.
QString FileExtensionFromPath(const QString &path);
// The path ending in a separator: its own kind when it has one, "/" otherwise.
QString AddPathSeparator(const QString &path);
// The text without the characters that file names (strict: Global::InvalidFileNameChars) or
// the program's list texts (lenient) cannot hold, trimmed.
QString CleanFileName(const QString &text, bool strict);
// The long form of a path with "~". This system has no short names: the path is returned as is.
QString GetLongPath(const QString &path);

// The path relative to baseFolder ("" for the current memo database's folder), with ".."
// parts where it lies outside; a path on another drive or server, or one that is relative
// already, comes back unchanged. Raises error 91 when the default base is needed and there is
// no memo window.
QString MakeRelativePath(const QString &path,
                         const QString &baseFolder = {},
                         const QString &separator = QStringLiteral("/"));
// The absolute form of a relative path against baseFolder ("" as above); "" when its ".."
// parts climb past the root; absolute paths come back unchanged.
QString MakeAbsolutePath(const QString &path,
                         const QString &baseFolder = {},
                         const QString &separator = QStringLiteral("/"));

// --- files and folders -----------------------------------------------------------------------

// True for an existing file (not a folder). With tryOpen, only when it can be opened for
// reading and writing and no other process holds a lock on it.
bool FileExists(const QString &path, bool tryOpen = false);
// True for an existing folder.
bool FolderExists(const QString &path);
// Text files past this are no text the program wrote: they read as "".
inline constexpr qint64 MaxTextFileBytes = qint64(16) * 1024 * 1024;
// The whole file as text (UTF-8, else Windows-1252); "" when it cannot be read, is no regular file or is past
// MaxTextFileBytes, or with checkExists when it is not there.
QString ReadTextFile(const QString &path, bool checkExists = false);
// The file's lines as ReadTextFile reads it (ended by CR LF or LF; the end of the last line
// makes no empty one); null when it cannot be read.
std::optional<QStringList> ReadTextLines(const QString &path);
// Replaces the file with text followed by CR LF; false (and the old file kept) on any failure.
bool WriteTextFile(const QString &path, const QString &text);
// Length in bytes; -1 for a missing file or one that cannot be read.
qint64 GetFileSize(const QString &path);
// Last-write time in local time, to the second; a null date when there is no such file.
QDateTime WDate(const QString &fileName);
// Creates every missing folder of the path; returns the number of folder levels it went
// through ("/a/b" gives 2, whether or not they existed).
int CreateFolderChain(const QString &path);
// Returns text up to and including the first separator and removes that part from text;
// "" (text unchanged) when there is no separator.
QString SplitOffFirst(QString &text, const QString &separator);
// Deletes a folder with everything in it, read-only entries included. Symbolic links are
// removed, never followed. A missing folder is left alone; failures raise error 75.
void DeleteFolderTree(const QString &path);
// Copies source over destination; the old destination stays when copying fails.
bool CopyFileTo(const QString &source, const QString &destination);
// Moves or renames; fails when destination exists.
bool MoveFileTo(const QString &source, const QString &destination);
// Deletes exactly the one file or folder path names (no wildcards), or moves it to the trash.
// False when it does not exist or could not be deleted. Callers ask the user first.
bool ShellDelete(const QString &path, bool toRecycleBin);
// Renames source to destination, or to "name (2).ext" and so on when destination exists.
// Returns the path it got, "" on failure.
QString ShellRename(const QString &source, const QString &destination);
// The type name of an existing file ("PDF document"); "" for a blank path or a missing file.
QString GetFileTypeName(const QString &path);
// Adds the file's icon to icons under the next id (the list's count) and returns that id;
// 0 when there is no icon.
int AddShellIcon(const QString &path, QList<QIcon> &icons);

} // namespace qx::FileHandling
