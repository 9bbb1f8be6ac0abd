/*
 * Saves a memo outside its own database by creating a new file in the first folder that accepts
 * one. Folders and FileName propose where and under which name, and Write does the plain file
 * work. WriteMemoDatabase reads the template, hands its bytes to Write and then opens the new copy
 * as a database to insert the memo. Expected failures travel as Result values; exceptions from the
 * database work are turned into one at the end.
 */
#include "MemoRecoveryFile.h"

#include "MemoCommands.h"
#include "MemoSession.h"

#include <core/Global.h>
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoRecoveryFile {

namespace {

// Long titles are cut so that the whole name stays well below the file systems' 255 bytes.
constexpr int MaxTitleLength = 60;

// Gives a folder one spelling so that Folders can compare entries: "C:/data/" becomes "C:/data". A
// lone "/" is kept, since without it the root would turn into an empty path.
QString withoutSeparator(const QString &folder)
{
    QString clean = QDir::fromNativeSeparators(folder);
    while (clean.size() > 1 && clean.endsWith(u'/'))
        clean.chop(1);
    return clean;
}

// The characters that file names cannot hold become "_"; a separator never makes a path out of
// a title, whatever the program's list holds.
QString cleanPart(const QString &text)
{
    QString clean = text.trimmed();
    for (QChar &c : clean) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control
            || Global::InvalidFileNameChars.contains(c))
            c = u'_';
    }
    // Trimmed a second time because the cut can leave a space at the end.
    return clean.left(MaxTitleLength).trimmed();
}

// A file name with " (n)" before its suffix.
QString numbered(const QString &fileName, int n)
{
    // The first attempt uses the name unchanged, so numbering starts at 2: "a.b.txt" becomes "a.b
    // (2).txt". A name without a dot, or with only a leading one, gets the number at its end.
    if (n < 2)
        return fileName;
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString suffix = dot > 0 ? fileName.mid(dot) : QString();
    return stem + u" ("_s + QString::number(n) + u')' + suffix;
}

// A new file in folder; the path, or the reason it could not be written.
Result<QString> writeNew(const QString &folder, const QString &fileName, const QByteArray &contents)
{
    constexpr int Attempts = 100;
    QString reason;
    for (int n = 1; n <= Attempts; ++n) {
        QFile file(folder + u'/' + numbered(fileName, n));
        // NewOnly: a name taken meanwhile by anyone is never written over.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            // An existing file means only that the name is taken, so the next number is tried.
            // Otherwise the folder itself cannot be used, and more names would not help.
            if (file.exists())
                continue;
            return Failure{folder, file.errorString()};
        }
        // A full disk may show only at the flush or the close, so the path is returned only after
        // the write, the flush and the close have all succeeded.
        if (file.write(contents) == contents.size() && file.flush()) {
            file.close();
            if (file.error() == QFileDevice::NoError)
                return file.fileName();
        }
        // The reason is read before close and remove, which can replace the stored error.
        reason = file.errorString();
        file.close();
        file.remove();
        return Failure{folder, reason};
    }
    return Failure{folder, u"Every file name is taken."_s};
}

// The template is the program's own small file; anything far larger is not it.
constexpr qint64 MaxTemplateBytes = 64 * 1024 * 1024;

void insertRow(platform::ado::Connection &db, const QString &sql, const QVariantList &values)
{
    platform::ado::ExecuteWith(db, sql, values);
}

// The memo's element row and its content rows in the new file at path. Raises on failure.
void fill(const QString &path, const RecoveredMemo &memo)
{
    platform::ado::Connection db;
    platform::ado::ConnectionOptions options;
    options.dataSource = path;
    db.Open(options);
    // A bare session carrying just the connection, table name and user, without a window. It
    // borrows db and is declared after it, so it is destroyed first, also when an exception leaves
    // the function.
    MemoSession session;
    session.DB = &db;
    session.MemoTable = MemoSchema::FamilyBaseName(0);
    session.UserID = memo.UserID;
    PrepareMemoCommands(session, {});

    const QString id = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    // Without a user id the author columns get NULL and no Benutzer row is made.
    const QVariant author = memo.UserID.isEmpty() ? QVariant() : QVariant(memo.UserID);
    db.BeginTrans();
    if (!memo.UserID.isEmpty())
        insertRow(db,
                  u"INSERT INTO Benutzer (ID, Fullname) VALUES (?, ?)"_s,
                  {memo.UserID, memo.UserName});
    insertRow(db,
              u"INSERT INTO %1 (ID, Parent, Pos, Typ, Titel, FirstUsr, LastUsr) "
              u"VALUES (?, ?, 1, ?, ?, ?, ?)"_s.arg(session.MemoTable),
              {id, MemoSchema::RootID, memo.Kind, memo.Title, author, author});
    // The element row is committed before the content is saved. If the save then fails,
    // WriteMemoDatabase removes the whole file, so no memo without content is left behind.
    db.CommitTrans();

    MemoStorage::SaveRequest request;
    request.ElementId = id;
    request.ParentId = MemoSchema::RootID;
    request.ErzwingeInsert = true; // the element row is new: no stamp to claim
    request.Now = QDateTime::currentDateTime();
    request.Rows = memo.Rows;
    // Set on the request's own copy of the rows; the caller's memo stays unchanged.
    request.Rows->IsNew = true;
    MemoStorage::Save(session, request);
    // The prepared commands are given up before the connection they were made on is closed.
    session.Commands.release();
    db.Close();
}

} // namespace

// The order is the order of preference, and a folder reached in two ways is listed once. Empty
// paths are skipped.
QStringList Folders(const MemoSession &s)
{
    QStringList folders;
    const auto add = [&](const QString &folder) {
        const QString clean = withoutSeparator(folder);
        if (!clean.isEmpty() && !folders.contains(clean))
            folders.append(clean);
    };
    if (!s.IsSQLDB && !s.DBPfad.isEmpty())
        add(QFileInfo(QDir::fromNativeSeparators(s.DBPfad)).absolutePath());
    add(Global::DBPath);
    add(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return folders;
}

// Database "Work" and title "a/b" give "Work - a_b (recovered ...)" plus a dot and the suffix,
// which is passed without its dot. An empty database name drops the prefix, and an empty title
// becomes "Memo". The time uses dots because Windows file names cannot hold colons.
QString FileName(const QString &databaseName,
                 const QString &memoTitle,
                 const QDateTime &when,
                 const QString &suffix)
{
    const QString database = cleanPart(databaseName);
    QString title = cleanPart(memoTitle);
    if (title.isEmpty())
        title = u"Memo"_s;
    const QString stamp = when.toString(u"yyyy-MM-dd HH.mm.ss"_s);
    return (database.isEmpty() ? QString() : database + u" - "_s) + title + u" (recovered "_s
           + stamp + u")."_s + suffix;
}

Result<QString> Write(const QStringList &folders, const QString &fileName, const QByteArray &contents)
{
    QStringList reasons;
    for (const QString &folder : folders) {
        const Result<QString> written = writeNew(folder, fileName, contents);
        if (written)
            return written;
        // Each folder's reason is kept, so the final failure explains every attempt.
        reasons.append(written.failure().title + u": "_s + written.failure().detail);
    }
    return Failure{fileName, reasons.join(u"\r"_s)};
}

Result<QString> WriteMemoDatabase(const QStringList &folders,
                                  const QString &fileName,
                                  const QString &templatePath,
                                  const RecoveredMemo &memo)
{
    QFile empty(templatePath);
    if (!empty.open(QIODevice::ReadOnly))
        return Failure{templatePath, empty.errorString()};
    // Checked before readAll, which would load the whole file into memory.
    if (empty.size() > MaxTemplateBytes)
        return Failure{templatePath, u"This is not the program's empty memo database."_s};
    const QByteArray bytes = empty.readAll();
    if (empty.error() != QFileDevice::NoError)
        return Failure{templatePath, empty.errorString()};
    // Writing the bytes through Write gives the copy the same protection against overwriting and
    // the same owner-only permissions as any other recovery file.
    const Result<QString> written = Write(folders, fileName, bytes);
    if (!written)
        return written;
    QString reason;
    try {
        fill(*written, memo);
        return written;
    } catch (const platform::ComError &e) {
        reason = e.Description;
    } catch (const std::exception &e) {
        reason = QString::fromLocal8Bit(e.what());
    }
    // A partly filled copy could be taken for a complete recovery, so it does not stay.
    QFile::remove(*written);
    return Failure{*written, reason};
}

} // namespace qx::MemoRecoveryFile
