// The memo window's edit lock: the heartbeat (tmrEdit) that the Save command drives, the locked
// notice while another user holds the lock, and the messages of a change made elsewhere since
// the memo was loaded.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace qx::platform {
class CommandTool;
} // namespace qx::platform

namespace qx {

class EditLockTimer;
class frmMemoLocked;
struct ForeignChange;
struct MemoSession;

class MemoEditLock final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(MemoEditLock)

public:
    // What the lock needs of its window.
    struct Hooks
    {
        // The window's Save tool; null while there is none.
        std::function<platform::CommandTool *()> saveTool;
        // The command bars show their state again (the notice waits in front of them).
        std::function<void()> redrawBars;
        // Opens the current element again.
        std::function<void()> reopenMemo;
        // The element vanished: the root opens and the tree below it is read again.
        std::function<void()> reopenTreeRoot;
    };

    MemoEditLock(MemoSession &session, Hooks hooks, QObject *parent);

    EditLockTimer *timer() const { return tmrEdit; }
    // The locked notice while it is shown.
    frmMemoLocked *lockedNotice() const;
    // The Save command for the current node (EditLockTimer::SaveButtonStatus), except for a
    // change of the version that is about to be replaced by the stored one.
    void SaveButtonStatus(bool bEnabled);

private:
    void showLockedNotice();
    void showForeignChange(const ForeignChange &change);

    Hooks m_hooks;
    EditLockTimer *tmrEdit = nullptr;
    QPointer<frmMemoLocked> m_lockedNotice;
    bool m_reopenPending = false; // the lock's release loads the memo again from the event loop
    QString m_pendingNoticeUser;  // the holder's caption, set before the notice shows
};

} // namespace qx
