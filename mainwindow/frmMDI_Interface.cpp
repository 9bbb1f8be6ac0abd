// The main window as the application core sees it: the one message box control, the task
// dialog and the 32-pixel pictures of the messages.
#include "frmMDI.h"

#include <core/GlobalMessages.h>

#include <controls/msg.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/icons/Icons.h>
#include <platform/taskdialog/TaskDialog.h>

#include <QMenuBar>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace qx {

void frmMDI::showDock()
{
    if (m_menuBar)
        m_menuBar->show();
    for (QToolBar *bar : {m_tbStandard, m_tbTree})
        if (bar)
            bar->show();
}

QPixmap frmMDI::img32x32(const QString &key)
{
    return platform::Icons::picture(key).pixmap(32, 32);
}

qx::msg &frmMDI::msg()
{
    if (!m_msg) {
        m_msg = new qx::msg(this);
        m_msg->setObjectName(u"msg"_s);
        m_msg->hide();
        // The control's design values: an error report goes by e-mail to the maker.
        m_msg->setSendMethode(qx::msg::exSendAuto);
        m_msg->setStrMailSubject(u"Quillbox Report"_s);
        m_msg->setStrMailAdress(m_settings.supportMailAddress());
    }
    return *m_msg;
}

void frmMDI::setMessageTexts()
{
    Global::SetMessageTexts(msg());
    Global::SetMessagePictures(msg());
}

platform::TaskDialog &frmMDI::tskDlg()
{
    if (!m_taskDialog) {
        m_taskDialog = new platform::TaskDialog(this);
        m_taskDialog->setObjectName(u"tskDlg"_s);
    }
    return *m_taskDialog;
}

} // namespace qx
