// The host of the tabbed documents of a main window: one form per document, found by a key
// ("f" followed by the form's id), with the events of adding, activating and closing them.
// Documents sit in tab groups side by side or one above the other; the active document is the
// current one of the group the user worked in last.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QSplitter;
class QTabWidget;
QT_END_NAMESPACE

namespace qx::platform {

// Where a new tab group goes, numbered as the dock numbers them: below its group
// (horizontal) or beside it (vertical).
enum class TabGroupSplit { Vertical = 4, Horizontal = 5 };

class DocumentHost final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(DocumentHost)

public:
    explicit DocumentHost(QWidget *parent = nullptr);
    ~DocumentHost() override;

    static QString documentKey(const QString &id) { return u'f' + id; }

    // The host takes the form; a key already present is refused (returns false).
    bool addDocument(const QString &key, QWidget *form, const QString &caption);
    int count() const;
    bool contains(const QString &key) const;
    QWidget *document(const QString &key) const;
    QString caption(const QString &key) const;
    void setCaption(const QString &key, const QString &caption);
    // Keys in tab order.
    QStringList keys() const;

    // Empty while there is no document.
    QString activeKey() const;
    void activate(const QString &key);

    // Asks to close a document: DocumentClosing may cancel; otherwise DocumentClosed comes
    // while the document is still counted, then it is removed (DocumentRemoved, and
    // ActiveDocumentChanged when another one became active) and its form deleted.
    // Returns true when the document is gone.
    bool closeDocument(const QString &key);

    // A document exempt from close requests stays open when asked to close.
    void setCloseExempt(const QString &key, bool exempt);
    bool isCloseExempt(const QString &key) const;

    // Moves the active document into a new tab group next to its own. A group that holds
    // nothing but the active document is not split. True when the document moved.
    bool NewTabGroup(TabGroupSplit split);
    int groupCount() const { return int(m_groups.size()); }
    // The group that shows a document, nullptr for an unknown key.
    QTabWidget *groupOf(const QString &key) const;
    // The first tab group.
    QTabWidget *tabs() const { return m_groups.constFirst(); }

Q_SIGNALS:
    void DocumentAdded(const QString &key);
    void DocumentClosing(const QString &key, bool &cancel);
    void DocumentClosed(const QString &key);
    void DocumentRemoved(const QString &key);
    // The key of the document that became active, empty when the last one closed.
    void ActiveDocumentChanged(const QString &key);

private:
    QTabWidget *makeGroup();
    void removeGroup(QTabWidget *group);
    int indexOf(const QString &key) const;
    QString keyAt(const QTabWidget *group, int index) const;
    void setActiveGroup(QTabWidget *group);
    void updateActiveKey();

    QSplitter *m_root = nullptr;
    QList<QTabWidget *> m_groups;
    QPointer<QTabWidget> m_activeGroup;
    QHash<QString, QPointer<QWidget>> m_forms;
    QHash<QString, bool> m_exempt;
    QString m_activeKey;
};

} // namespace qx::platform
