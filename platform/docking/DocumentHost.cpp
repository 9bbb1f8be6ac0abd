#include "DocumentHost.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {
constexpr char KeyProperty[] = "qxDocumentKey";
}

DocumentHost::DocumentHost(QWidget *parent)
    : QWidget(parent)
    , m_tabs(new QTabWidget(this))
{
    setObjectName(u"DocumentHost"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(true);
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        closeDocument(m_tabs->widget(index)->property(KeyProperty).toString());
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, &DocumentHost::currentChanged);
}

DocumentHost::~DocumentHost() = default;

bool DocumentHost::addDocument(const QString &key, QWidget *form, const QString &caption)
{
    if (!form || key.isEmpty() || m_forms.contains(key))
        return false;
    form->setProperty(KeyProperty, key);
    m_forms.insert(key, form);
    const bool first = m_tabs->count() == 0;
    {
        // The first tab makes itself current inside addTab; announce it after DocumentAdded.
        const QSignalBlocker block(m_tabs);
        m_tabs->addTab(form, caption);
    }
    Q_EMIT DocumentAdded(key);
    if (first)
        currentChanged(m_tabs->currentIndex());
    return true;
}

int DocumentHost::count() const
{
    return m_tabs->count();
}

bool DocumentHost::contains(const QString &key) const
{
    return indexOf(key) >= 0;
}

QWidget *DocumentHost::document(const QString &key) const
{
    return m_forms.value(key);
}

QString DocumentHost::caption(const QString &key) const
{
    const int index = indexOf(key);
    return index < 0 ? QString() : m_tabs->tabText(index);
}

void DocumentHost::setCaption(const QString &key, const QString &caption)
{
    if (const int index = indexOf(key); index >= 0)
        m_tabs->setTabText(index, caption);
}

QStringList DocumentHost::keys() const
{
    QStringList result;
    for (int i = 0; i < m_tabs->count(); ++i)
        result.append(m_tabs->widget(i)->property(KeyProperty).toString());
    return result;
}

QString DocumentHost::activeKey() const
{
    return m_activeKey;
}

void DocumentHost::activate(const QString &key)
{
    if (const int index = indexOf(key); index >= 0)
        m_tabs->setCurrentIndex(index);
}

bool DocumentHost::closeDocument(const QString &key)
{
    const int index = indexOf(key);
    if (index < 0)
        return true;
    if (m_exempt.value(key))
        return false;
    bool cancel = false;
    Q_EMIT DocumentClosing(key, cancel);
    if (cancel || indexOf(key) < 0)
        return indexOf(key) < 0;
    Q_EMIT DocumentClosed(key);
    QPointer<QWidget> form = m_forms.value(key);
    m_forms.remove(key);
    m_exempt.remove(key);
    {
        const QSignalBlocker block(m_tabs);
        m_tabs->removeTab(m_tabs->indexOf(form));
    }
    if (form)
        form->deleteLater();
    Q_EMIT DocumentRemoved(key);
    currentChanged(m_tabs->currentIndex());
    return true;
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
    QWidget *form = m_forms.value(key);
    return form ? m_tabs->indexOf(form) : -1;
}

void DocumentHost::currentChanged(int index)
{
    const QString key = index < 0 ? QString()
                                  : m_tabs->widget(index)->property(KeyProperty).toString();
    if (key == m_activeKey)
        return;
    m_activeKey = key;
    Q_EMIT ActiveDocumentChanged(key);
}

} // namespace qx::platform
