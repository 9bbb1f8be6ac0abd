// The main window's closing: documents first, then the window's settings, then what the
// window and the start-up hold.
#include "frmMDI.h"

#include "ClipboardWatch.h"
#include "TrayIcon.h"

#include <editors/text/TableSizeChooser.h>

#include <core/Global.h>
#include <core/GlobalTempFolder.h>
#include <core/modMouseOut.h>
#include <database/ADOZeugs.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/runtime/Twips.h>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The document to ask next: the active one, or the first that may be asked at all.
QString nextDocumentToClose(const platform::DocumentHost &documents)
{
    const QString active = documents.activeKey();
    if (!active.isEmpty() && !documents.isCloseExempt(active))
        return active;
    for (const QString &key : documents.keys()) {
        if (!documents.isCloseExempt(key))
            return key;
    }
    return {};
}

} // namespace

void frmMDI::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void frmMDI::Form_QueryUnload(bool &Cancel)
{
    // A close request that arrives while the window is closing (a save question of a
    // document can start one) is refused instead of starting a second closing.
    if (m_closing) {
        Cancel = true;
        return;
    }
    m_closing = true;
    // No offer may come between the save questions; a cancelled closing leaves the watch off.
    ClipboardWatch::ForMainWindow(*this).Stop();
    Dock->setRedraw(false);

    // Exempt documents stay; the loop ends when only they are left.
    for (QString key = nextDocumentToClose(*Documents); !key.isEmpty();
         key = nextDocumentToClose(*Documents)) {
        if (!Documents->closeDocument(key)) {
            Cancel = true;
            m_closing = false;
            // The bars must not stay frozen in a window that stays open.
            Dock->setRedraw(true);
            return;
        }
        Dock->setRedraw(false);
    }

    hide();
    // The server memo windows only borrow the central connection: it goes with the last one.
    bool borrowed = false;
    for (IMemoWindow *window : m_memoWindows.loadedWindows())
        borrowed = borrowed || window->IsSQLDB();
    if (!borrowed)
        ADOZeugs::Connection.reset();

    if (platform::Pane *links = Panes->FindPane(1); links && links->widget() && !links->IsClosed()) {
        if (const QString placement = Panes->placement(*links); !placement.isEmpty())
            m_settings.write(u"QXLinkProps"_s, placement, /*isNumber*/ false);
    }

    releaseToolReferences();
    m_tableChooser.reset();
    if (m_mouseOut)
        m_mouseOut->UnhookMouseOut();

    const int state = WindowState();
    m_settings.write(u"WinState"_s, QString::number(state), /*isNumber*/ true);
    if (state == 0) {
        m_settings.write(u"StartT"_s,
                         QString::number(platform::pixelsToTwips(y())),
                         /*isNumber*/ true);
        m_settings.write(u"StartL"_s,
                         QString::number(platform::pixelsToTwips(x())),
                         /*isNumber*/ true);
        m_settings.write(u"StartW"_s,
                         QString::number(platform::pixelsToTwips(width())),
                         /*isNumber*/ true);
        m_settings.write(u"StartH"_s,
                         QString::number(platform::pixelsToTwips(height())),
                         /*isNumber*/ true);
    }

    Global::CurrentMemoWindow = nullptr;
    removeTemporaryFolder();
    m_tray->remove();
    m_closed = true;
}

void frmMDI::releaseToolReferences()
{
    cboSuche = nullptr;
    TextSucheNext = nullptr;
    TextSuchePrev = nullptr;
    Global::FormatPainterTool = nullptr;
    Global::RightsToolRead = nullptr;
    Global::RightsToolEdit = nullptr;
    Global::RightsToolDel = nullptr;
    Global::RightsToolExp = nullptr;
    Global::RightsToolChg = nullptr;
}

void frmMDI::removeTemporaryFolder()
{
    Global::CleanUpTempFolder();
}

} // namespace qx
