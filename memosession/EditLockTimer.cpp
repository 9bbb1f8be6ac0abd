/*
 * Runs the edit lock as a state machine held in one QTimer: stopped is free, running at the hold
 * interval is holding, and running at the watch interval is waiting. The first change reaches take
 * through SaveButtonStatus and Timer; later ticks renew the lock or watch its holder. Waiting ends
 * in release, which closes the notice and reopens the memo. The two Save hooks are called without
 * a test and must be supplied, while the others may be empty.
 */
#include "EditLockTimer.h"

#include "MemoSession.h"

#include <platform/runtime/ComError.h>

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {
constexpr int FolderPicture = 2;
}

EditLockTimer::EditLockTimer(MemoSession &session, EditLockHooks hooks, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_hooks(std::move(hooks))
    , m_lock(session)
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(u"tmrEdit"_s);
    m_timer->setInterval(m_holdInterval);
    connect(m_timer, &QTimer::timeout, this, &EditLockTimer::Timer);
}

void EditLockTimer::setIntervals(int holdMs, int watchMs)
{
    // The interval itself tells holding from waiting, so equal values would make the two states
    // one.
    Q_ASSERT(holdMs != watchMs);
    // Must be read before the members change, as it compares the timer with the old watch
    // interval.
    const bool watching = m_timer->interval() == m_watchInterval;
    m_holdInterval = holdMs;
    m_watchInterval = watchMs;
    m_timer->setInterval(watching ? watchMs : holdMs);
}

EditLockTimer::State EditLockTimer::state() const
{
    if (!m_timer->isActive())
        return State::Free;
    return m_timer->interval() == m_holdInterval ? State::Holding : State::Waiting;
}

// Each step stands alone: a failing one is skipped, as a lost heartbeat is no error the user
// can act on; the optimistic save still guards the memo.
template<typename Step>
bool EditLockTimer::attempt(Step step)
{
    try {
        step();
        return true;
    } catch (const platform::ComError &) {
        return false;
    }
}

void EditLockTimer::RemoveStaleOwnRowsLater()
{
    if (!m_session.DB || m_session.isReadOnly())
        return;
    QList<EditLock::SeenRow> seen;
    if (!attempt([&] { seen = m_lock.LookAtOwnRows(); }) || seen.isEmpty())
        return;
    // With this as context, the call is dropped if the object is destroyed first. The database is
    // tested again because the session may have lost it during the wait.
    QTimer::singleShot(m_watchInterval, this, [this, seen] {
        if (m_session.DB)
            attempt([&] { m_lock.RemoveStaleOwnRows(seen); });
    });
}

void EditLockTimer::SaveButtonStatus(bool bEnabled)
{
    if (m_session.aktNode.Picture <= FolderPicture) {
        m_hooks.setSaveEnabled(bEnabled);
        return;
    }
    if (bEnabled) {
        // An enabled Save tool means that the first change has been dealt with, so further changes
        // take no second lock.
        if (m_hooks.isSaveEnabled())
            return;
        // Stopped at the hold interval is what Timer reads as "take". An earlier wait leaves the
        // watch interval behind, and Timer would then call watch instead.
        m_timer->setInterval(m_holdInterval);
        m_timer->stop();
        Timer();
        // The first look inside take may already have found the row gone and released, in which
        // case no notice is due.
        if (state() == State::Waiting && m_hooks.showNotice)
            m_hooks.showNotice();
        return;
    }
    m_hooks.setSaveEnabled(false);
    // After a failed take Save is enabled but the timer is stopped, so there is no lock to give
    // back.
    if (m_timer->isActive()) {
        m_timer->stop();
        attempt([&] { m_lock.ReleaseOwn(); });
    }
}

void EditLockTimer::Timer()
{
    if (m_timer->interval() == m_holdInterval && !m_timer->isActive())
        take();
    else if (m_timer->interval() == m_holdInterval)
        renew();
    else
        watch();
}

void EditLockTimer::take()
{
    const QString memoId = m_session.aktNode.Key;
    ForeignChange change;
    try {
        change = m_lock.CheckForeignChange(memoId);
    } catch (const platform::ComError &e) {
        // The look failed, not the user's edit: it stays a change that the save, which checks
        // the stamp again, may store.
        if (m_hooks.reportError)
            m_hooks.reportError(e.Description);
        m_hooks.setSaveEnabled(true);
        return;
    }
    if (change.kind != ForeignChange::Unchanged) {
        if (m_hooks.foreignChange)
            m_hooks.foreignChange(change);
        // Returns without a lock and without enabling Save, since the loaded memo no longer
        // matches the database.
        return;
    }
    EditLock::TakeResult result = EditLock::TakeResult::HeldByOther;
    try {
        result = m_lock.Take(memoId);
    } catch (const platform::ComError &e) {
        // Not another holder: the lock table cannot be written. Editing goes on unlocked.
        if (m_hooks.reportError)
            m_hooks.reportError(e.Description);
        m_hooks.setSaveEnabled(true);
        return;
    }
    if (result == EditLock::TakeResult::Taken) {
        m_timer->start(m_holdInterval);
        m_hooks.setSaveEnabled(true);
        return;
    }
    m_timer->start(m_watchInterval);
    // Must come before the first watch: it clears what was seen before, so that look can only find
    // the holder alive or the row gone. Watching at once also supplies the holder's name before
    // SaveButtonStatus shows the notice.
    m_lock.StartWatching(memoId);
    m_noticeUser.clear();
    watch();
}

void EditLockTimer::renew()
{
    // Starts as true so that a ping that failed with an error is not taken for a lost row. Only a
    // ping that ran and met no row leads to a new claim.
    bool ours = true;
    attempt([&] { ours = m_lock.Renew(); });
    if (!ours) {
        // A watcher removed the row as stale: claim it again while nobody else has.
        attempt([&] { m_lock.Take(m_session.aktNode.Key); });
    }
}

void EditLockTimer::watch()
{
    EditLock::LookResult look = EditLock::LookResult::HolderAlive;
    // A failed look decides nothing; the timer keeps running and the next tick looks again.
    if (!attempt([&] { look = m_lock.Watch(m_session.aktNode.Key); }))
        return;
    if (look != EditLock::LookResult::HolderAlive) {
        release();
        return;
    }
    // Watch has put the holder's user id into LockKey. The name is read only when that id changes,
    // for instance when the lock passes to another user during the wait.
    if (m_noticeUser.compare(m_lock.LockKey, Qt::CaseInsensitive) != 0) {
        m_noticeUser = m_lock.LockKey;
        QString name;
        attempt([&] { name = m_lock.FullName(m_lock.LockKey); });
        if (m_hooks.setNoticeUser)
            m_hooks.setNoticeUser(u"'"_s + name + u"'"_s);
    }
}

void EditLockTimer::release()
{
    // Stopped before the hooks run, so that state() is already Free while the memo is reopened.
    m_timer->stop();
    m_noticeUser.clear();
    if (m_hooks.closeNotice)
        m_hooks.closeNotice();
    if (m_hooks.reopenMemo)
        m_hooks.reopenMemo();
}

void EditLockTimer::ReleaseOwnLocks()
{
    m_timer->stop();
    // Not wrapped in attempt, so a database error here reaches the caller.
    m_lock.ReleaseOwn();
}

void EditLockTimer::CancelWaiting()
{
    // Without this test a late cancel would stop the heartbeat of a lock that is being held.
    if (state() != State::Waiting)
        return;
    release();
}

} // namespace qx
