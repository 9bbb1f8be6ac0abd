/*
 * Numbers widgets on request and finds them again by number. The number is kept twice: as a
 * property on the widget, so that a second request gives the same one, and as a key in a shared
 * table, from which the widget's destroyed signal removes it.
 */
#include "WindowHandle.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace qx::platform {

namespace {
constexpr char HandleProperty[] = "qxWindowHandle";

struct HandleTable
{
    QHash<int, QPointer<QWidget>> widgets;
    int lastHandle = 0;
};

HandleTable &table()
{
    static HandleTable t;
    return t;
}
} // namespace

int WindowHandle(QWidget *widget)
{
    if (!widget)
        return 0;
    if (const QVariant known = widget->property(HandleProperty); known.isValid())
        return known.toInt();
    HandleTable &t = table();
    // Counting starts at 1, which leaves 0 free for no widget.
    const int hWnd = ++t.lastHandle;
    t.widgets.insert(hWnd, widget);
    widget->setProperty(HandleProperty, hWnd);
    QObject::connect(widget, &QObject::destroyed, [hWnd] { table().widgets.remove(hWnd); });
    return hWnd;
}

QWidget *WindowOf(int hWnd)
{
    const HandleTable &t = table();
    const auto it = t.widgets.constFind(hWnd);
    return it == t.widgets.cend() ? nullptr : it->data();
}

} // namespace qx::platform
