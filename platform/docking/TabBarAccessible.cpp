/*
 * Describes tab bars to assistive technology as a list whose children are the tabs, followed by
 * the bar's own child widgets. The factory installed by UseTabBarAccessible makes a
 * TabBarAccessible for a bar, which in turn makes a TabAccessible for a tab when it is first asked
 * for and keeps its id in m_tabs. These objects hold an index and read the bar afresh at each
 * question, so changed captions need no update here. NameCloseButton stands apart and sets the
 * name on the button widget itself.
 */
#include "TabBarAccessible.h"

#include "DocumentTabBar.h"
#include "TabBar.h"

#include <platform/runtime/DataText.h>
#include <platform/runtime/WidgetItemAccessible.h>

#include <QAccessibleWidget>
#include <QHash>
#include <QTextDocumentFragment>

namespace qx::platform {

namespace {

// Rich text is reduced to its words, and simplified turns line breaks and runs of blanks into
// single spaces, so the tip reads as one line.
QString plainTip(const QString &tip)
{
    return (Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip)
            .simplified();
}

// One tab, known by its place on the bar; choosing it goes the way of a click.
class TabAccessible final : public WidgetActionItemAccessible<QTabBar>
{
public:
    TabAccessible(QTabBar *bar, int index)
        : WidgetActionItemAccessible(bar)
        , m_index(index)
    {}

    // The object can outlive its tab: when a bar shrinks from three tabs to two, the object for
    // index 2 becomes invalid, and it serves again once a third tab is added.
    bool isValid() const override { return m_widget && m_index < m_widget->count(); }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            // A tab with a picture alone is read by its tool tip.
            if (const QString given = m_widget->accessibleTabName(m_index); !given.isEmpty())
                return given;
            const QString caption = readableCaption(m_widget->tabText(m_index));
            return caption.isEmpty() ? plainTip(m_widget->tabToolTip(m_index)) : caption;
        }
        case QAccessible::Description:
            return plainTip(m_widget->tabToolTip(m_index));
        default:
            return {};
        }
    }
    QRect rect() const override
    {
        return isValid() ? onScreen(m_widget->tabRect(m_index)) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        if (!isValid())
            return invalidState();
        QAccessible::State s;
        const QRect area = m_widget->tabRect(m_index);
        // A tab scrolled out of the bar's rectangle counts as invisible too, even though Qt still
        // calls it visible.
        s.invisible = !m_widget->isVisible() || !m_widget->isTabVisible(m_index)
                      || !m_widget->rect().intersects(area);
        s.disabled = !m_widget->isTabEnabled(m_index);
        s.selectable = true;
        s.selected = m_widget->currentIndex() == m_index;
        return s;
    }

    QStringList actionNames() const override
    {
        return isValid() && m_widget->isTabEnabled(m_index) ? QStringList{pressAction()}
                                                            : QStringList{};
    }
    void doAction(const QString &actionName) override
    {
        // actionNames is empty for a tab that is gone or disabled, so this one test covers those
        // cases as well as an unknown action.
        if (!actionNames().contains(actionName))
            return;
        // The program's bar may ask before it switches; a plain bar switches as a click does.
        if (auto *ours = qobject_cast<TabBar *>(m_widget.data()))
            ours->chooseTab(m_index);
        else
            m_widget->setCurrentIndex(m_index);
    }

private:
    int m_index;
};

class TabBarAccessible final : public QAccessibleWidget
{
public:
    explicit TabBarAccessible(QTabBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {}

    ~TabBarAccessible() override
    {
        // The tab objects are registered with Qt and would stay in its registry after the bar's
        // own object is gone, so each is deleted by its id.
        for (QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(bar()->count() + buttons().size()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0)
            return nullptr;
        // With three tabs and three buttons, children 0 to 2 are tabs and 3 to 5 widgets: index 4
        // becomes 1 after the subtraction and gives the second widget.
        if (index < bar()->count())
            return tab(index);
        const QList<QWidget *> others = buttons();
        index -= bar()->count();
        return index < others.size() ? QAccessible::queryAccessibleInterface(others.at(index))
                                     : nullptr;
    }
    // The inverse of child, with the same order. A tab object is looked for among those already
    // handed out, and one whose index lies past the last tab gives -1.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        for (auto it = m_tabs.cbegin(); it != m_tabs.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < bar()->count() ? it.key() : -1;
        }
        const qsizetype other = buttons().indexOf(qobject_cast<QWidget *>(child->object()));
        return other < 0 ? -1 : int(bar()->count() + other);
    }

private:
    QTabBar *bar() const { return static_cast<QTabBar *>(widget()); }

    // The bar's own widgets: the buttons on its tabs and its scroll arrows.
    QList<QWidget *> buttons() const
    {
        return bar()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    }

    QAccessibleInterface *tab(int index) const
    {
        // A missing entry yields id 0, for which Qt has no interface, so the first request falls
        // through to the creation; later ones get the same object back.
        if (QAccessibleInterface *known = QAccessible::accessibleInterface(m_tabs.value(index)))
            return known;
        auto *item = new TabAccessible(bar(), index);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    mutable QHash<int, QAccessible::Id> m_tabs;
};

// The program's two bars; other tab bars keep what Qt gives them (Qt answers for a plain QTabBar
// before any factory of ours is asked).
QAccessibleInterface *tabBarFactory(const QString &className, QObject *object)
{
    auto *bar = qobject_cast<QTabBar *>(object);
    // Qt asks with the name of the object's class and then those of its bases, so the cast alone
    // would not do: the name must be that of one of the two bars.
    if (!bar
        || (className != QLatin1String(TabBar::staticMetaObject.className())
            && className != QLatin1String(DocumentTabBar::staticMetaObject.className())))
        return nullptr;
    return new TabBarAccessible(bar);
}

} // namespace

// Falls back from the caption to the tab's accessible name and then to the button's tool tip. A
// tab captioned Report gives "Close Report".
void NameCloseButton(const QTabBar &bar, int index, QWidget &button)
{
    QString caption = readableCaption(bar.tabText(index));
    if (caption.isEmpty())
        caption = bar.accessibleTabName(index);
    const QString name = caption.isEmpty() ? button.toolTip()
                                           : QTabBar::tr("Close %1").arg(caption);
    // This runs at each layout change of the bar; an unchanged name is not set again, which spares
    // needless change notices.
    if (button.accessibleName() != name)
        button.setAccessibleName(name);
}

void UseTabBarAccessible()
{
    // Called from the constructor of each TabBar; the static's initialiser runs once, so the
    // factory is installed by the first call alone.
    static const bool installed = [] {
        QAccessible::installFactory(tabBarFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace qx::platform
