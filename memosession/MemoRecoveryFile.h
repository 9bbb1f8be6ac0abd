// Where a memo's unsaved changes go when the memo database cannot take them any more (the
// shutdown after an expired session): a new file beside the database, never over another one.
#pragma once

#include <core/Result.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qx {

struct MemoSession;

namespace MemoRecoveryFile {

// The folders to try, in order: the memo file's own folder (a server database has none), then
// the user's data folder and his documents folder.
QStringList Folders(const MemoSession &session);

// The file name: "<database> - <memo title> (recovered <yyyy-MM-dd HH.mm.ss>).<suffix>", with
// the characters that file names cannot hold left out.
QString FileName(const QString &databaseName,
                 const QString &memoTitle,
                 const QDateTime &when,
                 const QString &suffix);

// Writes contents into a new file of that name (" (2)", " (3)" ... added when the name is taken)
// in the first of folders that takes it, readable by the user only. The path written, or why
// no folder took it; a file that could not be written whole is removed again.
Result<QString> Write(const QStringList &folders, const QString &fileName, const QByteArray &contents);

} // namespace MemoRecoveryFile
} // namespace qx
