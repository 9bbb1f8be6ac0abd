/*
 * Keeps forms in tab groups laid out by splitters and tracks which one is active. A form is found
 * by key through m_forms, while its group and index are searched for each time and its key is read
 * back from the form. Focus, tab clicks, activation, splitting and closing change m_activeGroup or
 * a current tab; updateActiveKey then brings m_activeKey into line and announces a real change.
 * The host adds, moves and removes tabs with the group's signals blocked, so that its own signals
 * keep their order.
 */
#include "DocumentHost.h"

#include "DocumentTabBar.h"

#include <platform/runtime/DataText.h>

#include <QApplication>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {
// The key travels on the form itself, so keyAt can turn a tab index back into a key without
// searching m_forms.
constexpr char KeyProperty[] = "qxDocumentKey";

// Gives every widget of a splitter the same share.
void shareEqually(QSplitter *splitter)
{
    const int total = splitter->orientation() == Qt::Horizontal ? splitter->width()
                                                                : splitter->height();
    const int n = splitter->count();
    // A splitter 900 wide with three widgets gives each 300. The floor of 1 keeps one that has no
    // size yet from handing out zeros.
    if (n > 0)
        splitter->setSizes(QList<int>(n, std::max(1, total / n)));
}
} // namespace

DocumentHost::DocumentHost(QWidget *parent)
    : QWidget(parent)
    , m_root(new QSplitter(this))
{
    setObjectName(u"DocumentHost"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_root);
    m_root->setChildrenCollapsible(false);
    m_root->addWidget(makeGroup());
    m_activeGroup = m_groups.constFirst();
    // The group the user works in holds the active document.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (QTabWidget *group : std::as_const(m_groups)) {
            // Focus that goes outside the groups, or to no widget at all, leaves the active group
            // as it is.
            if (now && group->isAncestorOf(now)) {
                setActiveGroup(group);
                return;
            }
        }
    });
}

DocumentHost::~DocumentHost()
{
    // The groups die after this body; nothing they or the focus report may reach the host.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    for (QTabWidget *group : std::as_const(m_groups))
        group->disconnect(this);
    m_groups.clear();
}

namespace {

// QTabWidget takes another bar only through its protected setter.
class DocumentGroup final : public QTabWidget
{
public:
    DocumentGroup() { setTabBar(new DocumentTabBar(this)); }
};

} // namespace

// The new group has no parent: the caller must put it into a splitter, which then owns it. It
// joins m_groups at the end, so the list follows creation and not the order on screen.
QTabWidget *DocumentHost::makeGroup()
{
    auto *group = new DocumentGroup;
    group->setDocumentMode(true);
    group->setTabsClosable(true);
    group->setMovable(true);
    m_groups.append(group);
    connect(group, &QTabWidget::tabCloseRequested, this, [this, group](int index) {
        closeDocument(keyAt(group, index));
    });
    connect(group, &QTabWidget::currentChanged, this, [this, group] {
        if (group == m_activeGroup)
            updateActiveKey();
    });
    connect(group, &QTabWidget::tabBarClicked, this, [this, group] { setActiveGroup(group); });
    return group;
}

bool DocumentHost::addDocument(const QString &key, QWidget *form, const QString &caption)
{
    // An empty key means "no document" in activeKey, so it cannot name one. A refused form is left
    // untouched with the caller.
    if (!form || key.isEmpty() || m_forms.contains(key))
        return false;
    form->setProperty(KeyProperty, key);
    m_forms.insert(key, form);
    // Counted before the tab goes in: only a document added to an empty host becomes active by
    // being added.
    const bool first = count() == 0;
    QTabWidget *group = m_activeGroup ? m_activeGroup.data() : m_groups.constFirst();
    {
        // The first tab makes itself current inside addTab; announce it after DocumentAdded.
        const QSignalBlocker block(group);
        group->addTab(form, plainCaption(caption));
    }
    Q_EMIT DocumentAdded(key);
    if (first)
        updateActiveKey();
    return true;
}

int DocumentHost::count() const
{
    int n = 0;
    for (const QTabWidget *group : m_groups)
        n += group->count();
    return n;
}

bool DocumentHost::contains(const QString &key) const
{
    return indexOf(key) >= 0;
}

QWidget *DocumentHost::document(const QString &key) const
{
    return m_forms.value(key);
}

// The groups are searched because tabs move between them. A form deleted elsewhere leaves a null
// pointer in m_forms, and its key then has no group.
QTabWidget *DocumentHost::groupOf(const QString &key) const
{
    QWidget *form = m_forms.value(key);
    for (QTabWidget *group : m_groups) {
        if (form && group->indexOf(form) >= 0)
            return group;
    }
    return nullptr;
}

QString DocumentHost::caption(const QString &key) const
{
    const QTabWidget *group = groupOf(key);
    return group ? typedCaption(group->tabText(indexOf(key))) : QString();
}

void DocumentHost::setCaption(const QString &key, const QString &caption)
{
    if (QTabWidget *group = groupOf(key))
        group->setTabText(indexOf(key), plainCaption(caption));
}

QStringList DocumentHost::keys() const
{
    QStringList result;
    for (const QTabWidget *group : m_groups) {
        for (int i = 0; i < group->count(); ++i)
            result.append(keyAt(group, i));
    }
    return result;
}

QString DocumentHost::activeKey() const
{
    return m_activeKey;
}

void DocumentHost::activate(const QString &key)
{
    QTabWidget *group = groupOf(key);
    if (!group)
        return;
    {
        const QSignalBlocker block(group);
        group->setCurrentIndex(indexOf(key));
    }
    m_activeGroup = group;
    updateActiveKey();
}

bool DocumentHost::NewTabGroup(TabGroupSplit split)
{
    QTabWidget *from = groupOf(m_activeKey);
    if (!from || from->count() < 2)
        return false;
    QWidget *form = m_forms.value(m_activeKey);
    // Taken as the raw tab text and put back raw below, so the caption does not pass through
    // plainCaption a second time.
    const QString caption = from->tabText(from->indexOf(form));
    // The names cross over: a Horizontal split puts the new group below, which takes a
    // Qt::Vertical splitter.
    const Qt::Orientation orientation = split == TabGroupSplit::Horizontal ? Qt::Vertical
                                                                           : Qt::Horizontal;
    auto *parent = qobject_cast<QSplitter *>(from->parentWidget());
    QTabWidget *to = makeGroup();
    // A splitter with a single widget can still turn to the wanted direction; one that already
    // runs that way only gains a neighbour.
    if (parent->count() == 1 || parent->orientation() == orientation) {
        parent->setOrientation(orientation);
        parent->insertWidget(parent->indexOf(from) + 1, to);
        shareEqually(parent);
    } else {
        // A split across the parent's direction nests a splitter where the group was.
        const QList<int> sizes = parent->sizes();
        auto *nested = new QSplitter(orientation);
        nested->setChildrenCollapsible(false);
        // The nested splitter goes in while the group still marks the place. Once the group has
        // moved into it, the parent holds as many widgets as before and the saved sizes fit again.
        parent->insertWidget(parent->indexOf(from), nested);
        nested->addWidget(from);
        nested->addWidget(to);
        parent->setSizes(sizes);
        shareEqually(nested);
    }
    {
        // Moving b out of a group with a and b makes a current there, which would announce a for a
        // moment. With both groups blocked the key stays b, and updateActiveKey finds nothing to
        // announce.
        const QSignalBlocker blockFrom(from);
        const QSignalBlocker blockTo(to);
        from->removeTab(from->indexOf(form));
        to->addTab(form, caption);
    }
    m_activeGroup = to;
    updateActiveKey();
    return true;
}

bool DocumentHost::closeDocument(const QString &key)
{
    if (indexOf(key) < 0)
        return true;
    if (m_exempt.value(key))
        return false;
    bool cancel = false;
    Q_EMIT DocumentClosing(key, cancel);
    // A handler may have closed the document itself, so its presence is checked again: gone counts
    // as success, a mere cancel as refusal.
    if (cancel || indexOf(key) < 0)
        return indexOf(key) < 0;
    Q_EMIT DocumentClosed(key);
    QTabWidget *group = groupOf(key);
    QPointer<QWidget> form = m_forms.value(key);
    m_forms.remove(key);
    m_exempt.remove(key);
    if (group) {
        // removeGroup deletes the group only later, so the blocker can still release it at the end
        // of this scope.
        const QSignalBlocker block(group);
        group->removeTab(group->indexOf(form));
        // The last group stays even when empty: m_groups.constFirst() relies on there being one.
        if (group->count() == 0 && m_groups.size() > 1)
            removeGroup(group);
    }
    if (form)
        form->deleteLater();
    Q_EMIT DocumentRemoved(key);
    updateActiveKey();
    return true;
}

void DocumentHost::removeGroup(QTabWidget *group)
{
    m_groups.removeOne(group);
    if (m_activeGroup == group)
        m_activeGroup = m_groups.constFirst();
    auto *parent = qobject_cast<QSplitter *>(group->parentWidget());
    group->hide();
    // Deletion waits for the event loop, but losing the parent takes the group out of the splitter
    // at once, so the count below is already right.
    group->deleteLater();
    group->setParent(nullptr);
    // A nested splitter left with one widget gives it back to its own parent.
    if (parent && parent != m_root && parent->count() == 1) {
        auto *grandParent = qobject_cast<QSplitter *>(parent->parentWidget());
        // One widget takes the place of the nested splitter, so the saved sizes match the widgets
        // again at the end.
        const QList<int> sizes = grandParent->sizes();
        grandParent->insertWidget(grandParent->indexOf(parent), parent->widget(0));
        parent->hide();
        parent->deleteLater();
        parent->setParent(nullptr);
        grandParent->setSizes(sizes);
    }
}

void DocumentHost::setCloseExempt(const QString &key, bool exempt)
{
    m_exempt.insert(key, exempt);
}

bool DocumentHost::isCloseExempt(const QString &key) const
{
    return m_exempt.value(key);
}

int DocumentHost::indexOf(const QString &key) const
{
    const QTabWidget *group = groupOf(key);
    return group ? group->indexOf(m_forms.value(key)) : -1;
}

QString DocumentHost::keyAt(const QTabWidget *group, int index) const
{
    const QWidget *form = group->widget(index);
    return form ? form->property(KeyProperty).toString() : QString();
}

void DocumentHost::setActiveGroup(QTabWidget *group)
{
    if (group == m_activeGroup || group->count() == 0)
        return;
    m_activeGroup = group;
    updateActiveKey();
}

void DocumentHost::updateActiveKey()
{
    // The active group may be empty (its last document just closed): another one takes over.
    if (!m_activeGroup || m_activeGroup->count() == 0) {
        for (QTabWidget *group : std::as_const(m_groups)) {
            if (group->count() > 0) {
                m_activeGroup = group;
                break;
            }
        }
    }
    // An empty group has current index -1, for which keyAt gives an empty key.
    const QString key = m_activeGroup ? keyAt(m_activeGroup, m_activeGroup->currentIndex())
                                      : QString();
    if (key == m_activeKey)
        return;
    // Stored before the signal, so a handler that calls activeKey() or activate() meets the new
    // state.
    m_activeKey = key;
    Q_EMIT ActiveDocumentChanged(key);
}

} // namespace qx::platform
