// The edit lock of a memo window: its row in BMPng for the current memo while that memo has
// unsaved changes, renewed by a heartbeat, and the test that nobody changed or deleted the memo
// since it was loaded. Plain SQL on the session's connection; the timer and the notices are the
// window's (EditLockTimer).
#pragma once

#include <QList>
#include <QString>

namespace qx {

struct MemoSession;

// What CheckForeignChange found.
struct ForeignChange
{
    enum Kind { Unchanged, Changed, Deleted };
    Kind kind = Unchanged;
    QString changedBy; // Changed: the full name of the last editor ("" when unknown)
};

class EditLock
{
public:
    explicit EditLock(MemoSession &session);

    enum class TakeResult { Taken, HeldByOther };
    // Inserts this user's row for the memo with ping 0. Only an existing row for the memo
    // means another holder; any other failure raises.
    TakeResult Take(const QString &memoId);
    // The next ping (1..9 in a cycle) on the held row. False when the row is no longer this
    // user's (removed as stale by a watcher); the next take claims it again.
    bool Renew();

    enum class LookResult { HolderAlive, Released, StaleRemoved };
    // One look at another holder's row. Two looks with the same ping and holder make it stale:
    // it is deleted, but only while it is still that very row.
    LookResult Watch(const QString &memoId);
    // Starts watching after a failed take: the first look always counts the holder as alive.
    void StartWatching(const QString &memoId);

    // Deletes the rows this window inserted, and no other.
    void ReleaseOwn();

    // A lock row of this user (in this database) as one look saw it.
    struct SeenRow
    {
        QString MemoID;
        int Png = 0;
    };
    // The first look at this user's rows when a window opens the database: an earlier run that
    // ended without releasing left them, or another program of the same login holds them.
    QList<SeenRow> LookAtOwnRows();
    // The second look, a watch interval after the first, by the lock's own rule: a row whose
    // ping did not move has no live holder and goes (only while it is still that very row);
    // the rows of a holder that renewed and those this window took stay. The rows deleted.
    int RemoveStaleOwnRows(const QList<SeenRow> &seen);

    // True (Unchanged) when the memo still carries the stamp it was loaded with.
    ForeignChange CheckForeignChange(const QString &memoId);

    // The full name of a user, "" when there is none.
    QString FullName(const QString &userId);

    // The lock record: the ping written or seen last (255 none yet), the element id while
    // taking or holding, the holder's user id while watching; rows of the last insert.
    quint8 LockPing = 0;
    QString LockKey;
    int LockRows = 0;

private:
    MemoSession &m_session;
};

} // namespace qx
