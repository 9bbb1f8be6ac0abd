/*
 * Turns the input of a QTextEdit into signals and lets their receivers and the edit mode decide
 * what reaches the text. A key runs through keyPressEvent, editByKey and, in read-and-select mode,
 * handleLockedKey, and each of them can end its way. Mouse and drag positions are reported in
 * twips of the viewport, while QTextEdit gets them translated when the custom view is on.
 * Positions are character offsets into the document, and lines count from 1. m_cellMarkSelection
 * ties the selection methods together: setSelLength sets it last, selLength reads it, and caret
 * moves, keys and presses drop it.
 */
#include "TextControl.h"

#include "EmbeddedWindows.h"
#include "OleColor.h"
#include "PageLayout.h"
#include "TextFrames.h"
#include "TextProperties.h"
#include "TextTables.h"

#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// Masks the effect both before a receiver sees it and after it comes back, so bits outside these
// three never become a drop action.
constexpr int OleEffects = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
// The states sent as the last argument of OLEDragOver. Entering and moving share oleDragOver;
// leaving is sent from dragLeaveEvent without data.
constexpr int OleDragEnter = 0;
constexpr int OleDragLeave = 1;
constexpr int OleDragOverState = 2;

// QTextCursor::selectedText parts paragraphs with U+2029 instead of a line feed. Each separator is
// swapped for exactly one character, so the length and the offsets into the text stay the same.
QString withLineFeeds(QString text)
{
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

// Keys that cannot change text by typing, plus undo and redo. handleLockedKey leaves them to
// QTextEdit without looking at fields. The matches calls come first because these shortcuts are
// letter keys, which the switch below would turn down.
bool isLockedKeyNavigation(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// The character at the point: the one whose half the point lies in, on the line the point is.
int characterAt(const TextControl &edit, const QPoint &pos)
{
    // The cursor stands in a gap between two characters. With the gap at 5, a point left of the
    // caret lies on character 4, any other on character 5. Left of the gap at 0 this gives -1,
    // which callers read as no character, just like a point more than 2 pixels above or below the
    // caret.
    const QTextCursor cursor = edit.cursorForPosition(pos);
    const QRect caret = edit.cursorRect(cursor);
    if (pos.y() < caret.top() - 2 || pos.y() > caret.bottom() + 2)
        return -1;
    return pos.x() < caret.x() ? cursor.position() - 1 : cursor.position();
}

} // namespace

TextControl::TextControl(QWidget *parent)
    : QTextEdit(parent)
    , m_tables(std::make_unique<TextTables>(*this))
    , m_windows(std::make_unique<EmbeddedWindows>(*this))
    , m_frames(std::make_unique<TextFrames>(*this))
    , m_pages(std::make_unique<PageLayout>())
{
    // The owner shows its own context menus on MouseUp.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptRichText(true);
    // Without tracking, Qt sends moves only while a button is down, and mouseMoveEvent could not
    // report the field under a resting hand.
    viewport()->setMouseTracking(true);
    document()->setUndoRedoEnabled(true);
    m_viewScrollV = new QScrollBar(Qt::Vertical, this);
    m_viewScrollH = new QScrollBar(Qt::Horizontal, this);
    m_viewScrollV->hide();
    m_viewScrollH->hide();
    // The bars are children of this widget beside QTextEdit's own, so nothing follows them by
    // itself: each change has to move the overlays, repaint and tell the receivers.
    for (QScrollBar *bar : {m_viewScrollV, m_viewScrollH}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            placeOverlays();
            viewport()->update();
            Q_EMIT ViewChanged();
        });
    }
    m_caretTimer = new QTimer(this);
    // cursorFlashTime covers one whole on and off cycle, so half of it is one phase: 1000 ms gives
    // 500. The floor of 100 keeps the interval from reaching 0, at which a QTimer fires on every
    // pass of the event loop.
    m_caretTimer->setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    connect(m_caretTimer, &QTimer::timeout, this, &TextControl::blinkCaret);
    connectDocument();
    // While m_loading is set, changes to the text are not reported as Change.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_loading)
            Q_EMIT Change();
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &TextControl::onCursorPositionChanged);
    // A selection collapsed in place moves no caret, yet typing starts anew there.
    connect(this, &QTextEdit::selectionChanged, this, &TextControl::adjustTypingFormat);
    // These three signals share one signature, so their pointers fit one list;
    // currentCharFormatChanged carries a format and needs its own connect.
    for (auto signal :
         {&QTextEdit::undoAvailable, &QTextEdit::redoAvailable, &QTextEdit::copyAvailable})
        connect(this, signal, this, &TextControl::EditingStateChanged);
    connect(this, &QTextEdit::currentCharFormatChanged, this, &TextControl::EditingStateChanged);
}

TextControl::~TextControl()
{
    // The windows over the viewport go before the objects that place them.
    m_frames.reset();
    // Left to themselves, members are destroyed after this body in reverse order of declaration.
    // The explicit resets fix the order here: frames first, then windows.
    m_windows.reset();
}

// ---- text and positions ----

QString TextControl::text() const
{
    return document()->toPlainText();
}

void TextControl::setText(const QString &plainText)
{
    // Plain text replaces the whole content, formats and lists included.
    QTextCursor cursor(document());
    // The edit block makes removal, format reset and insertion a single undo step.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Removing the text leaves one empty block that can still hold the old paragraph and character
    // format. Both are reset before the insertion, or the new text would start in them.
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.insertText(plainText, QTextCharFormat());
    cursor.endEditBlock();
}

int TextControl::textLength() const
{
    // Qt counts the separator that closes the last paragraph, so an empty document has a
    // characterCount of 1 and a length of 0 here.
    return document()->characterCount() - 1;
}

int TextControl::selStart() const
{
    return textCursor().selectionStart();
}

void TextControl::setSelStart(int position)
{
    // onCursorPositionChanged also drops the mark, but it runs only when the caret really moves;
    // setting the same position again needs this line.
    m_cellMarkSelection.reset();
    QTextCursor cursor = textCursor();
    // setPosition moves the anchor along, so a selection that was there collapses. Positions
    // outside the text go to its nearest end.
    cursor.setPosition(std::clamp(position, 0, textLength()));
    setTextCursor(cursor);
}

int TextControl::selLength() const
{
    const QTextCursor cursor = textCursor();
    int end = cursor.selectionEnd();
    if (cursor.hasComplexSelection()) {
        // Qt keeps a selection of table cells at the last cell's start: it ends behind that
        // cell's text.
        int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
        cursor.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
        if (const QTextTable *table = cursor.currentTable(); table && rows > 0 && columns > 0)
            end = table->cellAt(firstRow + rows - 1, firstColumn + columns - 1).lastPosition();
    }
    // The mark counts only while anchor and position are still the pair that setSelLength stored.
    // With a cell's text from 10 to 14 and the pair (10, 14), the length is 4 + 1 = 5, the number
    // the caller had set.
    const bool withMark = m_cellMarkSelection
                          && m_cellMarkSelection->first == cursor.anchor()
                          && m_cellMarkSelection->second == cursor.position();
    return end - cursor.selectionStart() + (withMark ? 1 : 0);
}

void TextControl::setSelLength(int length)
{
    m_cellMarkSelection.reset();
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    // A length that reaches past the text is cut: in a text of 20, start 15 and length 10 end at
    // 20 and select 5.
    int end = std::clamp(start + length, 0, textLength());
    // A table cell's text ends in a mark of its own, one character that belongs to the cell.
    // Qt has none: the character behind a cell's text starts the next cell (or leaves the
    // table), so a selection that takes in the mark ends at the cell's last position instead
    // and counts the mark in its length.
    bool takesInMark = false;
    // Take a cell whose text runs from 10 to 14, so its lastPosition is 14. From 10, length 5
    // gives end 15, and 14 is the cell's last position: the mark is taken in and end goes back to
    // 14. Length 4 gives end 14, 13 is not the last position, and the selection stays as it is.
    if (length > 0 && end > start) {
        QTextCursor last(document());
        last.setPosition(end - 1);
        if (const QTextTable *table = last.currentTable()) {
            const QTextTableCell cell = table->cellAt(end - 1);
            takesInMark = cell.isValid() && cell.lastPosition() == end - 1;
        }
    }
    if (takesInMark)
        --end;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    // Must follow setTextCursor: the caret move it makes runs onCursorPositionChanged, which would
    // wipe a pair stored earlier.
    if (takesInMark)
        m_cellMarkSelection = std::pair(textCursor().anchor(), textCursor().position());
}

QString TextControl::selText() const
{
    return withLineFeeds(textCursor().selectedText());
}

void TextControl::setSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    DocumentAddition typed;
    // Text is weighed at three bytes for each UTF-16 unit, so 4 units count as 12; editByKey uses
    // the same measure. When admits refuses, nothing is inserted and the selection is not
    // replaced.
    typed.bytes = qint64(text.size()) * 3;
    if (!admits(cursor, typed))
        return;
    cursor.insertText(text);
    setTextCursor(cursor);
}

// Counts wrapped lines, not paragraphs, by walking the blocks from the start, so the cost grows
// with the position. If the first block wraps into 3 lines, a position in the second line of the
// second block gives 1 + 3 + 1 = 5.
int TextControl::lineFromPosition(int position) const
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    int line = 1;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block); // lays the block out when it is not yet
        const QTextLayout *textLayout = block.layout();
        const bool last = !block.next().isValid();
        // A block's length includes its separator, so the position of the separator still belongs
        // to this block. The last block also takes any position past the end, and the clamp below
        // puts it on that block's last line.
        if (position < block.position() + block.length() || last) {
            const QTextLine textLine = textLayout->lineForTextPosition(
                    std::clamp(position - block.position(), 0, block.length() - 1));
            return line + (textLine.isValid() ? textLine.lineNumber() : 0);
        }
        // A block without laid-out lines still counts as one; lineStartPosition counts the same
        // way, which keeps the two methods each other's inverse.
        line += std::max(1, textLayout->lineCount());
    }
    return line;
}

int TextControl::lineStartPosition(int line) const
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    int first = 1;
    for (QTextBlock block = document()->begin(); block.isValid() && line >= first;
         block = block.next()) {
        layout->blockBoundingRect(block);
        const QTextLayout *textLayout = block.layout();
        const int lines = std::max(1, textLayout->lineCount());
        if (line < first + lines) {
            const QTextLine textLine = textLayout->lineAt(line - first);
            // textStart counts from the start of the block, so the block's own position is added
            // to get a document position.
            return block.position() + (textLine.isValid() ? textLine.textStart() : 0);
        }
        first += lines;
    }
    return -1;
}

int TextControl::currentLine() const
{
    return lineFromPosition(textCursor().position());
}

int TextControl::currentColumn() const
{
    const int position = textCursor().position();
    // Counts from 0 at the start of the wrapped line, unlike the line number, which counts from 1.
    return position - lineStartPosition(lineFromPosition(position));
}

int TextControl::positionAtPoint(int xTwips, int yTwips) const
{
    return cursorForPosition(QPoint(twipsToPixels(xTwips), twipsToPixels(yTwips))).position();
}

int TextControl::positionOnLineAt(int xTwips, int yTwips) const
{
    const QPoint pos(twipsToPixels(xTwips), twipsToPixels(yTwips));
    const QTextCursor cursor = cursorForPosition(pos);
    const QRect caret = cursorRect(cursor);
    // cursorForPosition also answers for a point away from the text, which positionAtPoint passes
    // on. Here a point above or below the caret found gives -1. Only the height is checked, so a
    // point to the right of a line's end still gives a position.
    if (pos.y() < caret.top() || pos.y() > caret.bottom())
        return -1;
    return cursor.position();
}

int TextControl::tableInsert(int rows, int columns, int position)
{
    return m_tables->insert(rows, columns, position);
}

// ---- editing ----

void TextControl::setEditMode(int mode)
{
    // Modes out of range go to the nearest valid one, which relies on Editable being the lowest
    // value and ReadOnly the highest.
    m_editMode = std::clamp(mode, int(Editable), int(ReadOnly));
    applyEditMode();
}

void TextControl::applyEditMode()
{
    // Read-and-select stays writable for the widget: the key, paste and drop handlers let
    // through only what edits an input field.
    setReadOnly(m_editMode == ReadOnly);
    // Has to follow setReadOnly, which sets interaction flags of its own; for a read-only editor
    // those still allow selecting with the mouse.
    setTextInteractionFlags(m_editMode == ReadOnly ? Qt::NoTextInteraction
                                                   : Qt::TextEditorInteraction);
}

void TextControl::clip(int action)
{
    const QTextCursor cursor = textCursor();
    const bool removes = action == ClipCut || action == ClipDelete;
    // Without a selection, cutting and deleting have nothing to remove, so only a selection is
    // checked. In read-and-select mode the whole range must be open to editing, or nothing is
    // removed.
    if (removes && cursor.hasSelection()) {
        if (m_editMode == ReadOnly)
            return;
        if (m_editMode == ReadAndSelect
            && !lockedEditAllowed(cursor.selectionStart(), cursor.selectionEnd(), false, nullptr))
            return;
    }
    switch (action) {
    case ClipCut:
        cut();
        break;
    case ClipCopy:
        copy();
        break;
    case ClipPaste:
        if (m_editMode != ReadOnly)
            paste();
        break;
    case ClipDelete: {
        QTextCursor edit = textCursor();
        edit.removeSelectedText();
        // textCursor returns a copy, so the widget gets the changed cursor back.
        setTextCursor(edit);
        break;
    }
    default:
        break;
    }
}

bool TextControl::canCopy() const
{
    return textCursor().hasSelection();
}

bool TextControl::canUndo() const
{
    // Frames, headers and footers are edited in editors of their own: their changes count.
    return stepTarget(/*forward*/ false) != nullptr;
}

bool TextControl::canRedo() const
{
    return stepTarget(/*forward*/ true) != nullptr;
}

void TextControl::undo()
{
    // The qualified name matters: undo alone would call this method again. The other parts take
    // the step on their documents directly. redo works the same way.
    if (QTextDocument *target = stepTarget(/*forward*/ false))
        target == document() ? QTextEdit::undo() : target->undo();
}

void TextControl::redo()
{
    if (QTextDocument *target = stepTarget(/*forward*/ true))
        target == document() ? QTextEdit::redo() : target->redo();
}

// The part that takes the next undo or redo step: the header, footer or frame being edited,
// else the text, else any other part with a step left. Every part that canUndo counts is
// reachable, so stepping until none is left ends.
QTextDocument *TextControl::stepTarget(bool forward) const
{
    // Built in order of preference, and the first part with a step left wins. A part being edited
    // appears twice, which does no harm. If the active footer has no step left but the text has
    // one, the text takes it.
    QList<QTextDocument *> parts;
    QTextDocument *const headersAndFooters[] = {m_header, m_footer, m_firstHeader, m_firstFooter};
    // Runs parallel to headersAndFooters: the kind at an index names the document at the same
    // index, so both lists must keep the same order.
    const int kinds[] = {Header, Footer, FirstHeader, FirstFooter};
    for (int i = 0; i < 4; ++i)
        if (m_activeHeaderFooter == kinds[i])
            parts.append(headersAndFooters[i]);
    if (const int frame = m_frames->focused())
        parts.append(m_frames->content(frame));
    parts.append(document());
    for (QTextDocument *part : headersAndFooters)
        parts.append(part);
    for (const int frame : m_frames->ids())
        parts.append(m_frames->content(frame));
    for (QTextDocument *part : parts) {
        // The list can hold null for a part that does not exist, hence the check before the call.
        if (part && (forward ? part->isRedoAvailable() : part->isUndoAvailable()))
            return part;
    }
    return nullptr;
}

void TextControl::beginUndoGroup()
{
    // Groups nest, and only the outermost begin opens an edit block: after begin, begin, end, the
    // block is still open, and the second end closes it. The cursor is kept as a member so that
    // the same one closes the block.
    if (m_undoGroupDepth++ == 0) {
        m_undoGroupCursor = QTextCursor(document());
        m_undoGroupCursor.beginEditBlock();
    }
}

void TextControl::endUndoGroup()
{
    if (m_undoGroupDepth == 0)
        return; // an end without a begin: nothing is open
    if (--m_undoGroupDepth == 0) {
        m_undoGroupCursor.endEditBlock();
        // A null cursor lets go of the document between groups.
        m_undoGroupCursor = QTextCursor();
    }
}

void TextControl::setBulkUpdate(bool on)
{
    // Unlike undo groups this does not nest: a second on changes nothing, and the first off ends
    // it.
    if (m_bulkUpdate == on)
        return;
    m_bulkUpdate = on;
    viewport()->setUpdatesEnabled(!on);
    if (!on)
        viewport()->update();
}

bool TextControl::undoRecording() const
{
    return document()->isUndoRedoEnabled();
}

void TextControl::setUndoRecording(bool on)
{
    // Switching undo off also empties the document's undo stack, so switching it on again starts
    // without the earlier steps.
    document()->setUndoRedoEnabled(on);
    // The headers and footers too: a saved memo must not count their steps as changes.
    for (QTextDocument *part : {m_header, m_footer, m_firstHeader, m_firstFooter}) {
        if (part)
            part->setUndoRedoEnabled(on);
    }
    m_frames->setUndoRecording(on);
}

int TextControl::backColor() const
{
    return oleFromColor(palette().color(QPalette::Base));
}

void TextControl::setViewColor(int entry, int color)
{
    if (entry < 0 || entry >= int(m_viewColors.size()))
        return;
    m_viewColors[entry] = color;
    // Entry 0 also becomes the palette's Window colour; the other entries are only stored.
    if (entry == 0) {
        QPalette p = palette();
        p.setColor(QPalette::Window, colorFromOle(color));
        setPalette(p);
    }
}

void TextControl::setBackColor(int color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colorFromOle(color));
    setPalette(p);
}

// ---- notifications ----

void TextControl::onCursorPositionChanged()
{
    // The order counts: the typing format is settled before PosChange and ViewChanged go out, so
    // receivers that ask for the current format see the final one.
    m_cellMarkSelection.reset();
    adjustTypingFormat();
    if (customView()) {
        // Shows the caret at once after a move, even if the blinking had just hidden it.
        m_caretShown = true;
        scheduleViewUpdate(true);
        viewport()->update();
    }
    Q_EMIT PosChange();
    Q_EMIT ViewChanged();
}

void TextControl::adjustTypingFormat()
{
    // Typing at the border of a link must not lengthen the link; an input field grows from
    // its ends, since that is how the user fills it.
    const QTextCursor cursor = textCursor();
    // Only a bare caret is handled, since setCurrentCharFormat would apply the format to selected
    // text.
    if (!cursor.hasSelection()) {
        QTextCharFormat typing = cursor.charFormat();
        const int id = typing.intProperty(TextProperty::FieldId);
        if (id != 0 && typing.intProperty(TextProperty::FieldKind) != FieldInput) {
            const int position = cursor.position();
            // At the end of a link, the typing format comes from the character before the caret
            // while the one behind it is no longer in the link. So when the first lookup finds
            // another id, the character before is asked. Inside the link neither border matches
            // and typed text stays part of it.
            FieldRange range = fieldRangeAt(position);
            if (range.id != id)
                range = fieldRangeAt(position - 1);
            if (range.id == id && (position == range.start || position == range.end)) {
                for (int property : {TextProperty::FieldId,
                                     TextProperty::FieldKind,
                                     TextProperty::FieldData,
                                     TextProperty::FieldSetting})
                    typing.clearProperty(property);
                setCurrentCharFormat(typing);
            }
        }
    }
}

void TextControl::keyPressEvent(QKeyEvent *event)
{
    m_cellMarkSelection.reset();
    // The receiver gets the key code by reference and can change it. A swallowed key goes no
    // further, so no KeyPress follows.
    if (VirtualKeys::keySwallowed(*event, [this](int &keyCode, int shift) {
            Q_EMIT KeyDown(keyCode, shift);
        })) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Arrows and other keys without text, and shortcuts whose text is another control character,
    // skip KeyPress and go straight to editByKey.
    if (typed.size() == 1
        && (typed.at(0).isPrint() || typed.at(0) == u'\r' || typed.at(0) == u'\t'
            || typed.at(0) == u'\b')) {
        const int original = typed.at(0).unicode();
        int keyAscii = original;
        Q_EMIT KeyPress(keyAscii);
        // A receiver cancels the character by setting it to 0.
        if (keyAscii == 0) {
            event->accept();
            return;
        }
        if (keyAscii != original) {
            // The receiver typed another character in place of this one.
            QKeyEvent replaced(event->type(), Qt::Key_unknown, event->modifiers(),
                               QString(QChar(keyAscii)));
            // The new event carries Key_unknown, so only its text counts: a Return that became a
            // letter types the letter and starts no paragraph.
            editByKey(&replaced);
            event->accept();
            return;
        }
    }
    editByKey(event);
}

void TextControl::editByKey(QKeyEvent *event)
{
    if (m_editMode == ReadAndSelect && handleLockedKey(event))
        return;
    DocumentAddition typed;
    typed.bytes = qint64(event->text().size()) * 3;
    // Keys without text weigh 0 bytes and pass unchecked, so the caret can move even when admits
    // would refuse more text.
    if (typed.bytes > 0 && !admits(textCursor(), typed)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TextControl::keyReleaseEvent(QKeyEvent *event)
{
    if (VirtualKeys::keySwallowed(*event, [this](int &keyCode, int shift) {
            Q_EMIT KeyUp(keyCode, shift);
        })) {
        event->accept();
        return;
    }
    QTextEdit::keyReleaseEvent(event);
}

void TextControl::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_editMode == ReadAndSelect) {
        const QTextCursor cursor = textCursor();
        FieldRange field;
        // An event with neither text ends or clears a composition and inserts nothing, so it
        // passes. All others are checked, including the preedit text, so that a composition does
        // not start where its result could not go.
        if (event->commitString().isEmpty() && event->preeditString().isEmpty())
            return QTextEdit::inputMethodEvent(event);
        if (!lockedEditAllowed(cursor.selectionStart(), cursor.selectionEnd(), true, &field)) {
            event->ignore();
            return;
        }
    }
    QTextEdit::inputMethodEvent(event);
}

// Returns true when the key is dealt with, inserted or refused, and false when QTextEdit is to act
// on it.
bool TextControl::handleLockedKey(QKeyEvent *event)
{
    if (isLockedKeyNavigation(event))
        return false;
    QTextCursor cursor = textCursor();
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool remove = backspace || event->key() == Qt::Key_Delete
                        || event->matches(QKeySequence::Cut);
    if (remove) {
        // Without a selection, the range checked is the one character the key would remove: at 12,
        // Backspace gives 11 to 12 and Delete 12 to 13.
        if (from == to) {
            // Word-wise deletion could reach past the field: only single characters here.
            if (event->modifiers() & Qt::ControlModifier) {
                event->accept();
                return true;
            }
            (backspace ? from : to) += backspace ? -1 : 1;
        }
        // Backspace at the very start makes from -1; the maximum brings it back to 0.
        if (lockedEditAllowed(std::max(from, 0), to, false, nullptr))
            return false; // the editor removes it; the rest of the field keeps its format
        event->accept();
        return true;
    }
    if (event->matches(QKeySequence::Paste))
        return false; // checked in insertFromMimeData

    QString typed = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        typed = QString(QChar::LineSeparator); // a field stays inside its paragraph
    FieldRange field;
    if (!typed.isEmpty()
        && (typed.at(0).isPrint() || typed.at(0) == u'\t' || typed.at(0) == QChar::LineSeparator)
        && lockedEditAllowed(from, to, true, &field)) {
        // Text inserted with the format of the field's first character carries the field's
        // properties too, so it becomes part of the field even at its ends. A selection is
        // replaced.
        cursor.insertText(typed, charFormatAt(field.start));
        setTextCursor(cursor);
    }
    // Refused keys are accepted as well, because Qt passes an ignored key event on to the parent
    // widget.
    event->accept();
    return true;
}

void TextControl::mousePressEvent(QMouseEvent *event)
{
    m_cellMarkSelection.reset();
    const QPoint pos = event->position().toPoint();
    // Kept for mouseReleaseEvent, which tells a click from a drag by the distance between press
    // and release.
    m_pressPos = pos;
    Q_EMIT MouseDown(VirtualKeys::buttonState(event->button()),
                     VirtualKeys::shiftState(event->modifiers()),
                     pixelsToTwips(pos.x()),
                     pixelsToTwips(pos.y()));
    if (event->button() == Qt::LeftButton) {
        if (const int objectId = hitObject(pos)) {
            // A picture is selected as a whole, the way the user then moves or deletes it.
            QTextCursor cursor = cursorForPosition(pos);
            // The gap nearest to the point can lie on either side of the picture. With the gap at
            // 8, the picture is character 8 if that one carries the id, else character 7, and the
            // selection covers just that character.
            const int at = charFormatAt(cursor.position()).intProperty(TextProperty::ObjectId)
                                           == objectId
                                   ? cursor.position()
                                   : cursor.position() - 1;
            cursor.setPosition(at);
            cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
            setTextCursor(cursor);
            Q_EMIT ObjectClicked(objectId);
            event->accept();
            // Returning here keeps the press from QTextEdit, which would put the caret at the
            // point and lose the selection just made.
            return;
        }
    }
    if (m_activeHeaderFooter != 0)
        activateHeaderFooter(0); // a click into the text ends editing a header or footer
    QMouseEvent mapped = mappedMouse(*event);
    QTextEdit::mousePressEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
    event->accept(); // reported as MouseDown, whatever the editor made of it
}

QMouseEvent TextControl::mappedMouse(const QMouseEvent &event) const
{
    // Only the local position is translated; the scene and global positions stay, since the mouse
    // has not moved on the screen.
    const QPointF position = customView() ? editPosition(event.position()) : event.position();
    return QMouseEvent(event.type(),
                       position,
                       event.scenePosition(),
                       event.globalPosition(),
                       event.button(),
                       event.buttons(),
                       event.modifiers());
}

void TextControl::scrollWhileSelecting(const QMouseEvent &event)
{
    // Selecting past the edge of the custom view scrolls it.
    if (!customView() || !(event.buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event.position().toPoint();
    const QRect shown = viewport()->rect();
    // Scrolls by as many pixels as the mouse is past the edge, so farther out goes faster: with a
    // bottom of 399, a mouse at 419 scrolls by 20. The bar keeps the value in its range.
    if (pos.y() < shown.top())
        m_viewScrollV->setValue(m_viewScrollV->value() + pos.y() - shown.top());
    else if (pos.y() > shown.bottom())
        m_viewScrollV->setValue(m_viewScrollV->value() + pos.y() - shown.bottom());
}

void TextControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    QMouseEvent mapped = mappedMouse(*event);
    QTextEdit::mouseMoveEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
    scrollWhileSelecting(*event);
    if (event->buttons() == Qt::NoButton) {
        // Receivers of FieldMouseOver choose the pointer through this reference. Any value but
        // FieldCursorHand, and a place without a field, shows the text pointer.
        int cursorKind = FieldCursorDefault;
        if (const int fieldId = hitField(pos))
            Q_EMIT FieldMouseOver(fieldId, cursorKind);
        viewport()->setCursor(cursorKind == FieldCursorHand ? Qt::PointingHandCursor
                                                            : Qt::IBeamCursor);
    }
    // Last: a receiver's own cursor (the format painter's) holds until the next move.
    Q_EMIT MouseMove(VirtualKeys::buttonState(event->buttons()),
                     VirtualKeys::shiftState(event->modifiers()),
                     pixelsToTwips(pos.x()),
                     pixelsToTwips(pos.y()));
}

void TextControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    QMouseEvent mapped = mappedMouse(*event);
    QTextEdit::mouseReleaseEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
    // Sent after QTextEdit has handled the release, so receivers find the final selection.
    Q_EMIT MouseUp(VirtualKeys::buttonState(event->button()),
                   VirtualKeys::shiftState(event->modifiers()),
                   pixelsToTwips(pos.x()),
                   pixelsToTwips(pos.y()));
    const bool click = (pos - m_pressPos).manhattanLength() < QApplication::startDragDistance();
    // A picture selected by the press leaves a selection, so its release ends here and counts as
    // no click on a field.
    if (event->button() != Qt::LeftButton || !click || textCursor().hasSelection())
        return;
    if (const int fieldId = hitField(pos)) {
        Q_EMIT FieldClicked(fieldId);
        // Looked up only after FieldClicked, since a receiver may have edited the text and moved
        // the field.
        const FieldRange range = fieldRangeById(fieldId);
        const QTextCharFormat format = charFormatAt(range.start);
        const int kind = format.intProperty(TextProperty::FieldKind);
        if (kind == FieldLink) {
            Q_EMIT LinkActivated(fieldId, kind, format.stringProperty(TextProperty::FieldData));
        }
    }
}

void TextControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (const int objectId = hitObject(event->position().toPoint())) {
        Q_EMIT ObjectDblClicked(objectId);
        event->accept();
        return;
    }
    if (customView() && m_viewMode == PageView && !m_partEditor) {
        // A double click into a page's top or bottom margin edits its header or footer.
        if (const int kind = headerFooterAt(event->position())) {
            activateHeaderFooter(kind);
            event->accept();
            return;
        }
    }
    QMouseEvent mapped = mappedMouse(*event);
    QTextEdit::mouseDoubleClickEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
}

void TextControl::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_oleDropMode != 1)
        return QTextEdit::dragEnterEvent(event);
    oleDragOver(*event, OleDragEnter);
}

void TextControl::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_oleDropMode != 1)
        return QTextEdit::dragLeaveEvent(event);
    // Only there because the signal wants a reference; what a receiver writes into it on leaving
    // is not used.
    int effect = 0;
    Q_EMIT OLEDragOver(nullptr, effect, 0, 0, 0, OleDragLeave);
    event->accept();
}

void TextControl::oleDragOver(QDragMoveEvent &event, int state)
{
    // Starts from all actions the source offers, and the receiver narrows them down. Leaving 0
    // refuses the drag at this place.
    int effect = int(event.possibleActions()) & OleEffects;
    const QPointF at = event.position();
    Q_EMIT OLEDragOver(event.mimeData(),
                       effect,
                       VirtualKeys::shiftState(event.modifiers()),
                       at.x() * TwipsPerPixel,
                       at.y() * TwipsPerPixel,
                       state);
    effect &= OleEffects;
    if (effect == 0) {
        event.ignore();
        return;
    }
    event.setDropAction(Qt::DropAction(effect));
    event.accept();
}

void TextControl::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_oleDropMode == 1)
        return oleDragOver(*event, OleDragOverState);
    if (!customView())
        return QTextEdit::dragMoveEvent(event);
    // Drops land where the mouse is; in the custom view QTextEdit must be told that place.
    QDragMoveEvent mapped(editPosition(event->position()).toPoint(),
                          event->possibleActions(),
                          event->mimeData(),
                          event->buttons(),
                          event->modifiers());
    QTextEdit::dragMoveEvent(&mapped);
    // QTextEdit answered on the translated copy, so its action and acceptance are carried back to
    // the event that Qt reads.
    event->setDropAction(mapped.dropAction());
    event->setAccepted(mapped.isAccepted());
}

void TextControl::dropEvent(QDropEvent *event)
{
    if (m_oleDropMode == 1) {
        // The receiver decides, also on the edit mode.
        int effect = int(event->dropAction()) & OleEffects;
        const QPointF at = event->position();
        Q_EMIT OLEDragDrop(event->mimeData(),
                           effect,
                           VirtualKeys::shiftState(event->modifiers()),
                           at.x() * TwipsPerPixel,
                           at.y() * TwipsPerPixel);
        effect &= OleEffects;
        if (effect == 0) {
            // The source learns the action from the event. IgnoreAction tells it that nothing was
            // taken, so after a refused move it does not remove its own data.
            event->setDropAction(Qt::IgnoreAction);
            event->ignore();
            return;
        }
        event->setDropAction(Qt::DropAction(effect));
        event->accept();
        return;
    }
    if (m_editMode != Editable) {
        event->ignore();
        return;
    }
    if (!customView())
        return QTextEdit::dropEvent(event);
    QDropEvent mapped(editPosition(event->position()),
                      event->possibleActions(),
                      event->mimeData(),
                      event->buttons(),
                      event->modifiers());
    QTextEdit::dropEvent(&mapped);
    event->setDropAction(mapped.dropAction());
    event->setAccepted(mapped.isAccepted());
}

int TextControl::hitField(const QPoint &viewportPos) const
{
    const int at = characterAt(*this, viewportPos);
    // A format without the property gives 0, so 0 means no field, as it does for a point on no
    // character.
    return at < 0 ? 0 : charFormatAt(at).intProperty(TextProperty::FieldId);
}

int TextControl::hitObject(const QPoint &viewportPos) const
{
    const QTextCursor cursor = cursorForPosition(viewportPos);
    // The gap found can be before or behind the picture, so the characters on both sides are
    // tried, the one behind the gap first.
    for (int at : {cursor.position(), cursor.position() - 1}) {
        if (at < 0)
            continue;
        const QTextCharFormat format = charFormatAt(at);
        if (format.isImageFormat()) {
            const QRect caret = cursorRect(cursor);
            const qreal zoom = customView() ? scale() : 1;
            // The format holds the height in document pixels, while the caret and the point are in
            // view pixels. The picture is measured upward from the caret's bottom: height 50 at
            // zoom 2 makes 100, so with a bottom of 300 a y from 198 to 302 hits, 2 pixels of
            // slack included.
            const int height = int(format.toImageFormat().height() * zoom);
            if (viewportPos.y() >= caret.bottom() - height - 2
                && viewportPos.y() <= caret.bottom() + 2)
                return format.intProperty(TextProperty::ObjectId);
        }
    }
    return 0;
}

} // namespace qx::platform
