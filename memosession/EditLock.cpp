/*
 * Keeps one row per edited memo in BMPng and judges other holders by whether their ping moves.
 * Take leaves the memo id in the session's ping command, so Renew relies on a Take before it. For
 * waiting, StartWatching resets LockPing and LockKey, and Watch then keeps in them what it last
 * saw of the holder. The session's OwnLocks lists the memos whose rows were inserted here;
 * ReleaseOwn deletes by that list, and RemoveStaleOwnRows spares what is on it.
 */
#include "EditLock.h"

#include "MemoSession.h"
#include "MemoStorage.h"

#include <platform/ado/AdoError.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::ado::adGUID;
using platform::ado::adTinyInt;
using platform::ado::Command;
using platform::ado::DatabaseError;
using platform::ado::ErrorKind;
using platform::ado::Recordset;

namespace {
// Lies outside the pings 1 to 9 that Renew writes and the 0 of a new row, so a first look finds a
// difference.
constexpr quint8 NoPingSeen = 255;
}

EditLock::EditLock(MemoSession &session)
    : m_session(session)
{}

EditLock::TakeResult EditLock::Take(const QString &memoId)
{
    LockKey = memoId;
    LockRows = 0;
    Command &insert = *m_session.Commands.cmdLockInsert;
    insert.Parameters(0).Value = memoId;
    try {
        insert.Execute(&LockRows);
    } catch (const DatabaseError &e) {
        // A duplicate key is the expected sign of an existing row and becomes HeldByOther; other
        // database errors go on to the caller.
        if (e.Kind != ErrorKind::DuplicateKey)
            throw;
        LockRows = 0;
    }
    if (LockRows != 1)
        return TakeResult::HeldByOther;
    // A lost row is claimed again through this method with its id already listed, so the test
    // keeps the id from being entered twice.
    if (!m_session.OwnLocks.contains(memoId, Qt::CaseInsensitive))
        m_session.OwnLocks.append(memoId);
    // Stays set in the shared command; Renew fills in only the ping.
    m_session.Commands.cmdLockPing->Parameters(1).Value = memoId;
    return TakeResult::Taken;
}

bool EditLock::Renew()
{
    // Runs 1 to 9 and then back to 1, and never writes the 0 of a new row again. The 255 left by
    // StartWatching also leads to 1. Watchers need only a value that differs from the one before.
    LockPing = LockPing < 9 ? LockPing + 1 : 1;
    Command &ping = *m_session.Commands.cmdLockPing;
    ping.Parameters(0).Value = int(LockPing);
    int rows = 0;
    ping.Execute(&rows);
    return rows == 1;
}

void EditLock::StartWatching(const QString &memoId)
{
    LockKey = memoId;
    LockPing = NoPingSeen;
}

EditLock::LookResult EditLock::Watch(const QString &memoId)
{
    Command &read = *m_session.Commands.cmdLockRead;
    read.Parameters(0).Value = memoId;
    const Recordset rs = read.Execute();
    if (rs.IsEOF())
        return LookResult::Released;
    const int png = rs.Fields(0).Value.toInt();
    const QString holder = rs.Fields(1).Text();
    // Any change of ping or holder counts as life. After StartWatching, a row with ping 4 differs
    // from 255, so 4 and the holder's id are stored. If the next look finds 4 and the same holder
    // again, control goes on to the delete.
    if (png != LockPing || holder.compare(LockKey, Qt::CaseInsensitive) != 0) {
        LockPing = quint8(png);
        LockKey = holder;
        return LookResult::HolderAlive;
    }
    // Only the row seen twice goes: a holder that renewed or a new holder in between keeps it.
    Command stale(*m_session.DB, u"DELETE FROM BMPng WHERE MemoID=? AND UsrID=? AND Png=?"_s);
    stale.Parameters(stale.Append(adGUID)).Value = memoId;
    stale.Parameters(stale.Append(adGUID)).Value = holder;
    stale.Parameters(stale.Append(adTinyInt)).Value = png;
    int rows = 0;
    stale.Execute(&rows);
    // When no row was deleted, it changed or went between the read and the delete. The next look
    // settles which.
    return rows == 1 ? LookResult::StaleRemoved : LookResult::HolderAlive;
}

void EditLock::ReleaseOwn()
{
    if (m_session.OwnLocks.isEmpty() || !m_session.DB)
        return;
    Command release(*m_session.DB, u"DELETE FROM BMPng WHERE UsrID=? AND MemoID=?"_s);
    release.Parameters(release.Append(adGUID)).Value = m_session.UserID;
    const int memo = release.Append(adGUID);
    for (const QString &memoId : std::as_const(m_session.OwnLocks)) {
        release.Parameters(memo).Value = memoId;
        release.Execute();
    }
    // An exception in the loop skips this, so the list stays whole and a later call goes through
    // every id again.
    m_session.OwnLocks.clear();
}

QList<EditLock::SeenRow> EditLock::LookAtOwnRows()
{
    // With IsSQLDB set, the table is narrowed to the current database as well, so this user's rows
    // for other databases are not looked at.
    Command look(*m_session.DB,
                 m_session.IsSQLDB ? u"SELECT MemoID, Png FROM BMPng WHERE UsrID=? AND DBListID=?"_s
                                   : u"SELECT MemoID, Png FROM BMPng WHERE UsrID=?"_s);
    look.Parameters(look.Append(adGUID)).Value = m_session.UserID;
    if (m_session.IsSQLDB)
        look.Parameters(look.Append(platform::ado::adInteger)).Value = m_session.aktDBID.toInt();
    QList<SeenRow> rows;
    for (Recordset rs = look.Execute(); !rs.IsEOF(); rs.MoveNext())
        rows.append({rs.Fields(0).Text(), rs.Fields(1).Value.toInt()});
    return rows;
}

int EditLock::RemoveStaleOwnRows(const QList<SeenRow> &seen)
{
    Command stale(*m_session.DB, u"DELETE FROM BMPng WHERE MemoID=? AND UsrID=? AND Png=?"_s);
    const int memo = stale.Append(adGUID);
    stale.Parameters(stale.Append(adGUID)).Value = m_session.UserID;
    const int png = stale.Append(adTinyInt);
    int removed = 0;
    for (const SeenRow &row : seen) {
        // Taken by this window since the first look: a row of a live holder whatever its ping.
        if (m_session.OwnLocks.contains(row.MemoID, Qt::CaseInsensitive))
            continue;
        // The ping of the first look is part of the condition: a row seen with 3 and since renewed
        // to 4 matches nothing and stays.
        stale.Parameters(memo).Value = row.MemoID;
        stale.Parameters(png).Value = row.Png;
        int rows = 0;
        stale.Execute(&rows);
        removed += rows;
    }
    return removed;
}

ForeignChange EditLock::CheckForeignChange(const QString &memoId)
{
    Command &check = *m_session.Commands.cmdStampCheck;
    check.Parameters(0).Value = MemoStorage::LoadedLastEditValue(m_session);
    check.Parameters(1).Value = MemoStorage::LoadedLastUsrValue(m_session);
    check.Parameters(2).Value = memoId;
    // The row count is the answer: one row means that the stamp loaded with the memo still stands.
    // Otherwise the query below tells a deleted memo, which has no row, from a changed one.
    int rows = 0;
    check.Execute(&rows);
    if (rows == 1)
        return {};

    Command last(*m_session.DB, u"SELECT LastUsr FROM %1 WHERE ID=?"_s.arg(m_session.MemoTable));
    last.Parameters(last.Append(adGUID)).Value = memoId;
    const Recordset rs = last.Execute();
    if (rs.IsEOF())
        return {ForeignChange::Deleted, {}};
    return {ForeignChange::Changed, FullName(rs.Fields(0).Text())};
}

QString EditLock::FullName(const QString &userId)
{
    Command name(*m_session.DB, u"SELECT Fullname FROM Benutzer WHERE ID=?"_s);
    name.Parameters(name.Append(adGUID)).Value = userId;
    const Recordset rs = name.Execute();
    return rs.IsEOF() ? QString() : rs.Fields(0).Text();
}

} // namespace qx
