#include "Pane.h"

#include "PaneHost.h"

#include <QCloseEvent>

namespace qx::platform {

Pane::Pane(int id, PaneHost &host, QWidget *parent)
    : QDockWidget(parent)
    , m_id(id)
    , m_host(host)
{
    setObjectName(QStringLiteral("Pane%1").arg(id));
}

void Pane::attach(QWidget *form)
{
    if (QWidget *old = widget(); old && old != form)
        old->deleteLater();
    setWidget(form);
}

void Pane::Select()
{
    m_closed = false;
    show();
    raise();
    if (QWidget *form = widget())
        form->setFocus(Qt::OtherFocusReason);
}

void Pane::Close()
{
    // The program's own close asks nobody; only the user's close raises the action event.
    m_closed = true;
    hide();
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
