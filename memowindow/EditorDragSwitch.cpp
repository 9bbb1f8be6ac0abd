#include "EditorDragSwitch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace qx {

EditorDragSwitch::EditorDragSwitch(QWidget &editor, QObject *parent)
    : QObject(parent)
    , m_editor(&editor)
{
    // A drag from another program does not move the focus between our windows; a dialog, a
    // capture or the window itself that takes it means the drag is over.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
        if (window)
            switchOn();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            switchOn();
    });
}

void EditorDragSwitch::watchDrags(QWidget &area)
{
    area.installEventFilter(this);
}

void EditorDragSwitch::switchOff()
{
    if (!m_editor || !m_editor->isEnabled())
        return;
    // Switched off, the editor passes its focus on to the next control (the search box), which
    // would take the keys typed after the drag.
    QWidget *focus = m_editor->window()->focusWidget();
    m_focusBefore = focus && (focus == m_editor || m_editor->isAncestorOf(focus)) ? focus : nullptr;
    m_editor->setEnabled(false);
    m_off = true;
}

void EditorDragSwitch::switchOn()
{
    if (!m_off)
        return;
    m_off = false;
    if (m_editor)
        m_editor->setEnabled(true);
    if (QWidget *focus = m_focusBefore.data(); focus && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
    m_focusBefore = nullptr;
}

bool EditorDragSwitch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        m_dragOver = true;
        break;
    case QEvent::DragLeave:
    case QEvent::Drop:
        m_dragOver = false;
        switchOn();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qx
