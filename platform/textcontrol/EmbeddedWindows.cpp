/*
 * Keeps a widget on the control's viewport for each object character in the text, the two tied
 * together by the id in the character's format. reconcile() compares scan() with m_entries, drops
 * and adopts windows to match, then has place() turn each character's place in its line into a
 * viewport rectangle. A text waits in m_kept, moves to an entry's pending and from there into an
 * editor; dropWindow() sends it back to m_kept. As object handler of a document layout, the class
 * also reserves the room and paints the text. m_reconciling shuts out nested runs while entries
 * change.
 */
#include "EmbeddedWindows.h"

#include "TextControl.h"
#include "TextProperties.h"

#include <platform/runtime/Twips.h>

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace qx::platform {

namespace {

constexpr double TwipsPerPixelF = TwipsPerPixel;

bool isEmbedded(const QTextFormat &format)
{
    return format.objectType() == TextProperty::EmbeddedObjectType;
}

// The format of the character at position. Read from its fragment: a cursor put there would
// lay out its line again to know where it stands, once for every window.
QTextCharFormat formatAt(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position))
            return fragment.charFormat();
    }
    return {};
}

// Pixels at 100 percent zoom. A missing width or height reads as 0 and becomes 1, so the rectangle
// is not empty for lack of a size.
QSizeF sizeOf(const QTextFormat &format)
{
    // Stored as whole twips: doubleProperty would read them as 0.
    return QSizeF(std::max(1.0, format.property(TextProperty::ObjectWidth).toDouble() / TwipsPerPixelF),
                  std::max(1.0, format.property(TextProperty::ObjectHeight).toDouble() / TwipsPerPixelF));
}

} // namespace

EmbeddedWindows::EmbeddedWindows(TextControl &control)
    : m_control(control)
{}

EmbeddedWindows::~EmbeddedWindows() = default;

void EmbeddedWindows::attach(QTextDocument &document)
{
    // Handlers belong to the layout, not to the document: after a change of layout this is needed
    // again, unless the handler is carried over as FlowLayout::Install() does.
    document.documentLayout()->registerHandler(TextProperty::EmbeddedObjectType, this);
}

std::map<int, int> EmbeddedWindows::scan() const
{
    std::map<int, int> found;
    const QTextDocument *document = m_control.document();
    // No character shows a window while no format of the document is one: the walk through
    // all of the text is left out for most memos.
    const QList<QTextFormat> formats = document->allFormats();
    if (std::none_of(formats.cbegin(), formats.cend(), isEmbedded))
        return found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!isEmbedded(format))
                continue;
            const int id = format.intProperty(TextProperty::ObjectId);
            if (id > 0)
                found.emplace(id, fragment.position()); // the first character of an id counts
        }
    }
    return found;
}

void EmbeddedWindows::adoptWindow(int objectId, Entry &entry)
{
    QWidget *window = entry.window;
    if (!window) {
        // A slot can supply the window here; if it is still null afterwards, a new TextControl is
        // used.
        Q_EMIT m_control.InputFieldWindowWanted(objectId, window);
        if (!window)
            window = new TextControl;
    }
    if (auto *editor = qobject_cast<TextControl *>(window)) {
        editor->makePartEditor();
        // Only a TextControl can take the text over. With another kind of window it stays in
        // pending, where content() and dropWindow() still find it.
        if (entry.pending)
            editor->adoptDocument(std::move(entry.pending));
        editor->setZoom(m_control.zoom());
    }
    // setParent() hides a widget, hence the show() below. A scroll area gets its mouse presses on
    // the viewport, so the filter is needed there too.
    window->setParent(m_control.viewport());
    window->installEventFilter(this);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(window))
        area->viewport()->installEventFilter(this);
    window->show();
    entry.window = window;
}

void EmbeddedWindows::dropWindow(int objectId, Entry &entry)
{
    // An editor's current text takes precedence over pending text. It is cloned so that it
    // outlasts the window, ready for an undo that restores the character.
    std::unique_ptr<QTextDocument> content = std::move(entry.pending);
    if (auto *editor = qobject_cast<TextControl *>(entry.window.data()))
        content.reset(editor->document()->clone());
    if (content)
        m_kept[objectId] = std::move(content);
    if (QWidget *window = entry.window) {
        window->hide();
        window->removeEventFilter(this);
        window->deleteLater();
    }
    entry.window = nullptr;
}

int EmbeddedWindows::insert(QWidget *window, int position)
{
    if (!window)
        return 0;
    const int id = m_control.m_nextObjectId++;
    QTextCharFormat format;
    format.setObjectType(TextProperty::EmbeddedObjectType);
    format.setProperty(TextProperty::ObjectId, id);
    // The window's size is in zoomed pixels: 150 wide at 150 percent is stored as the twips of 100
    // pixels.
    const double zoom = m_control.zoom() / 100.0;
    format.setProperty(TextProperty::ObjectWidth, int(std::lround(window->width() / zoom * TwipsPerPixelF)));
    format.setProperty(TextProperty::ObjectHeight,
                       int(std::lround(window->height() / zoom * TwipsPerPixelF)));

    QTextCursor cursor = m_control.textCursor();
    const bool atCaret = position < 0;
    if (!atCaret)
        cursor.setPosition(std::min(position, m_control.textLength()));
    // The entry exists before the character goes in, so a reconcile() set off by the insertion
    // finds the id and just updates its position instead of making a second window.
    Entry &entry = m_entries[id];
    entry.window = window;
    adoptWindow(id, entry);
    entry.position = cursor.position();
    // Text typed next would take on the object's format; putting the earlier format back prevents
    // that.
    const QTextCharFormat typing = cursor.charFormat();
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    cursor.setCharFormat(typing);
    if (atCaret)
        m_control.setTextCursor(cursor);
    place();
    return id;
}

bool EmbeddedWindows::remove(int objectId)
{
    const auto it = m_entries.find(objectId);
    if (it == m_entries.end())
        return false;
    QTextCursor cursor(m_control.document());
    cursor.setPosition(it->second.position);
    cursor.setPosition(it->second.position + 1, QTextCursor::KeepAnchor);
    // charFormat() describes the character before the cursor's position, so the cursor stands one
    // past the object. Nothing is deleted unless that character still carries this id.
    const QTextCharFormat format = cursor.charFormat();
    if (!isEmbedded(format) || format.intProperty(TextProperty::ObjectId) != objectId)
        return false;
    cursor.removeSelectedText(); // the change drops the window
    return true;
}

QWidget *EmbeddedWindows::window(int objectId) const
{
    const auto it = m_entries.find(objectId);
    return it == m_entries.end() ? nullptr : it->second.window.data();
}

QList<QWidget *> EmbeddedWindows::windows() const
{
    QList<QWidget *> list;
    for (const auto &[id, entry] : m_entries) {
        if (entry.window)
            list.append(entry.window);
    }
    return list;
}

QList<int> EmbeddedWindows::ids() const
{
    // Entries are keyed by id, so the pairs put the position first for sorting: id 2 at 40 and id
    // 5 at 10 give 5, 2.
    std::vector<std::pair<int, int>> byPosition;
    for (const auto &[id, entry] : m_entries)
        byPosition.emplace_back(entry.position, id);
    std::sort(byPosition.begin(), byPosition.end());
    QList<int> list;
    for (const auto &[position, id] : byPosition)
        list.append(id);
    return list;
}

const QTextDocument *EmbeddedWindows::content(int objectId) const
{
    const auto it = m_entries.find(objectId);
    if (it == m_entries.end())
        return nullptr;
    if (const auto *editor = qobject_cast<const TextControl *>(it->second.window.data()))
        return editor->document();
    return it->second.pending.get();
}

void EmbeddedWindows::reset(std::map<int, std::unique_ptr<QTextDocument>> &&contents)
{
    // Unlike dropWindow(), this saves no text of the windows that go. The signals are sent last,
    // when the old entries are gone and m_kept holds the new texts; the next reconcile() makes the
    // new windows.
    std::vector<int> dropped;
    for (auto &[id, entry] : m_entries) {
        if (QWidget *window = entry.window) {
            window->hide();
            window->removeEventFilter(this);
            window->deleteLater();
        }
        dropped.push_back(id);
    }
    m_entries.clear();
    m_kept = std::move(contents);
    for (const int id : dropped)
        Q_EMIT m_control.ObjectRemoved(id);
}

// Must come before the reconcile() that finds the character: an entry that already exists does not
// look in m_kept again.
void EmbeddedWindows::expect(int objectId, std::unique_ptr<QTextDocument> content)
{
    if (content)
        m_kept[objectId] = std::move(content);
}

void EmbeddedWindows::reconcile()
{
    if (m_reconciling)
        return;
    m_reconciling = true;
    const std::map<int, int> found = scan();
    std::vector<int> gone;
    for (auto &[id, entry] : m_entries) {
        if (!found.count(id)) {
            dropWindow(id, entry);
            gone.push_back(id);
        }
    }
    for (const int id : gone)
        m_entries.erase(id);
    for (const auto &[id, position] : found) {
        auto it = m_entries.find(id);
        if (it != m_entries.end()) {
            it->second.position = position;
            continue;
        }
        Entry &entry = m_entries[id];
        entry.position = position;
        if (auto kept = m_kept.find(id); kept != m_kept.end()) {
            entry.pending = std::move(kept->second);
            m_kept.erase(kept);
        }
        // Ids found in the text push the counter on: finding 7 while the next id is 3 makes it 8,
        // so insert() does not hand out 7 again.
        m_control.m_nextObjectId = std::max(m_control.m_nextObjectId, id + 1);
        adoptWindow(id, entry);
    }
    m_reconciling = false;
    // Sent with the flag cleared and the entries erased, so a document change made by a slot can
    // be reconciled in turn.
    for (const int id : gone)
        Q_EMIT m_control.ObjectRemoved(id);
    place();
}

void EmbeddedWindows::reconcileChange(int from, int added)
{
    // Any change of length can shift the characters of existing windows, so their positions must
    // be read again.
    if (!m_entries.empty() || !m_kept.empty()) {
        reconcile();
        return;
    }
    const QTextDocument *document = m_control.document();
    const int end = std::min(from + added, document->characterCount());
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (isEmbedded(it.fragment().charFormat())) {
                reconcile();
                return;
            }
        }
    }
}

QRectF EmbeddedWindows::documentRect(int position, const QSizeF &size) const
{
    m_control.ensureLaidOut();
    const QTextDocument *document = m_control.document();
    const QTextBlock block = document->findBlock(position);
    if (!block.isValid())
        return {};
    const QRectF blockRect = document->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    if (!line.isValid())
        return {};
    // Line coordinates count from the text layout's own origin; subtracting the corner of its
    // bounding rectangle finds that origin in the document.
    const QPointF origin = blockRect.topLeft() - layout->boundingRect().topLeft();
    const qreal x = line.cursorToX(position - block.position());
    // The object's bottom rests on the baseline: a line at 20 with an ascent of 30 and an object
    // 25 high give a top of 25.
    return QRectF(origin.x() + x, origin.y() + line.y() + line.ascent() - size.height(),
                  size.width(), size.height());
}

void EmbeddedWindows::place()
{
    if (m_reconciling)
        return;
    const QTextDocument *document = m_control.document();
    const double zoom = m_control.zoom() / 100.0;
    for (const auto &[id, entry] : m_entries) {
        QWidget *window = entry.window;
        if (!window)
            continue;
        const QRectF rect = documentRect(entry.position,
                                         sizeOf(formatAt(*document, entry.position)));
        if (rect.isEmpty()) {
            window->hide();
            continue;
        }
        const QPointF topLeft = m_control.documentToViewport(rect.topLeft());
        // toAlignedRect() rounds outwards: an extent from 10.4 to 30.7 becomes 10 to 31.
        window->setGeometry(QRectF(topLeft, rect.size() * zoom).toAlignedRect());
        window->show();
    }
}

QSizeF EmbeddedWindows::intrinsicSize(QTextDocument *document,
                                      int position,
                                      const QTextFormat &format)
{
    Q_UNUSED(document);
    Q_UNUSED(position);
    return sizeOf(format);
}

void EmbeddedWindows::drawObject(QPainter *painter,
                                 const QRectF &rect,
                                 QTextDocument *document,
                                 int position,
                                 const QTextFormat &format)
{
    Q_UNUSED(document);
    Q_UNUSED(position);
    painter->save();
    painter->fillRect(rect, Qt::white);
    // A pen of width 0 stays one device pixel wide at any scale of the painter.
    painter->setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    // The field's text, for printing and for views that show no windows.
    if (const QTextDocument *text = content(format.intProperty(TextProperty::ObjectId))) {
        // The text was looked up by id in the control's entries, not in document, so a copy with
        // the same ids draws the same text. The clip keeps it off the border.
        painter->setClipRect(rect.adjusted(1, 1, -1, -1));
        painter->translate(rect.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(QPointF(0, 0), rect.size());
        text->documentLayout()->draw(painter, context);
    }
    painter->restore();
}

bool EmbeddedWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (const auto &[id, entry] : m_entries) {
            QWidget *window = entry.window;
            if (!window)
                continue;
            const auto *area = qobject_cast<QAbstractScrollArea *>(window);
            if (watched == window || (area && watched == area->viewport())) {
                // The loop ends right after the signal, since a slot may change m_entries. The
                // press is not consumed and still reaches the window.
                Q_EMIT m_control.FieldClicked(id);
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qx::platform
