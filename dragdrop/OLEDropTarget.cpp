/*
 * Turns Qt's drag events on registered windows into the host's events and gives the host's chosen
 * effect back to the drag source. Registration installs the object as the window's event filter.
 * The filter makes a data object on enter, shares it through m_current with the moves that follow
 * and lets it go on leave, while a drop makes a fresh one. In dragOver and drop the effect starts
 * as everything the source allows, the host may change it, and answer turns the result into a Qt
 * action.
 */
#include "OLEDropTarget.h"
#include "DataObject.h"

#include <platform/runtime/ComError.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx::dragdrop {

using namespace platform::com;

namespace {

// Marks a window as a drop target of whichever object registered it.
constexpr char RegisteredProperty[] = "qxOleDropTarget";
// Qt's values for copy, move and link, so effects and Qt actions can be masked with each other
// without conversion.
constexpr int AllEffects = 1 | 2 | 4;

} // namespace

int ButtonBits(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? DropButtonLeft : 0)
           | (buttons & Qt::RightButton ? DropButtonRight : 0)
           | (buttons & Qt::MiddleButton ? DropButtonMiddle : 0);
}

int ShiftBits(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? DropKeyShift : 0)
           | (modifiers & Qt::ControlModifier ? DropKeyCtrl : 0)
           | (modifiers & Qt::AltModifier ? DropKeyAlt : 0);
}

OLEDropTarget::~OLEDropTarget()
{
    // Clearing the mark lets another drop target register the window later.
    for (QObject *window : std::as_const(m_windows))
        window->setProperty(RegisteredProperty, {});
}

void OLEDropTarget::RegisterDropTarget(QWidget *hWnd)
{
    // The mark sits on the window itself, so a registration by another OLEDropTarget is refused as
    // well. A null window gets the same error.
    if (!hWnd || hWnd->property(RegisteredProperty).toBool())
        throw Error(ErrAlreadyRegistered,
                    u"Drag-drop registration has already been called"_s,
                    u"OLEDropTarget"_s);
    hWnd->setProperty(RegisteredProperty, true);
    hWnd->setAcceptDrops(true);
    hWnd->installEventFilter(this);
    m_windows.insert(hWnd);
    // Takes a dying window out of the set, so that the destructor never writes a property on a
    // deleted object.
    connect(hWnd, &QObject::destroyed, this, [this](QObject *gone) { m_windows.remove(gone); });
}

void OLEDropTarget::RevokeDropTarget(QWidget *hWnd)
{
    // A window that this object did not register is left alone, so another target's registration
    // survives.
    if (!hWnd || !m_windows.remove(hWnd))
        return;
    hWnd->removeEventFilter(this);
    hWnd->setAcceptDrops(false);
    hWnd->setProperty(RegisteredProperty, {});
}

bool OLEDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_windows.contains(watched))
        return QObject::eventFilter(watched, event);
    auto &window = static_cast<QWidget &>(*watched);
    switch (event->type()) {
    case QEvent::DragEnter:
        // Qt's enter and move events derive from QDropEvent, so one cast serves enter, move and
        // drop.
        m_current = std::make_shared<DataObject>(static_cast<QDropEvent *>(event)->mimeData());
        dragOver(window, *static_cast<QDropEvent *>(event), DragEnter);
        return true;
    case QEvent::DragMove:
        dragOver(window, *static_cast<QDropEvent *>(event), DragOver);
        return true;
    case QEvent::DragLeave: {
        // A leave has no position and no answer to give, so the host gets zeros and whatever it
        // writes here is dropped.
        int ignored = 0;
        if (m_events && m_current)
            m_events->OLEDragOver(m_current, ignored, 0, 0, 0, 0, DragLeave);
        m_current.reset();
        return true;
    }
    case QEvent::Drop:
        drop(window, *static_cast<QDropEvent *>(event));
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

namespace {

// The host's answer goes back to the source: nothing, or one of the allowed actions.
void answer(QDropEvent &event, int effect)
{
    // If the source allows copy and move (3) and the host answers move and link (6), 6 & 3 leaves
    // move (2).
    effect &= int(event.possibleActions()) & AllEffects;
    if (effect == 0) {
        event.setDropAction(Qt::IgnoreAction);
        event.ignore();
        return;
    }
    // The proposed action wins if the host left it in. Otherwise the first match of copy, move,
    // link is taken: with 2 left and copy proposed, the loop passes 1 and sets move.
    if (effect & int(event.proposedAction()))
        event.setDropAction(event.proposedAction());
    else
        for (const int action : {1, 2, 4})
            if (effect & action) {
                event.setDropAction(Qt::DropAction(action));
                break;
            }
    event.accept();
}

} // namespace

void OLEDropTarget::dragOver(QWidget &window, QDropEvent &event, int state)
{
    // With no host events set, this full set of allowed actions goes to answer unchanged.
    int effect = int(event.possibleActions()) & AllEffects;
    const QPointF screen = window.mapToGlobal(event.position());
    if (m_events && m_current)
        m_events->OLEDragOver(m_current,
                              effect,
                              ButtonBits(event.buttons()),
                              ShiftBits(event.modifiers()),
                              float(screen.x()),
                              float(screen.y()),
                              state);
    answer(event, effect);
}

void OLEDropTarget::drop(QWidget &window, QDropEvent &event)
{
    m_current = std::make_shared<DataObject>(event.mimeData());
    int effect = int(event.possibleActions()) & AllEffects;
    const QPointF screen = window.mapToGlobal(event.position());
    if (m_events)
        m_events->OLEDragDrop(m_current,
                              effect,
                              ButtonBits(event.buttons()),
                              ShiftBits(event.modifiers()),
                              float(screen.x()),
                              float(screen.y()));
    answer(event, effect);
    // Lets go of this side's share only after the host has answered, so current() is empty again
    // between drags.
    m_current.reset();
}

} // namespace qx::dragdrop
