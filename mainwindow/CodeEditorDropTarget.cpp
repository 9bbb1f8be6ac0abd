/*
 * Decides what a drag over a code editor may do and passes a drop on to the memo window that
 * registered the editor. Events arrive through an event filter. Without the module's object the
 * filter handles them itself; with it, the filter only notes the event in m_pending, and the
 * module's own OLEDragOver or OLEDragDrop then picks it up. Both ways meet in the private
 * OLEDragOver, which gathers the facts, asks DecideDragOver and applies the decision to the Qt
 * event. m_owners links each registered editor to its window.
 */
#include "CodeEditorDropTarget.h"

#include "IMemoWindow.h"

#include <features/exchange/DropKinds.h>
#include <features/exchange/DroppedData.h>
#include <memosession/MemoContent.h>
#include <platform/com/ComObjects.h>
#include <platform/runtime/Trap.h>

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx {

// Works on its input alone and touches no window. The order counts: a current text memo ends the
// decision first, then a read-only editor or unusable data, and only then do the modifier keys
// choose. For example, an offer of 3 (copy and move) becomes 2 (move) with no key held and 1
// (copy) with Ctrl.
DragOverDecision DecideDragOver(const DragOverInput &in)
{
    DragOverDecision d;
    // The whole offer, possibly several bits, stands unless a later step narrows it.
    d.effect = in.offered;
    if (in.textMemoCurrent) {
        // The memo window switches its text editor on again itself.
        d.disableTextEditor = true;
        return d;
    }
    if (in.readOnly || !(in.hasText || in.hasRichText || in.hasFiles)) {
        d.effect = DropEffectNone;
        return d;
    }
    switch (in.shift) {
    case 0:
    case DropShiftShift:
        // Without Ctrl a drag moves, except when the source allows copying only: an offer of 1
        // stays 1, an offer of 3 becomes 2.
        d.effect = in.offered == DropEffectCopy ? DropEffectCopy : DropEffectMove;
        break;
    case DropShiftCtrl:
        d.effect = DropEffectCopy;
        break;
    case DropShiftCtrl | DropShiftShift:
        d.effect = DropEffectLink;
        break;
    default:
        break; // with Alt the source's offer stands
    }
    const bool fileDrag = !in.hasText && !in.hasRichText;
    // Comes after the modifier keys because it adjusts the effect they have chosen.
    if (fileDrag)
        d.effect = DropKinds::FileDropEffect(d.effect);
    d.caretFollowsMouse = !fileDrag;
    return d;
}

bool hasRichText(const QMimeData &data)
{
    // The same kind of text travels under several MIME names; one of them is enough.
    return data.hasFormat(u"text/rtf"_s) || data.hasFormat(u"application/rtf"_s)
           || data.hasFormat(u"text/richtext"_s);
}

bool hasFileList(const QMimeData &data)
{
    return DroppedData::offersLocalFiles(data);
}

std::unique_ptr<QObject> CreateOLEDropTarget(const QString &programFolder)
{
    std::unique_ptr<QObject> object;
    platform::Attempt([&] {
        platform::com::_OLEDropTarget *target = nullptr;
        // The typed pointer only serves this call. The constructor finds the interface again by a
        // cast on the returned object.
        object = platform::com::CreateObjectAs(QString::fromLatin1(
                                                       platform::com::OLEDropTargetProgId),
                                               programFolder,
                                               target);
    });
    return object;
}

CodeEditorDropTarget::CodeEditorDropTarget(QObject *parent)
    : QObject(parent)
{}

CodeEditorDropTarget::CodeEditorDropTarget(std::unique_ptr<QObject> library, QObject *parent)
    : QObject(parent)
    , m_libraryObject(std::move(library))
    , m_library(qobject_cast<platform::com::_OLEDropTarget *>(m_libraryObject.get()))
{
    // The cast gives null for a missing object and for one without the interface; the editors'
    // events are then read directly.
    if (m_library)
        m_library->setEvents(this);
}

CodeEditorDropTarget::~CodeEditorDropTarget()
{
    // The module's object is freed only after this body, as a member, so it must let go of this
    // receiver first.
    if (m_library)
        m_library->setEvents(nullptr);
}

void CodeEditorDropTarget::RegUnregDragDrop(QWidget *editor, IMemoWindow *owner, bool bRegister)
{
    if (!editor)
        return;
    // A registration without an owner falls through and is treated as a revocation.
    if (bRegister && owner) {
        // The module is told of an editor once. Registering the same editor again only replaces
        // its owner.
        if (m_library && !m_owners.contains(editor))
            m_library->RegisterDropTarget(editor);
        m_owners.insert(editor, owner);
        editor->setAcceptDrops(true);
        // Installed after the module's: this one sees each event first and notes its editor.
        editor->installEventFilter(this);
        // An editor destroyed without being revoked must not leave its address behind as a key.
        connect(editor, &QObject::destroyed, this, [this](QObject *gone) { m_owners.remove(gone); });
        return;
    }
    // Has to come before the removal below, since m_owners tells whether the module knows the
    // editor.
    if (m_library && m_owners.contains(editor))
        m_library->RevokeDropTarget(editor);
    m_owners.remove(editor);
    editor->removeEventFilter(this);
    editor->setAcceptDrops(false);
}

bool CodeEditorDropTarget::isRegistered(const QWidget *editor) const
{
    return m_owners.contains(editor);
}

bool CodeEditorDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    IMemoWindow *owner = m_owners.value(watched);
    if (!owner)
        return QObject::eventFilter(watched, event);
    // The cast holds because RegUnregDragDrop, which takes a QWidget, is the only place that adds
    // keys.
    auto *editor = static_cast<QWidget *>(watched);
    // The drag that switched the text editor off is over.
    if (event->type() == QEvent::DragLeave || event->type() == QEvent::Drop)
        owner->setTextEditorEnabled(true);
    if (m_library) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Enter and move events derive from QDropEvent, so one pointer type serves all three.
            // The pointer is valid only while this event is being delivered.
            m_pending = {editor, owner, static_cast<QDropEvent *>(event)};
            break;
        default:
            break;
        }
        return false; // the module's filter turns it into its events
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        OLEDragOver(*editor, *owner, *static_cast<QDropEvent *>(event));
        // True ends the handling here, so the editor's own drag code does not see the event.
        return true;
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop: {
        auto &drop = *static_cast<QDropEvent *>(event);
        owner->OLEDragDropAllround(drop, platform::VirtualKeys::shiftState(drop.modifiers()));
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

namespace {

// The action can be returned as an effect because the bit values agree; an ignored event counts as
// no effect.
int effectOf(const QDropEvent &event)
{
    return event.isAccepted() ? int(event.dropAction()) : DropEffectNone;
}

} // namespace

void CodeEditorDropTarget::OLEDragOver(const std::shared_ptr<platform::com::_DataObject> &,
                                       int &Effect,
                                       int,
                                       int,
                                       float,
                                       float,
                                       int State)
{
    // Taking the event out also empties m_pending, so a pointer to a finished event is not used a
    // second time. A leave discards it unused.
    const PendingEvent pending = std::exchange(m_pending, {});
    if (State == platform::com::DragLeave || !pending.event)
        return;
    OLEDragOver(*pending.editor, *pending.owner, *pending.event);
    Effect = effectOf(*pending.event);
}

void CodeEditorDropTarget::OLEDragDrop(const std::shared_ptr<platform::com::_DataObject> &,
                                       int &Effect,
                                       int,
                                       int Shift,
                                       float,
                                       float)
{
    const PendingEvent pending = std::exchange(m_pending, {});
    if (!pending.event)
        return;
    // Uses the module's shift state, where the direct path in eventFilter derives it from the
    // event's modifiers.
    pending.owner->OLEDragDropAllround(*pending.event, Shift);
    Effect = effectOf(*pending.event);
}

void CodeEditorDropTarget::OLEDragOver(QWidget &editor, IMemoWindow &owner, QDropEvent &event)
{
    const QMimeData *data = event.mimeData();
    DragOverInput in;
    in.textMemoCurrent = owner.elementType() == MemoContent::TextMemo;
    in.readOnly = owner.isCodeEditorReadOnly();
    in.hasFiles = data && hasFileList(*data);
    // The plain text of a file drag names its files; the drag is one of files.
    in.hasText = data && data->hasText() && !in.hasFiles;
    in.hasRichText = data && hasRichText(*data);
    in.shift = platform::VirtualKeys::shiftState(event.modifiers());
    // Masks off other bits of Qt's actions: TargetMoveAction, 0x8002, comes out as 2, a plain
    // move.
    in.offered = int(event.possibleActions()) & (DropEffectCopy | DropEffectMove | DropEffectLink);
    const DragOverDecision d = DecideDragOver(in);

    if (d.disableTextEditor)
        owner.setTextEditorEnabled(false);
    if (d.effect == DropEffectNone) {
        event.setDropAction(Qt::IgnoreAction);
        event.ignore();
        return;
    }
    // One action is chosen; an offer left as it is keeps the source's proposal.
    const auto action = Qt::DropAction(d.effect);
    // An unchanged offer of several bits, such as 3 with Alt held, names no single action, so the
    // source's proposal is accepted. An unchanged offer of 1 is set explicitly as copy.
    if (d.effect == in.offered
        && !(d.effect == DropEffectCopy || d.effect == DropEffectMove || d.effect == DropEffectLink))
        event.acceptProposedAction();
    else {
        event.setDropAction(action);
        event.accept();
    }
    // The focus moves only when the caret really did.
    if (d.caretFollowsMouse && owner.moveCodeCaretTo(event.position().toPoint()))
        editor.setFocus(Qt::OtherFocusReason);
}

} // namespace qx
