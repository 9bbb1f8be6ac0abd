// The windows that stand in a text control's text as objects (the editors of input fields):
// the character that holds each one's place, the window over it, and the window's text while
// it has no window (loaded, pasted, or deleted and perhaps brought back by undo).
#pragma once

#include <QObject>
#include <QPointer>
#include <QTextObjectInterface>

#include <map>
#include <memory>

QT_BEGIN_NAMESPACE
class QTextDocument;
QT_END_NAMESPACE

namespace qx::platform {

class TextControl;

class EmbeddedWindows final
    : public QObject
    , public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
    Q_DISABLE_COPY(EmbeddedWindows)

public:
    explicit EmbeddedWindows(TextControl &control);
    ~EmbeddedWindows() override;

    // Lays out and draws the objects of document (the control's own, or a copy to print).
    void attach(QTextDocument &document);

    // The character for window at position (-1: caret), with a new id; window goes onto the
    // control's viewport.
    int insert(QWidget *window, int position);
    bool remove(int objectId);
    QWidget *window(int objectId) const;
    QList<QWidget *> windows() const;
    QList<int> ids() const; // in text order
    // The window's text to store (a text control's document), or the one kept for it.
    const QTextDocument *content(int objectId) const;

    // After a load: the windows of the document before go, the texts of the new one wait for
    // their windows.
    void reset(std::map<int, std::unique_ptr<QTextDocument>> &&contents);
    // Texts for objects that a paste brings in, by their new ids.
    void expect(int objectId, std::unique_ptr<QTextDocument> content);
    // Brings windows and characters in line after the document changed: a window for every
    // new character, none for a character that is gone.
    void reconcile();
    // The same after a change of length added at from, but only when the change can concern
    // a window: a document without any looks at the added text alone.
    void reconcileChange(int from, int added);
    // Puts the windows over their characters, scaled by the zoom; hides those out of view.
    void place();

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter,
                    const QRectF &rect,
                    QTextDocument *document,
                    int position,
                    const QTextFormat &format) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPointer<QWidget> window;
        int position = 0;
        std::unique_ptr<QTextDocument> pending; // text without a window yet
    };

    std::map<int, int> scan() const; // object id -> position of its character
    void adoptWindow(int objectId, Entry &entry);
    void dropWindow(int objectId, Entry &entry);
    QRectF documentRect(int position, const QSizeF &size) const;

    TextControl &m_control;
    std::map<int, Entry> m_entries;
    std::map<int, std::unique_ptr<QTextDocument>> m_kept; // texts of deleted windows
    bool m_reconciling = false;
};

} // namespace qx::platform
