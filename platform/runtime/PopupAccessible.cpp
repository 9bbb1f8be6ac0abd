/*
 * Replaces Qt's accessible object for the application with one that appends the shown pop-ups to
 * the windows Qt lists. A factory supplies the object when Qt asks for the interface of qApp. The
 * three child methods share one numbering, windows first and then pop-ups, and work out the
 * pop-ups afresh on each call, so an index holds only until a pop-up opens or closes.
 */
#include "PopupAccessible.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QWidget>

namespace qx::platform {

namespace {

class ProgramAccessible final : public QAccessibleApplication
{
public:
    int childCount() const override
    {
        return QAccessibleApplication::childCount() + int(popups().size());
    }
    QAccessibleInterface *child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QWidget *> shown = popups();
        // With 2 windows, index 2 becomes 0, the first pop-up. An index past the last pop-up gives
        // null, as when one closed after the children were counted.
        index -= windows;
        return index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index))
                                    : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (const int window = QAccessibleApplication::indexOfChild(child); window >= 0)
            return window;
        // A null child or an object that is no widget is looked up as a null widget, which the
        // list does not hold, so the result is -1.
        const qsizetype popup = popups().indexOf(
                qobject_cast<QWidget *>(child ? child->object() : nullptr));
        return popup < 0 ? -1 : QAccessibleApplication::childCount() + int(popup);
    }

private:
    // The shown pop-ups that belong to no other object: a menu of a menu bar or of another
    // menu is that one's child.
    QList<QWidget *> popups() const
    {
        QList<QWidget *> shown;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->windowType() != Qt::Popup || !widget->isVisible())
                continue;
            const QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
            if (iface && iface->parent() == this)
                shown.append(widget);
        }
        return shown;
    }
};

// Returning null for other objects lets Qt go on to its other factories.
QAccessibleInterface *programFactory(const QString &, QObject *object)
{
    return object && object == qApp ? new ProgramAccessible : nullptr;
}

} // namespace

void UsePopupsAccessible()
{
    // The static's initializer runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(programFactory);
        return true;
    }();
    Q_UNUSED(installed)
    // A screen reader that asked before got Qt's interface; the next question gets ours.
    QAccessibleInterface *program = QAccessible::queryAccessibleInterface(qApp);
    if (program && !dynamic_cast<ProgramAccessible *>(program))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(program));
}

} // namespace qx::platform
