#include "cDropDownToolWindow.h"
#include "TableGridPicture.h"

#include <core/MSubclass.h>
#include <platform/runtime/Screens.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>

#include <QGuiApplication>
#include <QScreen>

namespace qx {

namespace {

// SPI_GETWORKAREA: the work area of the primary monitor, or the whole screen without one.
QRect workArea()
{
    const QList<platform::ScreenArea> screens = platform::Screens();
    if (!screens.isEmpty() && screens.first().workArea.isValid())
        return screens.first().workArea;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return QRect(QPoint(0, 0), screen->size());
    return {};
}

} // namespace

cDropDownToolWindow::~cDropDownToolWindow()
{
    Destroy();
}

void cDropDownToolWindow::Create(TableGridPicture *picThis)
{
    if (m_surface)
        Destroy();
    m_surface = picThis;
    if (!m_surface || !m_surface->parentWidget()) {
        m_surface = nullptr;
        m_homeParent = nullptr;
        return;
    }
    m_homeParent = m_surface->parentWidget();
    m_surface->setVisible(false);
    // The surface hidden any other way (Escape, the application losing the focus) is hidden
    // for the class as well.
    QObject::connect(m_surface, &TableGridPicture::Hidden, m_surface, [this] {
        if (m_shown)
            Hide();
    });
}

void cDropDownToolWindow::Destroy()
{
    detachHook();
    if (TableGridPicture *surface = m_surface) {
        m_shown = false;
        QObject::disconnect(surface, &TableGridPicture::Hidden, surface, nullptr);
        if (m_homeParent) {
            surface->setParent(m_homeParent, Qt::Widget);
            surface->setVisible(false);
        }
    }
    m_surface = nullptr;
    m_homeParent = nullptr;
    m_shownWindow = 0;
}

void cDropDownToolWindow::Show(int X, int Y)
{
    TableGridPicture *surface = m_surface;
    if (!surface || !m_homeParent)
        return;
    QWidget *form = m_homeParent->window();
    // A frameless pop-up of its form: no task-bar entry, above the form, and every mouse event
    // of the program goes to it while it shows (the capture).
    const QPoint client(X / platform::TwipsPerPixel, Y / platform::TwipsPerPixel);
    const QPoint screen = form->mapToGlobal(client);
    surface->setParent(form, Qt::Popup | Qt::FramelessWindowHint);
    surface->move(screen);
    surface->show();
    surface->raise();
    surface->setFocus(Qt::PopupFocusReason);
    m_hookedWindow = platform::WindowHandle(form);
    m_shownWindow = platform::WindowHandle(surface);
    // Only now: taking the focus must not close it.
    MsgResponse = emrPostProcess;
    MSubclass::AttachMessage(this, m_hookedWindow, platform::WM_ACTIVATE);
    m_shown = true;
}

void cDropDownToolWindow::Hide()
{
    detachHook();
    const bool wasShown = m_shown;
    m_shown = false;
    m_shownWindow = 0;
    if (wasShown && m_surface)
        m_surface->setVisible(false);
}

bool cDropDownToolWindow::InRect(int X, int Y) const
{
    if (!m_shown || !m_surface)
        return false;
    // Left and top edges inside, right and bottom outside.
    return m_surface->rect().contains(X / platform::TwipsPerPixel, Y / platform::TwipsPerPixel);
}

void cDropDownToolWindow::Resize(int lNewWidth, int lNewHeight)
{
    TableGridPicture *surface = m_surface;
    if (!surface)
        return;
    const QPoint topLeft = surface->isWindow() ? surface->pos()
                                               : surface->mapToGlobal(QPoint(0, 0));
    const QRect area = workArea();
    const int right = area.x() + area.width();
    const int bottom = area.y() + area.height();
    const int width = topLeft.x() + lNewWidth > right ? right - topLeft.x() : lNewWidth;
    const int height = topLeft.y() + lNewHeight > bottom ? bottom - topLeft.y() : lNewHeight;
    surface->resize(width, height);
    surface->repaint();
}

int cDropDownToolWindow::WindowProc(int, int iMsg, int, int)
{
    // Any activation change of the form ends the choice.
    if (iMsg == platform::WM_ACTIVATE)
        Hide();
    return 0;
}

void cDropDownToolWindow::detachHook()
{
    if (m_hookedWindow == 0)
        return;
    const int hooked = m_hookedWindow;
    m_hookedWindow = 0;
    platform::IgnoreErrors([&] { MSubclass::DetachMessage(this, hooked, platform::WM_ACTIVATE); });
}

} // namespace qx
