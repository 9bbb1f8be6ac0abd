// The memo window's edit lock: the Save command that takes and releases it, the locked notice
// while another user holds it, and the messages of a change made elsewhere since loading.
#include "frmMemo.h"

#include "MemoWindowHooks.h"
#include "frmMemoLocked.h"

#include <memosession/EditLockTimer.h>

#include <core/MainWindowHook.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/ModalWait.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx {

void frmMemo::createEditLock()
{
    const auto saveTool = [this] {
        return DockFormat->tool(u"Save"_s);
    };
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
            MyNodeClick(aktNode, true);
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
    tmrEdit = new EditLockTimer(*this, std::move(hooks), this);
}

frmMemoLocked *frmMemo::lockedNotice() const
{
    return m_lockedNotice;
}

void frmMemo::SaveButtonStatus(bool bEnabled)
{
    // A change of the version that is about to be replaced by the stored one.
    if (bEnabled && m_reopenPending)
        return;
    tmrEdit->SaveButtonStatus(bEnabled);
}

void frmMemo::showLockedNotice()
{
    // The bars show their state again while the notice waits in front of them.
    DockFormat->setRedraw(true);
    if (platform::CommandBars *main = MemoWindowHooks::mainCommandBars())
        main->setRedraw(true);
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

void frmMemo::showForeignChange(const ForeignChange &change)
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
        reopenTreeRoot();
        return;
    }
    QMessageBox box(QMessageBox::Information,
                    u"Meanwhile, the entry has been changed."_s,
                    u"In the meantime, the memo was revised by '"_s + change.changedBy
                            + u"'.\r\rClick 'OK' to refresh the view."_s,
                    QMessageBox::Ok,
                    Global::MainWindow());
    platform::ModalWait::Exec(box, u"msgbox"_s);
    MyNodeClick(aktNode, true);
}

} // namespace qx
