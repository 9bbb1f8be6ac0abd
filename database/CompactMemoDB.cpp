/*
 * Shrinks a memo file by letting SQLite write a fresh copy beside it and then swapping the two by
 * renames. CompactMemoDB deals with the user and the main window's hooks, while CompactFile does
 * the file work. A failing file step travels as an exception up to the trap in CompactMemoDB,
 * whereas a file in use is an ordinary false result. The helpers close their connections by
 * leaving scope, so none of them is open when the renames begin.
 */
#include "CompactMemoDB.h"

#include "DatabaseMessages.h"
#include "MemoFilePages.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <platform/ado/AdoTypes.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace qx::ADOZeugs {

namespace ado = platform::ado;
using namespace DatabaseMessages;

namespace {

const QString AbortTitle = u"Critical abortion."_s;
constexpr int ErrPathFileAccess = 75;

struct CompactionFiles
{
    QString database, work, target, backup;   // N.E, N_.Bak, N.tmp, N.Bak

    // The extra names share the database's folder, so the renames stay within one directory. For
    // Notes.db the names listed above result only if the extension is counted with its dot:
    // chopping 3 characters leaves Notes, hence Notes_.Bak, Notes.tmp and Notes.Bak.
    explicit CompactionFiles(const QString &path)
    {
        const QString folder = FileHandling::PathFromPathAndFileName(path);
        QString name = FileHandling::FilenameFromPath(path);
        name.chop(FileHandling::FileExtensionFromPath(path).size());
        database = path;
        work = folder + name + u"_.Bak"_s;
        target = folder + name + u".tmp"_s;
        backup = folder + name + u".Bak"_s;
    }
};

std::unique_ptr<ado::Connection> openFile(const QString &path, int busyTimeoutMs)
{
    auto conn = std::make_unique<ado::Connection>();
    ado::ConnectionOptions options;
    options.provider = ado::Provider::SQLite;
    options.dataSource = path;
    options.busyTimeoutMs = busyTimeoutMs;
    conn->Open(options);
    return conn;
}

// Another connection reading or writing the file holds a lock that an exclusive transaction
// cannot get past without waiting.
bool inUseByAnotherConnection(const QString &path)
{
    try {
        // With a timeout of 0 a held lock is reported at once as Busy instead of being waited for.
        auto conn = openFile(path, /*busyTimeoutMs*/ 0);
        conn->Execute(u"BEGIN EXCLUSIVE"_s);
        conn->Execute(u"ROLLBACK"_s);
        return false;
    } catch (const ado::DatabaseError &e) {
        if (e.Kind == ado::ErrorKind::Busy)
            return true;
        throw;
    }
}

// QFile::rename does not overwrite, so an existing destination raises here too.
void rename(const QString &from, const QString &to)
{
    if (!QFile::rename(from, to))
        throw platform::ComError(ErrPathFileAccess, u"Path/File access error: '%1' -> '%2'"_s.arg(from, to),
                                 u"CompactMemoDB"_s);
}

void copyCompacted(const QString &source, const QString &target)
{
    {
        auto conn = openFile(source, 5000);
        // The copy is written page by page anyway: the moment to move a grown file to large pages.
        conn->Execute(u"PRAGMA page_size=%1"_s.arg(MemoFilePages::CompactedPageSize(*conn)));
        // VACUUM INTO leaves the source unchanged and refuses a target that already has content,
        // which is why CompactFile removes a leftover N.tmp first.
        ado::Command vacuum(*conn, u"VACUUM INTO ?"_s);
        vacuum.Append(ado::adVarWChar, 4096);
        vacuum.Parameters(0).Value = target;
        vacuum.Execute();
    }
    auto check = openFile(target, 5000);
    const QString verdict = check->Execute(u"PRAGMA integrity_check"_s).Fields(0).Value.toString();
    if (verdict != u"ok"_s)
        throw platform::ComError(ado::DB_E_INTEGRITYVIOLATION,
                                 u"The compacted copy failed its integrity check: "_s + verdict, u"CompactMemoDB"_s);
}

void compactInto(const QString &source, const QString &target)
{
    try {
        copyCompacted(source, target);
    } catch (...) {
        QFile::remove(target);   // a half-written copy is no backup
        throw;
    }
}

} // namespace

bool CompactFile(const QString &path)
{
    const CompactionFiles f(path);
    QFile::remove(f.work);
    QFile::remove(f.target);
    if (inUseByAnotherConnection(f.database))
        return false;
    compactInto(f.database, f.target);
    // The old backup goes only once the new file is in place, so that every failure leaves a
    // complete database under a known name.
    rename(f.database, f.work);
    // If the new file cannot move in, the original gets its name back. The second attempt then
    // fails because that name is taken, and so throws.
    if (!QFile::rename(f.target, f.database)) {
        QFile::rename(f.work, f.database);
        rename(f.target, f.database);   // raises with the reason
    }
    // The name must be free for the last rename. If the removal fails, the compacted file is
    // already in place and the earlier state remains as N_.Bak.
    if (QFile::exists(f.backup) && !QFile::remove(f.backup))
        throw platform::ComError(ErrPathFileAccess, u"Path/File access error: '%1'"_s.arg(f.backup),
                                 u"CompactMemoDB"_s);
    rename(f.work, f.backup);
    return true;
}

CompactResult CompactMemoDB(const QString &path, bool /*encrypt*/)
{
    if (!FileHandling::FileExists(path, false)) {
        Show(u"Memo Database does not exist."_s, vbCritical, AbortTitle);
        return CompactResult::Missing;
    }
    // An unset hook counts as consent. The window goes first because its own connection could make
    // the lock test fail.
    if (CompactHost.closeActiveMemoWindow && !CompactHost.closeActiveMemoWindow())
        return CompactResult::Cancelled;
    if (CompactHost.setBusy)
        CompactHost.setBusy(true);
    // Stays Failed when CompactFile throws, since the assignment is then not reached.
    CompactResult result = CompactResult::Failed;
    Global::Trap(u"Error during compression."_s, [&] {
        result = CompactFile(path) ? CompactResult::Compacted : CompactResult::InUse;
    });
    if (CompactHost.setBusy)
        CompactHost.setBusy(false);
    if (result == CompactResult::InUse)
        Show(u"This can only be compressed if not opened by any other user."_s, vbCritical, AbortTitle);
    if (result == CompactResult::Compacted
        && Show(u"The Memo Database will re-open by clicking <OK>."_s, vbOKCancel | vbInformation,
                u"The Memo Database has been compressed successfully"_s)
                   == vbOK
        && CompactHost.reopen) {
        CompactHost.reopen(path);
    }
    return result;
}

} // namespace qx::ADOZeugs
