/*
 * Keeps a list of frames, each with a geometry, a text document it owns and an editor laid over
 * the control's viewport. insert(), remove() and setGeometry() check the request, change the list
 * and then push a Step; undo and redo run the same add(), take() and move() but push nothing. A
 * document has one owner at a time, the Frame while it is shown and the Step while it is not, so
 * its text survives removal and return. Editor rectangles derive from geometry, zoom and view
 * position, and place() must run again when one of these changes.
 */
#include "TextFrames.h"

#include "DocumentLimits.h"
#include "TextControl.h"

#include <platform/runtime/SafeResources.h>
#include <platform/runtime/Twips.h>

#include <QAbstractUndoItem>
#include <QTextDocument>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

constexpr double TwipsPerPixelF = TwipsPerPixel;

} // namespace

// One step of the control's undo: a frame comes, goes or moves. The frames' own object may be
// gone when the document's undo history is deleted later; the step then does nothing.
class TextFrames::Step final : public QAbstractUndoItem
{
public:
    enum Kind { Added, Removed, Moved };

    // The change has already been made when a step is built, because appending it to the undo
    // stack does not run redo(). Only a removal brings content along; an added frame still holds
    // its own, and undo() collects it.
    Step(TextFrames &frames, Kind kind, int frameId, const TextFrameGeometry &before,
         const TextFrameGeometry &after, std::unique_ptr<QTextDocument> content)
        : m_frames(&frames)
        , m_kind(kind)
        , m_id(frameId)
        , m_before(before)
        , m_after(after)
        , m_content(std::move(content))
    {}

    void undo() override
    {
        if (!m_frames)
            return;
        switch (m_kind) {
        case Added:
            m_content = m_frames->take(m_id);
            break;
        case Removed:
            // The frame comes back under its old id, so other steps that name the id still find
            // it.
            m_frames->add(m_id, m_before, std::move(m_content));
            break;
        case Moved:
            m_frames->move(m_id, m_before);
            break;
        }
    }

    void redo() override
    {
        if (!m_frames)
            return;
        switch (m_kind) {
        case Added:
            m_frames->add(m_id, m_after, std::move(m_content));
            break;
        case Removed:
            m_content = m_frames->take(m_id);
            break;
        case Moved:
            m_frames->move(m_id, m_after);
            break;
        }
    }

private:
    QPointer<TextFrames> m_frames;
    Kind m_kind;
    int m_id;
    TextFrameGeometry m_before;
    TextFrameGeometry m_after;
    std::unique_ptr<QTextDocument> m_content; // while the frame is not there
};

TextFrames::TextFrames(TextControl &control)
    : m_control(control)
{}

// The editors are children of the viewport, not of the frames, so they are deleted here, while the
// documents they show still exist; m_frames goes after this body. If the viewport went first, the
// QPointer is null and delete does nothing.
TextFrames::~TextFrames()
{
    for (const auto &frame : m_frames)
        delete frame->editor.data();
}

// Null for an unknown id. A Frame sits on the heap, so the pointer stays valid when m_frames
// grows; it ends with take() or reset().
TextFrames::Frame *TextFrames::find(int frameId) const
{
    for (const auto &frame : m_frames) {
        if (frame->id == frameId)
            return frame.get();
    }
    return nullptr;
}

// The document takes over the step. With undo switched off the step dies here, and a removed
// frame's text with it. Change goes out either way.
void TextFrames::pushStep(std::unique_ptr<Step> step)
{
    if (m_control.document()->isUndoRedoEnabled())
        m_control.document()->appendUndoItem(step.release());
    Q_EMIT m_control.Change();
}

int TextFrames::insert(const TextFrameGeometry &geometry)
{
    if (m_control.editMode() != TextControl::Editable || !DocumentLimits::Check(geometry).isEmpty())
        return 0;
    DocumentAddition frame;
    frame.textFrames = 1;
    if (!m_control.admits(m_control.textCursor(), frame))
        return 0;
    const int id = m_nextId++;
    auto content = std::make_unique<SafeTextDocument>();
    content->setDefaultFont(m_control.document()->defaultFont());
    add(id, geometry, std::move(content));
    pushStep(std::make_unique<Step>(*this, Step::Added, id, geometry, geometry, nullptr));
    if (Frame *frame = find(id); frame && frame->editor)
        frame->editor->setFocus();
    return id;
}

bool TextFrames::remove(int frameId)
{
    const std::optional<TextFrameGeometry> before = geometry(frameId);
    if (!before || m_control.editMode() != TextControl::Editable)
        return false;
    // The geometry was copied above because take() ends the frame. The document moves into the
    // step, which gives it back on undo.
    auto step = std::make_unique<Step>(*this, Step::Removed, frameId, *before, *before, take(frameId));
    pushStep(std::move(step));
    return true;
}

QList<int> TextFrames::ids() const
{
    QList<int> list;
    for (const auto &frame : m_frames)
        list.append(frame->id);
    return list;
}

std::optional<TextFrameGeometry> TextFrames::geometry(int frameId) const
{
    if (const Frame *frame = find(frameId))
        return frame->geometry;
    return std::nullopt;
}

bool TextFrames::setGeometry(int frameId, const TextFrameGeometry &geometry)
{
    const std::optional<TextFrameGeometry> before = this->geometry(frameId);
    if (!before || m_control.editMode() != TextControl::Editable
        || !DocumentLimits::Check(geometry).isEmpty())
        return false;
    // An unchanged geometry counts as success, but makes no step and no Change signal.
    if (*before == geometry)
        return true;
    move(frameId, geometry);
    pushStep(std::make_unique<Step>(*this, Step::Moved, frameId, *before, geometry, nullptr));
    return true;
}

QTextDocument *TextFrames::content(int frameId) const
{
    const Frame *frame = find(frameId);
    return frame ? frame->content.get() : nullptr;
}

int TextFrames::focused() const
{
    for (const auto &frame : m_frames) {
        if (frame->editor && frame->editor->hasFocus())
            return frame->id;
    }
    return 0;
}

// Shared by insert(), reset() and the steps; it pushes no step itself. Null content becomes an
// empty document, so a listed frame has one from the start. m_nextId moves past the id: loaded
// frames 3 and 7 make the next one 8.
void TextFrames::add(int frameId, const TextFrameGeometry &geometry, std::unique_ptr<QTextDocument> content)
{
    auto frame = std::make_unique<Frame>();
    frame->id = frameId;
    frame->geometry = geometry;
    frame->content = content ? std::move(content) : std::make_unique<SafeTextDocument>();
    m_nextId = std::max(m_nextId, frameId + 1);
    createEditor(*frame);
    m_frames.push_back(std::move(frame));
    place();
    m_control.viewport()->update();
}

// Takes the frame out of the list and hands its document to the caller; null for an unknown id.
// deleteLater() keeps the editor object alive until the event loop runs, in case the call came
// from the editor itself.
std::unique_ptr<QTextDocument> TextFrames::take(int frameId)
{
    for (auto it = m_frames.begin(); it != m_frames.end(); ++it) {
        if ((*it)->id != frameId)
            continue;
        std::unique_ptr<Frame> frame = std::move(*it);
        m_frames.erase(it);
        if (frame->editor) {
            frame->editor->hide();
            frame->editor->deleteLater();
            // The editor must not paint a document that goes with the undo step.
            frame->editor->showDocument(nullptr);
        }
        m_control.viewport()->update();
        return std::move(frame->content);
    }
    return nullptr;
}

void TextFrames::move(int frameId, const TextFrameGeometry &geometry)
{
    if (Frame *frame = find(frameId)) {
        frame->geometry = geometry;
        styleEditor(*frame);
        place();
        m_control.viewport()->update();
    }
}

void TextFrames::createEditor(Frame &frame)
{
    auto *editor = new TextControl(m_control.viewport());
    editor->makePartEditor();
    editor->setObjectName(u"TextFrame%1"_s.arg(frame.id));
    editor->showDocument(frame.content.get());
    editor->setZoom(m_control.zoom());
    // The frame's text is the document's: its changes are the control's.
    connect(editor, &TextControl::Change, &m_control, &TextControl::Change);
    // Has to be set before styleEditor(), which reads the editor from the frame and returns early
    // without one.
    frame.editor = editor;
    styleEditor(frame);
    editor->show();
}

void TextFrames::styleEditor(Frame &frame)
{
    TextControl *editor = frame.editor;
    if (!editor)
        return;
    const double zoom = m_control.zoom() / 100.0;
    const TextFrameGeometry &g = frame.geometry;
    editor->setFrameStyle(g.BorderWidth > 0 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    // A border that is wanted stays at least 1 pixel wide, even when a low zoom would round it to
    // 0.
    editor->setLineWidth(g.BorderWidth > 0 ? std::max(1, int(std::lround(g.BorderWidth * zoom / TwipsPerPixelF))) : 0);
    const auto px = [&](int twips) {
        return int(std::lround(twips * zoom / TwipsPerPixelF));
    };
    editor->m_partMargins = QMargins(px(g.DistanceLeft), px(g.DistanceTop), px(g.DistanceRight),
                                     px(g.DistanceBottom));
    editor->updateView();
}

// Replaces all frames without undo steps. The editors let go of their documents before
// m_frames.clear() destroys them. Numbering starts over, and add() raises it past the stored ids.
void TextFrames::reset(std::vector<StoredTextFrame> &&frames)
{
    for (const auto &frame : m_frames) {
        if (frame->editor) {
            frame->editor->hide();
            frame->editor->showDocument(nullptr);
            frame->editor->deleteLater();
        }
    }
    m_frames.clear();
    m_nextId = 1;
    for (StoredTextFrame &stored : frames)
        add(stored.Id, stored.Geometry, std::move(stored.Content));
}

QList<DocumentParts::Frame> TextFrames::partsToSave() const
{
    QList<DocumentParts::Frame> parts;
    for (const auto &frame : m_frames)
        parts.append({frame->id, frame->geometry, frame->content.get()});
    return parts;
}

QList<PageParts::Frame> TextFrames::partsToPaint() const
{
    QList<PageParts::Frame> parts;
    for (const auto &frame : m_frames)
        parts.append({frame->geometry, frame->content.get()});
    return parts;
}

QList<const QTextDocument *> TextFrames::contents() const
{
    QList<const QTextDocument *> list;
    for (const auto &frame : m_frames)
        list.append(frame->content.get());
    return list;
}

void TextFrames::place()
{
    const double zoom = m_control.zoom() / 100.0;
    const qreal origin = m_control.document()->documentMargin();
    for (const auto &frame : m_frames) {
        if (!frame->editor)
            continue;
        const TextFrameGeometry &g = frame->geometry;
        // The position is passed without zoom, in document coordinates, while the size is scaled
        // by hand. toAlignedRect() rounds outwards, so a fraction of a pixel does not cut an edge.
        const QPointF topLeft = m_control.documentToViewport(
                QPointF(origin + g.Left / TwipsPerPixelF, origin + g.Top / TwipsPerPixelF));
        const QSizeF size(g.Width / TwipsPerPixelF * zoom, g.Height / TwipsPerPixelF * zoom);
        frame->editor->setGeometry(QRectF(topLeft, size).toAlignedRect());
    }
}

// styleEditor() and place() read the control's zoom, not percent, so the control must have its new
// zoom before this call.
void TextFrames::setZoom(int percent)
{
    for (const auto &frame : m_frames) {
        if (frame->editor) {
            frame->editor->setZoom(percent);
            styleEditor(*frame);
        }
    }
    place();
}

bool TextFrames::canUndo() const
{
    for (const auto &frame : m_frames) {
        if (frame->content->isUndoAvailable())
            return true;
    }
    return false;
}

// Reaches the frames in the list now, not those held by an undo step or added later. Switching off
// also clears each text's undo history.
void TextFrames::setUndoRecording(bool on)
{
    for (const auto &frame : m_frames)
        frame->content->setUndoRedoEnabled(on);
}

} // namespace qx::platform
