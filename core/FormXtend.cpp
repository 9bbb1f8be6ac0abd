/*
 * Watches the application's events through a filter and turns what happens to one window into
 * signals. FormExtender_Start registers the object with ModSubClass, passes it the window and
 * installs the filter; eventFilter then calls the Raise methods, which emit. Registration and
 * window are held in ModSubClass and shared by all instances, so a filter acts only while its own
 * object is the registered one.
 */
#include "FormXtend.h"
#include "ModSubClass.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace qx {

FormXtend::FormXtend(QObject *parent)
    : QObject(parent)
{}

FormXtend::~FormXtend()
{
    FormExtender_Stop();
}

void FormXtend::FormExtender_Start(QWidget *YourFormsHwnd)
{
    if (!ModSubClass::RegisteredExtender())
        ModSubClass::SetRegisteredExtender(this);
    ModSubClass::StartSubclass(YourFormsHwnd);
    if (!m_filtering && qApp) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
}

void FormXtend::FormExtender_Stop()
{
    ModSubClass::StopSubclass();
    // The registered extender may be another object than this one. Its filter has to come off
    // before the registration is cleared, because afterwards nothing here leads to it.
    if (FormXtend *registered = ModSubClass::RegisteredExtender()) {
        if (registered->m_filtering && qApp)
            qApp->removeEventFilter(registered);
        registered->m_filtering = false;
    }
    ModSubClass::SetRegisteredExtender(nullptr);
    if (m_filtering && qApp)
        qApp->removeEventFilter(this);
    m_filtering = false;
}

void FormXtend::RaiseSysCommand(int code)
{
    if (code >= 1 && code <= 12)
        Q_EMIT SysCommand(code);
}

void FormXtend::RaiseFormFocus(bool active)
{
    Q_EMIT FormFocus(active);
}

void FormXtend::RaiseGlobalMouseMove(QWidget *&hwndUnder)
{
    const QPoint position = QCursor::pos();
    hwndUnder = QApplication::widgetAt(position);
    // Without a widget of this application under the mouse, hwndUnder is null and the caption
    // empty. The caption ends at its first NUL character.
    const QString caption = hwndUnder ? hwndUnder->window()->windowTitle().left(200) : QString();
    Q_EMIT GlobalMouseMove(hwndUnder, caption.section(QChar(0), 0, 0), position.x(), position.y());
}

// Passes every event on: the extender never swallows one.
bool FormXtend::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *window = ModSubClass::ExtendedWindow();
    if (!window || ModSubClass::RegisteredExtender() != this)
        return false;
    if (watched == window) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            // Only an activation by a click counts, as with the system's activation reasons.
            if (QApplication::mouseButtons() != Qt::NoButton)
                RaiseFormFocus(true);
            break;
        case QEvent::WindowDeactivate:
            RaiseFormFocus(false);
            break;
        case QEvent::WindowStateChange: {
            const auto *change = static_cast<QWindowStateChangeEvent *>(event);
            // Minimized is tested first, as a minimized window can still carry the maximized flag.
            // Restore needs an old state that was one of the two, so leaving plain full screen
            // emits nothing.
            const Qt::WindowStates now = window->windowState();
            if (now & Qt::WindowMinimized)
                RaiseSysCommand(ScMinimize);
            else if (now & Qt::WindowMaximized)
                RaiseSysCommand(ScMaximize);
            else if (change->oldState() & (Qt::WindowMinimized | Qt::WindowMaximized))
                RaiseSysCommand(ScRestore);
            break;
        }
        case QEvent::Close:
            RaiseSysCommand(ScClose);
            break;
        default:
            break;
        }
    }
    // Moves are delivered to the child widget under the mouse, so the test compares its window,
    // not the widget itself.
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == window) {
        QWidget *under = nullptr;
        RaiseGlobalMouseMove(under);
    }
    return false;
}

} // namespace qx
