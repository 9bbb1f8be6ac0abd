// The pointer watch behind the mouse-leave notices: widgets and rectangles of containers are
// registered, and every time the pointer enters one of them, or leaves the one it was last
// over, the callback hears about it. Built on enter, leave and move events, no system hook.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class MouseLeaveHook final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(MouseLeaveHook)

public:
    // The code of a report: the pointer is over the item. A report with item 0 says that the
    // pointer left the item reported before.
    static constexpr int PointerOver = -1;

    using Callback = std::function<int(int item, int code)>;

    explicit MouseLeaveHook(QObject *parent = nullptr);
    ~MouseLeaveHook() override;

    // Sets the callback; the second argument is kept for the callers' sake and means nothing.
    void Prepare(Callback callback, int mode);
    // Watches a widget; its item is its window handle, which is returned.
    int AddObject(QWidget *window, QWidget *formWindow);
    // Watches a rectangle (pixels) of a container; returns the rectangle's id.
    int AddRect(QWidget *container, QWidget *formWindow, int left, int top, int width, int height);
    void RemoveObject(int id);
    void RemoveRect(int id);
    // Off: the registrations stay, but no reports are made.
    void FlashAll(bool on);
    // Ends all watching and forgets the callback.
    void UnHook();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct WatchedRect
    {
        QPointer<QWidget> container;
        QRect rect;
    };

    void report(int item);
    void pointerMovedIn(QWidget *container, const QPoint &at);
    void pointerLeft(QWidget *container);
    void releaseContainer(QWidget *container);

    Callback m_callback;
    QHash<int, QPointer<QWidget>> m_objects;
    QHash<int, WatchedRect> m_rects;
    int m_lastRectId = 0;
    // The item of the last report that was not a leave, 0 when none.
    int m_current = 0;
    bool m_on = true;
};

} // namespace qx
