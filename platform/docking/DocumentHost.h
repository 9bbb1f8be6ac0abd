// The host of the tabbed documents of a main window: one form per document, found by a key
// ("f" followed by the form's id), with the events of adding, activating and closing them.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QTabWidget;
QT_END_NAMESPACE

namespace qx::platform {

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

    QTabWidget *tabs() const { return m_tabs; }

Q_SIGNALS:
    void DocumentAdded(const QString &key);
    void DocumentClosing(const QString &key, bool &cancel);
    void DocumentClosed(const QString &key);
    void DocumentRemoved(const QString &key);
    // The key of the document that became active, empty when the last one closed.
    void ActiveDocumentChanged(const QString &key);

private:
    int indexOf(const QString &key) const;
    void currentChanged(int index);

    QTabWidget *m_tabs = nullptr;
    QHash<QString, QPointer<QWidget>> m_forms;
    QHash<QString, bool> m_exempt;
    QString m_activeKey;
};

} // namespace qx::platform
