/*
 * Turns Qt's enter, leave and move events into callback reports about registered widgets and
 * rectangles. AddObject and AddRect install this object as event filter, and eventFilter sorts
 * what arrives: widgets are matched by their handle, rectangles by pointerMovedIn and pointerLeft.
 * Both ways end in report(), which keeps m_current, the item the pointer was last known to be
 * over. Until Prepare has set a callback, items are tracked but nobody is told.
 */
#include "MouseLeaveHook.h"

#include <platform/runtime/WindowHandle.h>

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace qx {

namespace {

// Rectangle ids lie far above the window handles, so that both can key one table.
constexpr int FirstRectId = 1 << 30;

} // namespace

MouseLeaveHook::MouseLeaveHook(QObject *parent)
    : QObject(parent)
    , m_lastRectId(FirstRectId)
{}

MouseLeaveHook::~MouseLeaveHook()
{
    UnHook();
}

void MouseLeaveHook::Prepare(Callback callback, int)
{
    m_callback = std::move(callback);
}

int MouseLeaveHook::AddObject(QWidget *window, QWidget *)
{
    if (!window)
        return 0;
    const int id = platform::WindowHandle(window);
    m_objects.insert(id, window);
    window->installEventFilter(this);
    return id;
}

int MouseLeaveHook::AddRect(QWidget *container, QWidget *, int left, int top, int width, int height)
{
    if (!container)
        return 0;
    // Counted up before use, so the first rectangle gets FirstRectId + 1, and the id of a removed
    // rectangle is not given out again.
    const int id = ++m_lastRectId;
    m_rects.insert(id, {container, QRect(left, top, width, height)});
    // Moves over the container reach it only while it tracks the mouse.
    container->setMouseTracking(true);
    container->installEventFilter(this);
    return id;
}

void MouseLeaveHook::RemoveObject(int id)
{
    // An unknown id yields a null pointer here, as does a widget that was destroyed meanwhile, and
    // the filter step is then skipped.
    const QPointer<QWidget> window = m_objects.take(id);
    if (window)
        window->removeEventFilter(this);
    if (m_current == id)
        m_current = 0;
}

void MouseLeaveHook::RemoveRect(int id)
{
    // The entry has to leave m_rects before releaseContainer looks through it, or the rectangle
    // would count as a remaining user of its own container.
    const WatchedRect watched = m_rects.take(id);
    if (m_current == id)
        m_current = 0;
    releaseContainer(watched.container);
}

void MouseLeaveHook::releaseContainer(QWidget *container)
{
    if (!container)
        return;
    // Rectangles of one container share a single filter, so it stays until the last of them is
    // gone.
    for (const WatchedRect &other : std::as_const(m_rects))
        if (other.container == container)
            return;
    container->removeEventFilter(this);
}

void MouseLeaveHook::FlashAll(bool on)
{
    m_on = on;
}

void MouseLeaveHook::UnHook()
{
    for (const QPointer<QWidget> &window : std::as_const(m_objects))
        if (window)
            window->removeEventFilter(this);
    for (const WatchedRect &watched : std::as_const(m_rects))
        if (watched.container)
            watched.container->removeEventFilter(this);
    m_objects.clear();
    m_rects.clear();
    m_callback = {};
    m_current = 0;
}

void MouseLeaveHook::report(int item)
{
    // Repeated moves inside the same item are dropped here: the items 5, 5, 0, 5 give the reports
    // 5, 0, 5.
    if (item != 0 && item == m_current)
        return;
    // Updated even while reports are off, so after switching on again an item the pointer is
    // already over is not announced until it has been left and entered anew.
    m_current = item;
    if (m_on && m_callback)
        m_callback(item, PointerOver);
}

bool MouseLeaveHook::eventFilter(QObject *watched, QEvent *event)
{
    // Guards the static_cast below, which is valid for widgets only.
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    const int handle = platform::WindowHandle(widget);
    const bool isObject = m_objects.contains(handle);
    switch (event->type()) {
    case QEvent::Enter:
        if (isObject)
            report(handle);
        break;
    case QEvent::Leave:
        // If another item has already taken over m_current, the late leave of this widget is not
        // reported.
        if (isObject && m_current == handle)
            report(0);
        pointerLeft(widget);
        break;
    case QEvent::MouseMove:
        pointerMovedIn(widget, static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    default:
        break;
    }
    // False passes the event on, so the watched widget still handles it as usual.
    return false;
}

void MouseLeaveHook::pointerMovedIn(QWidget *container, const QPoint &at)
{
    // 0 can stand for "no rectangle" because rectangle ids start above FirstRectId. Where
    // rectangles overlap, the first hit in the hash's unspecified order wins.
    int inside = 0;
    for (auto it = m_rects.cbegin(); it != m_rects.cend(); ++it)
        if (it->container == container && it->rect.contains(at)) {
            inside = it.key();
            break;
        }
    if (inside != 0)
        report(inside);
    else if (m_rects.contains(m_current) && m_rects.value(m_current).container == container)
        report(0);
}

void MouseLeaveHook::pointerLeft(QWidget *container)
{
    if (m_rects.contains(m_current) && m_rects.value(m_current).container == container)
        report(0);
}

} // namespace qx
