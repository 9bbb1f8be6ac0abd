/*
 * Describes a menu bar to assistive tools as one list of children: its actions in order, then its
 * corner widgets. A factory makes the bar's interface, but only for class names registered through
 * UseMenuBarAccessible(). The bar makes an item for an action when first asked and registers it
 * with Qt, which hands the same item back later. Items keep no copy of the state: they read the
 * action and the bar on each call, and act by opening the menu or triggering the action.
 */
#include "MenuBarAccessible.h"

#include <platform/runtime/DataText.h>
#include <platform/runtime/WidgetItemAccessible.h>

#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// This order decides the child index of the corners: top left comes before top right.
constexpr std::array Corners{Qt::TopLeftCorner, Qt::TopRightCorner};

// One action of the bar: a menu title to open, or a command to run.
class MenuBarItemAccessible final : public WidgetActionItemAccessible<QMenuBar>
{
public:
    MenuBarItemAccessible(QMenuBar *bar, QAction *action)
        : WidgetActionItemAccessible(bar)
        , m_action(action)
    {}

    // The action is held by a QPointer, so the item turns invalid when the action is deleted.
    bool isValid() const override { return m_widget && m_action; }
    // The action itself: Qt's menus find their parent item by it.
    QObject *object() const override { return m_action; }
    // An item has at most one child, the action's menu, at index 0.
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && menu() ? QAccessible::queryAccessibleInterface(menu()) : nullptr;
    }
    int childCount() const override { return menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && menu() && child->object() == menu() ? 0 : -1;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!m_action)
            return {};
        switch (t) {
        case QAccessible::Name:
            return readableCaption(m_action->text());
        case QAccessible::Description:
            // A tooltip that only repeats the name is left out, so a screen reader does not say it
            // twice.
            return m_action->toolTip() == readableCaption(m_action->text()) ? QString()
                                                                            : m_action->toolTip();
        case QAccessible::Accelerator:
            return m_action->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    QRect rect() const override
    {
        return isValid() ? onScreen(m_widget->actionGeometry(m_action)) : QRect();
    }
    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        if (!isValid())
            return invalidState();
        QAccessible::State s;
        // An action without any area on the bar counts as invisible, even if its own flag says
        // visible.
        s.invisible = !m_action->isVisible() || !m_widget->isVisible()
                      || m_widget->actionGeometry(m_action).isEmpty();
        s.disabled = !m_action->isEnabled();
        s.focusable = !m_action->isSeparator();
        // The bar's active action is its highlighted one, so it stands for both focus and hover.
        s.focused = s.hotTracked = m_widget->activeAction() == m_action;
        s.hasPopup = menu() != nullptr;
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        return s;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || !m_action->isEnabled() || m_action->isSeparator())
            return {};
        // Offers exactly one action, chosen by whether there is a menu. Disabled actions and
        // separators offer none.
        return {menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &actionName) override
    {
        // Also covers a deleted or disabled action, because actionNames() is then empty; below
        // this check m_action is not null.
        if (!actionNames().contains(actionName))
            return;
        // As a click does: a menu opens (or closes), a command runs.
        if (QMenu *popup = menu()) {
            if (popup->isVisible())
                popup->hide();
            else
                m_widget->setActiveAction(m_action);
            return;
        }
        m_action->trigger();
    }

private:
    QMenu *menu() const { return m_action ? m_action->menu() : nullptr; }

    QPointer<QAction> m_action;
};

class MenuBarAccessible final : public QAccessibleWidget
{
public:
    explicit MenuBarAccessible(QMenuBar *bar)
        : QAccessibleWidget(bar, QAccessible::MenuBar)
    {}

    int childCount() const override
    {
        // Hidden actions and separators count too, so that an index here matches the position in
        // actions().
        return int(bar()->actions().size() + cornerWidgets().size());
    }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAction *> actions = bar()->actions();
        if (index < 0)
            return nullptr;
        if (index < actions.size())
            return itemFor(actions.at(index));
        const QList<QWidget *> corners = cornerWidgets();
        // Makes the index relative to the corners. With five actions and both corners set, child 6
        // becomes 1, the top right widget; indexOfChild() gives 5 + 1 = 6 for it.
        index -= int(actions.size());
        return index < corners.size() ? QAccessible::queryAccessibleInterface(corners.at(index))
                                      : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        QObject *object = child ? child->object() : nullptr;
        if (!object)
            return -1;
        const QList<QAction *> actions = bar()->actions();
        // Items report their action as their object, so an action here means a menu bar item. One
        // from another bar gives -1.
        if (auto *action = qobject_cast<QAction *>(object))
            return int(actions.indexOf(action));
        // An object that is no widget casts to null, which the corner list never holds, so the
        // result is -1.
        const qsizetype corner = cornerWidgets().indexOf(qobject_cast<QWidget *>(object));
        return corner < 0 ? -1 : int(actions.size() + corner);
    }

private:
    QMenuBar *bar() const { return static_cast<QMenuBar *>(widget()); }

    QList<QWidget *> cornerWidgets() const
    {
        QList<QWidget *> corners;
        for (Qt::Corner corner : Corners) {
            // Empty corners are skipped: with only the top right one set, it directly follows the
            // actions.
            if (QWidget *widget = bar()->cornerWidget(corner))
                corners.append(widget);
        }
        return corners;
    }

    QAccessibleInterface *itemFor(QAction *action) const
    {
        // Registered under the action, so the same item comes back, also to the action's menu.
        if (QAccessibleInterface *known = QAccessible::queryAccessibleInterface(action))
            return known;
        auto *item = new MenuBarItemAccessible(bar(), action);
        // Hands the item over to Qt's accessibility cache, which deletes it when the action is
        // destroyed.
        QAccessible::registerAccessibleInterface(item);
        return item;
    }
};

QSet<QByteArray> &barClasses()
{
    // Built on first use, so it is ready whenever the first bar registers its class.
    static QSet<QByteArray> classes;
    return classes;
}

QAccessibleInterface *barFactory(const QString &className, QObject *object)
{
    auto *bar = qobject_cast<QMenuBar *>(object);
    // Qt asks with the name of the object's class and then with those of its base classes, so a
    // class derived from a registered one is served too. Null lets Qt go on to its other
    // factories, which leaves unregistered menu bars with their usual interface.
    if (!bar || !barClasses().contains(className.toLatin1()))
        return nullptr;
    return new MenuBarAccessible(bar);
}

} // namespace

void UseMenuBarAccessible(const QMetaObject &barClass)
{
    QSet<QByteArray> &classes = barClasses();
    // The set is empty only before the first registration, so the factory is installed once
    // however many bars are made. The test has to come before the insert.
    if (classes.isEmpty())
        QAccessible::installFactory(barFactory);
    classes.insert(QByteArray(barClass.className()));
}

} // namespace qx::platform
