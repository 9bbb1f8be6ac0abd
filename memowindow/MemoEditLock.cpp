// The memo window's edit lock: the Save command that takes and releases it, the locked notice
// while another user holds it, and the messages of a change made elsewhere since loading.
#include "MemoEditLock.h"

#include "frmMemoLocked.h"

#include <core/MainWindowHook.h>
#include <memosession/EditLockTimer.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/ModalWait.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace qx {

MemoEditLock::MemoEditLock(MemoSession &session, Hooks windowHooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(windowHooks))
{
    const auto saveTool = m_hooks.saveTool;
    EditLockHooks hooks;
    hooks.isSaveEnabled = [saveTool] {
        const platform::CommandTool *save = saveTool();
        return save && save->Enabled();
    };
    hooks.setSaveEnabled = [saveTool](bool enabled) {
        if (platform::CommandTool *save = saveTool())
            save->setEnabled(enabled);
    };
    hooks.showNotice = [this] {
        showLockedNotice();
    };
    hooks.setNoticeUser = [this](const QString &caption) {
        if (m_lockedNotice)
            m_lockedNotice->setUser(caption);
        m_pendingNoticeUser = caption;
    };
    hooks.closeNotice = [this] {
        if (m_lockedNotice)
            m_lockedNotice->accept();
    };
    hooks.foreignChange = [this](const ForeignChange &change) {
        showForeignChange(change);
    };
    hooks.reopenMemo = [this] {
        // The notice may close inside the editor's keystroke, its document in the middle of the
        // insertion: the memo is loaded again once that is over, and the rest of the keystroke
        // takes no second lock.
        if (m_reopenPending)
            return;
        m_reopenPending = true;
        QTimer::singleShot(0, this, [this] {
            m_reopenPending = false;
            m_hooks.reopenMemo();
        });
    };
    hooks.reportError = [](const QString &description) {
        QMessageBox box(QMessageBox::Warning,
                        u"Edit Lock"_s,
                        description,
                        QMessageBox::Ok,
                        Global::MainWindow());
        platform::ModalWait::Exec(box, u"msgbox"_s);
    };
    tmrEdit = new EditLockTimer(session, std::move(hooks), this);
}

frmMemoLocked *MemoEditLock::lockedNotice() const
{
    return m_lockedNotice;
}

void MemoEditLock::SaveButtonStatus(bool bEnabled)
{
    // A change of the version that is about to be replaced by the stored one.
    if (bEnabled && m_reopenPending)
        return;
    tmrEdit->SaveButtonStatus(bEnabled);
}

void MemoEditLock::showLockedNotice()
{
    m_hooks.redrawBars();
    frmMemoLocked notice(Global::MainWindow());
    if (!m_pendingNoticeUser.isEmpty())
        notice.setUser(m_pendingNoticeUser);
    m_lockedNotice = &notice;
    const int result = platform::ModalWait::Exec(notice, u"frmMemoLocked"_s);
    m_lockedNotice = nullptr;
    m_pendingNoticeUser.clear();
    // Cancel stops waiting; a release by the heartbeat has reopened the memo already; the close
    // box only took the notice away, and the heartbeat goes on watching.
    if (result == frmMemoLocked::CancelledResult)
        tmrEdit->CancelWaiting();
}

void MemoEditLock::showForeignChange(const ForeignChange &change)
{
    QApplication::beep();
    if (change.kind == ForeignChange::Deleted) {
        QMessageBox box(QMessageBox::Warning,
                        u"The Memo Element was not found."_s,
                        u"Meanwhile, the entry has been deleted or has been moved.\r\rYour tree is "
                        "being updated now."_s,
                        QMessageBox::Ok,
                        Global::MainWindow());
        platform::ModalWait::Exec(box, u"msgbox"_s);
        m_hooks.reopenTreeRoot();
        return;
    }
    QMessageBox box(QMessageBox::Information,
                    u"Meanwhile, the entry has been changed."_s,
                    u"In the meantime, the memo was revised by '"_s + change.changedBy
                            + u"'.\r\rClick 'OK' to refresh the view."_s,
                    QMessageBox::Ok,
                    Global::MainWindow());
    platform::ModalWait::Exec(box, u"msgbox"_s);
    m_hooks.reopenMemo();
}

} // namespace qx
