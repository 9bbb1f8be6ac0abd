// Where a memo's unsaved changes go when the memo database cannot take them any more (the
// shutdown after an expired session): a new file beside the database, never over another one.
#pragma once

#include "MemoStorage.h"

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

// What a memo database of its own keeps of a memo: its kind and title, and the rows a save
// writes for it (everything the editor shows when the memo is opened again).
struct RecoveredMemo
{
    QString Title;
    int Kind = 0; // the memo's type code (MemoContent::TextMemo, CalcMemo, CodeMemo)
    MemoStorage::ContentRows Rows;
    QString UserID; // the author; a row with UserName is made for him
    QString UserName;
};

// Writes contents into a new file of that name (" (2)", " (3)" ... added when the name is taken)
// in the first of folders that takes it, readable by the user only. The path written, or why
// no folder took it; a file that could not be written whole is removed again.
Result<QString> Write(const QStringList &folders, const QString &fileName, const QByteArray &contents);

// A memo database that holds nothing but memo, at its root: a copy of templatePath (the
// program's empty memo database, as a new database is made) written as Write writes, then filled
// by the memo storage. The path, or why none was made; a file that could not be filled whole is
// removed again.
Result<QString> WriteMemoDatabase(const QStringList &folders,
                                  const QString &fileName,
                                  const QString &templatePath,
                                  const RecoveredMemo &memo);

} // namespace MemoRecoveryFile
} // namespace qx
