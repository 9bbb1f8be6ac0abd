// The heartbeat of the edit lock (the memo window's timer tmrEdit): it takes the lock at the
// first change of a memo, renews it while the memo has unsaved changes, and watches another
// holder's lock while the locked notice is shown. The window supplies the Save tool, the notice,
// the messages and the reopening through hooks.
#pragma once

#include "EditLock.h"

#include <QObject>

#include <functional>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

namespace qx {

struct MemoSession;

struct EditLockHooks
{
    std::function<bool()> isSaveEnabled;
    std::function<void(bool)> setSaveEnabled;
    // The locked notice: shown modally (returns when it closes), its user caption, closing it.
    std::function<void()> showNotice;
    std::function<void(const QString &caption)> setNoticeUser;
    std::function<void()> closeNotice;
    // The memo was changed or deleted since it was loaded: tell the user and reload or refresh.
    std::function<void(const ForeignChange &change)> foreignChange;
    // Opens the current memo again (now showing the other user's version).
    std::function<void()> reopenMemo;
    // A failure the user must hear of (the lock could not be written at all).
    std::function<void(const QString &description)> reportError;
};

class EditLockTimer final : public QObject
{
    Q_OBJECT

public:
    static constexpr int HoldInterval = 10000;
    static constexpr int WatchInterval = 15000;

    EditLockTimer(MemoSession &session, EditLockHooks hooks, QObject *parent = nullptr);

    // The Save command's state for the current node; a memo (picture above 2) takes the lock
    // on the first change and releases it when its changes are gone.
    void SaveButtonStatus(bool bEnabled);
    // The timer's tick: take, renew or watch, by the timer's interval and state.
    void Timer();
    // The window closes: the heartbeat stops and the rows this window took go.
    void ReleaseOwnLocks();
    // Cancel on the locked notice: stop waiting and open the memo again.
    void CancelWaiting();
    // The window opened its database: this user's lock rows there are looked at now and once
    // more a watch interval later, and only those whose holder stopped renewing go. Another
    // program of the same login keeps the lock of the memo it is editing.
    void RemoveStaleOwnRowsLater();

    enum class State { Free, Holding, Waiting };
    State state() const;
    // The two intervals (tests shorten them); they must differ.
    void setIntervals(int holdMs, int watchMs);
    QTimer *tmrEdit() const { return m_timer; }
    EditLock &lock() { return m_lock; }

private:
    void take();
    void renew();
    void watch();
    void release();
    template<typename Step>
    bool attempt(Step step);

    MemoSession &m_session;
    EditLockHooks m_hooks;
    EditLock m_lock;
    QTimer *m_timer = nullptr;
    int m_holdInterval = HoldInterval;
    int m_watchInterval = WatchInterval;
    QString m_noticeUser; // lblUser.Tag: the holder the notice shows
};

} // namespace qx
