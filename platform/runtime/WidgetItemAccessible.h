// The base of the accessible interfaces for the parts of a widget that have no object of their
// own (a tab, a link, a menu bar's entry, a view's cell): they live in the widget's window, under
// its interface, have no children by default and take no text from a client.
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>

namespace qx::platform {

template<typename Widget>
class WidgetItemAccessible : public QAccessibleInterface
{
public:
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_widget ? m_widget->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_widget ? QAccessible::queryAccessibleInterface(m_widget) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    explicit WidgetItemAccessible(Widget *widget)
        : m_widget(widget)
    {}

    // An area of the widget in screen coordinates.
    QRect onScreen(const QRect &area) const
    {
        return QRect(m_widget->mapToGlobal(area.topLeft()), area.size());
    }
    // What an item reports once its widget or its place on it is gone.
    static QAccessible::State invalidState()
    {
        QAccessible::State s;
        s.invalid = true;
        return s;
    }

    QPointer<Widget> m_widget;
};

// An item that a client can press; it has no key bindings of its own.
template<typename Widget>
class WidgetActionItemAccessible
    : public WidgetItemAccessible<Widget>
    , public QAccessibleActionInterface
{
public:
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                       ? static_cast<QAccessibleActionInterface *>(this)
                       : nullptr;
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

protected:
    using WidgetItemAccessible<Widget>::WidgetItemAccessible;
};

} // namespace qx::platform
