/*
 * Opens, closes and fills a docking pane according to whether it is docked or auto-hidden. A
 * docked pane holds and shows its form itself; an auto-hidden one hands the work to its PaneHost,
 * whose slide-out frame has the form. Both classes write m_closed, so a change to it on either
 * side affects the other.
 */
#include "Pane.h"

#include "PaneHost.h"

#include <QCloseEvent>
#include <QHBoxLayout>

namespace qx::platform {

Pane::Pane(int id, PaneHost &host, QWidget *parent)
    : QDockWidget(parent)
    , m_id(id)
    , m_host(host)
{
    setObjectName(QStringLiteral("Pane%1").arg(id));
}

void Pane::removeTitleBar(QDockWidget &dock)
{
    QWidget *old = dock.titleBarWidget();
    // An empty layout of no margins gives the stand-in no height at all.
    auto *empty = new QWidget(&dock);
    auto *layout = new QHBoxLayout(empty);
    layout->setContentsMargins(0, 0, 0, 0);
    dock.setTitleBarWidget(empty);
    // Qt does not delete a title bar that is replaced. On the first call there is none, and
    // deleting null does nothing.
    delete old;
}

void Pane::setCaptionVisible(bool visible)
{
    if (visible) {
        QWidget *old = titleBarWidget();
        setTitleBarWidget(nullptr);
        delete old;
    } else {
        removeTitleBar(*this);
    }
}

void Pane::attach(QWidget *form)
{
    // Attaching the same form again must not delete it.
    if (m_form && m_form != form)
        m_form->deleteLater();
    m_form = form;
    // While auto-hidden the form shows in the pane's slide-out frame.
    if (m_autoHidden)
        m_host.setSlideOutForm(*this, form);
    else
        setWidget(form);
}

bool Pane::IsSlidOut() const
{
    return m_host.isSlidOut(*this);
}

void Pane::Select()
{
    if (m_autoHidden) {
        m_host.openAutoHidden(*this);
        return;
    }
    Open();
    if (QWidget *form = widget())
        form->setFocus(Qt::OtherFocusReason);
}

void Pane::Open()
{
    m_closed = false;
    if (m_autoHidden) {
        // Opening only brings the pane's name back to its strip; sliding out is left to Select.
        m_host.updateStrips();
        return;
    }
    show();
    raise();
}

void Pane::Close()
{
    // The program's own close asks nobody; only the user's close raises the action event.
    if (m_autoHidden) {
        m_host.closeAutoHidden(*this);
        return;
    }
    // A hidden dock may also be an auto-hidden one, so closing needs its own flag; setAutoHide
    // reads it before showing the pane again.
    m_closed = true;
    hide();
}

void Pane::Hide()
{
    if (!m_autoHidden) {
        m_host.setAutoHide(*this, true);
        return;
    }
    m_host.slide(*this, /*out*/ false);
}

void Pane::closeEvent(QCloseEvent *event)
{
    if (!m_host.askAction(PaneAction::Closing,
                          *this,
                          isFloating() ? PaneContainer::Floating : PaneContainer::Side)) {
        event->ignore();
        return;
    }
    m_closed = true;
    QDockWidget::closeEvent(event);
}

} // namespace qx::platform
