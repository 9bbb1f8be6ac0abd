// Drags over the text editor and its frame: the offered effect, the drop marker at the
// character under the drag, and the place where a drop goes in.
#include "MemoTextDrops.h"

#include <core/Global.h>
#include <features/exchange/DropKinds.h>
#include <features/exchange/DroppedData.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/textcontrol/TextControl.h>

#include <QDropEvent>
#include <QFrame>
#include <QMimeData>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace DropKinds;

namespace {

// The frame filter passes state 0 for a drag entering, 1 for it leaving and 2 for a move; the
// handler tells only 1 apart.
constexpr int DragLeave = 1;
constexpr int MarkerWidthTwips = 30;
// At 96 dpi a pixel is 1440 / 96 = 15 twips, so the upward search moves one pixel row at a time.
constexpr int UpwardStepTwips = 15;

// The text area's frame takes the drags that its text editor cannot: while the editor is
// switched off (the program in the background), a drag over it reaches the frame instead.
// The points are passed on in the editor's own coordinates.
class FrameDrops final : public QObject
{
public:
    // Being a child of the frame, the filter is deleted with it; the editor is held by reference
    // only and has to outlive it.
    FrameDrops(QFrame &frame, platform::TextControl &editor)
        : QObject(&frame)
        , m_editor(editor)
    {
        frame.setAcceptDrops(true);
        frame.installEventFilter(this);
    }

    // Both callbacks must be set before the first drag event arrives, because eventFilter calls
    // them unchecked and an empty std::function throws.
    std::function<void(const QMimeData *, int &, int, double, double, int)> dragOver;
    std::function<void(const QMimeData *, int &, int, double, double)> drop;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Handled before the cast below, since a leave event is no QDropEvent and has neither data
        // nor a position. The effect is a dummy that nobody reads.
        if (type == QEvent::DragLeave) {
            int effect = EffectNone;
            dragOver(nullptr, effect, 0, 0, 0, DragLeave);
            return true;
        }
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return QObject::eventFilter(watched, event);
        // Enter and move events derive from QDropEvent, so one cast serves all three remaining
        // types.
        auto &drag = *static_cast<QDropEvent *>(event);
        // mapFrom requires the watched frame to be an ancestor of the editor's viewport.
        const QPoint at = m_editor.viewport()->mapFrom(static_cast<QWidget *>(watched),
                                                       drag.position().toPoint());
        const double x = platform::pixelsToTwips(at.x());
        const double y = platform::pixelsToTwips(at.y());
        const int shift = platform::VirtualKeys::shiftState(drag.modifiers());
        // A drop carries its one chosen action, while enter and move carry the whole set allowed,
        // for example copy and move as 1 + 2 = 3. The mask drops Qt's extra bits: TargetMoveAction
        // 0x8002 becomes 2.
        int effect = int(type == QEvent::Drop ? drag.dropAction() : drag.possibleActions())
                     & (EffectCopy | EffectMove | EffectLink);
        if (type == QEvent::Drop)
            drop(drag.mimeData(), effect, shift, x, y);
        else
            dragOver(drag.mimeData(), effect, shift, x, y, type == QEvent::DragEnter ? 0 : 2);
        if (effect == EffectNone) {
            drag.setDropAction(Qt::IgnoreAction);
            drag.ignore();
        } else {
            // The effect numbers equal Qt's drop actions, so a cast is enough. accept() keeps the
            // action set here, whereas acceptProposedAction() would put the proposed one back.
            drag.setDropAction(Qt::DropAction(effect));
            drag.accept();
        }
        return true;
    }

private:
    platform::TextControl &m_editor;
};

} // namespace

// Drags reach the same two handlers by two routes, the frame's filter and the editor's own
// signals, so both give the same answers.
MemoTextDrops::MemoTextDrops(QFrame &fraRTF, platform::TextControl &editor, Hooks hooks)
    : QObject(&fraRTF)
    , rtfText(editor)
    , m_hooks(std::move(hooks))
{
    auto *frame = new FrameDrops(fraRTF, rtfText);
    frame->dragOver =
            [this](const QMimeData *data, int &effect, int shift, double x, double y, int state) {
                fraRTF_OLEDragOver(data, effect, shift, x, y, state);
            };
    frame->drop = [this](const QMimeData *data, int &effect, int shift, double x, double y) {
        fraRTF_OLEDragDrop(data, effect, shift, x, y);
    };
    rtfText.setOLEDropMode(1);
    // As a child of the viewport, the marker can use cursorRect's viewport coordinates without
    // mapping.
    shapeTextFrame = new QFrame(rtfText.viewport());
    shapeTextFrame->setObjectName(u"shapeTextFrame"_s);
    shapeTextFrame->setStyleSheet(u"border: 1px solid #FF0000; background: transparent;"_s);
    shapeTextFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    shapeTextFrame->hide();
    // The connection has to be direct: the handler writes its answer into the emitter's int, which
    // a queued call could not do.
    connect(&rtfText,
            &platform::TextControl::OLEDragOver,
            this,
            &MemoTextDrops::fraRTF_OLEDragOver,
            Qt::DirectConnection);
    connect(
            &rtfText,
            &platform::TextControl::OLEDragDrop,
            this,
            [this](const QMimeData *data, int &effect, int shift, double x, double y) {
                fraRTF_OLEDragDrop(data, effect, shift, x, y);
            },
            Qt::DirectConnection);
}

// Effect comes in as the actions the source allows and goes out as the answer; a leaving drag only
// takes the marker away.
void MemoTextDrops::fraRTF_OLEDragOver(
        const QMimeData *Data, int &Effect, int Shift, double X, double Y, int State)
{
    if (State == DragLeave || !Data) {
        shapeTextFrame->hide();
        return;
    }
    const bool offered = Data->hasText() || Data->hasFormat(u"text/rtf"_s)
                         || Data->hasFormat(u"application/rtf"_s) || Data->hasUrls()
                         || Data->hasFormat(u"message/rfc822"_s);
    if (!m_hooks.takesDrops() || !offered) {
        Global::OleDragOverText = false;
        Effect = EffectNone;
        shapeTextFrame->hide();
        return;
    }
    Global::OleDragOverText = true;
    Effect = EditorDragOverEffect(Shift, Effect);
    // Local files narrow the effect a second time, starting from the result of the shift state
    // above.
    if (DroppedData::offersLocalFiles(*Data))
        Effect = FileDropEffect(Effect);
    // Effect is already set here, so an error while placing the marker does not cost the drag its
    // answer.
    platform::IgnoreErrors([&] { showDropMarker(int(X), int(Y)); });
}

void MemoTextDrops::hideMarker()
{
    shapeTextFrame->hide();
}

void MemoTextDrops::showDropMarker(int X, int Y)
{
    const int p = rtfText.positionOnLineAt(X, Y);
    // Covers position 0 as well as no position at all. The fallbacks of textInsertionPoint are not
    // used, so a place without a position of its own shows no marker even where a drop would still
    // go in.
    if (p < 1) {
        shapeTextFrame->hide();
        return;
    }
    QTextCursor at(rtfText.document());
    at.setPosition(p);
    const QRect caret = rtfText.cursorRect(at);
    const int width = platform::twipsToPixels(MarkerWidthTwips);
    // One pixel to the left makes the outline straddle the caret: at 96 dpi a caret at x = 50
    // gives a marker 2 pixels wide on 49 and 50.
    shapeTextFrame->setGeometry(caret.left() - 1, caret.top(), width, caret.height());
    shapeTextFrame->raise();
    shapeTextFrame->show();
}

void MemoTextDrops::fraRTF_OLEDragDrop(
        const QMimeData *Data, int &Effect, int Shift, double X, double Y)
{
    if (!Data) {
        Effect = EffectNone;
        return;
    }
    Effect = m_hooks.drop(DroppedData::read(*Data, Shift), Effect, Shift, float(X), float(Y));
}

// Tries the exact place, then the end of the text, then the rows above; X and Y are twips, as in
// the drag handlers.
int MemoTextDrops::textInsertionPoint(int X, int Y) const
{
    const int p = rtfText.positionOnLineAt(X, Y);
    if (p >= 0)
        return p;
    QTextCursor end(rtfText.document());
    end.movePosition(QTextCursor::End);
    // cursorRect gives pixels, so the top of the last line is converted before it is compared with
    // Y.
    const int endTop = platform::pixelsToTwips(rtfText.cursorRect(end).top());
    if (Y >= endTop)
        return rtfText.textLength();
    // Y itself has been tried, so the search starts one step higher: from Y = 100 it tries 85, 70
    // and so on down to 10, with X unchanged.
    for (int y = Y - UpwardStepTwips; y >= 0; y -= UpwardStepTwips) {
        if (const int found = rtfText.positionOnLineAt(X, y); found >= 0)
            return found;
    }
    return -1;
}

} // namespace qx
