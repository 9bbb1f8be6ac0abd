// The tree control's mouse, key and focus events: what the view does with them, and the events
// the tree raises for them.
#include "TreeView.h"

#include "TreeNodeItem.h"

#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace qx::platform {

void TreeView::emitMouse(void (TreeView::*event)(int, int, double, double),
                         Qt::MouseButtons buttons,
                         const QMouseEvent &mouse)
{
    const QPointF at = mouse.position();
    Q_EMIT(this->*event)
    (VirtualKeys::buttonState(buttons),
     VirtualKeys::shiftState(mouse.modifiers()),
     at.x() * TwipsPerPixel,
     at.y() * TwipsPerPixel);
}

// MouseDown comes first, so that its handler can select and open the node itself; then the
// view selects (asking BeforeSelectionChange) and a press on a selected node is a NodeClick.
void TreeView::mousePressEvent(QMouseEvent *event)
{
    emitMouse(&TreeView::MouseDown, event->button(), *event);
    beginUserInput();
    // A press on the expand button opens or closes, it does not click.
    TreeNodeItem *pressed = nodeItemAt(event->position().toPoint());
    const quint64 pressedId = pressed ? pressed->id : 0;
    // The view would move its current row before it asks for the selection: ask first.
    if (pressed && !selectionGate(indexFromItem(pressed))) {
        event->accept();
        endUserInput();
        return;
    }
    userGesture([&] { QTreeWidget::mousePressEvent(event); });
    m_userChosen = 0;
    TreeNodeItem *still = m_items.value(pressedId);
    if (still && still->isSelected())
        Q_EMIT NodeClick(handle(still));
    endUserInput();
}

// Moving with a button held neither selects nor drags here: a drag is the caller's to start.
void TreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_nodeDrag) {
        event->accept();
        followNodeDrag(event->globalPosition());
        return;
    }
    emitMouse(&TreeView::MouseMove, event->buttons(), *event);
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void TreeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_nodeDrag) {
        event->accept();
        endNodeDrag(event->globalPosition(), /*drop*/ true);
        return;
    }
    emitMouse(&TreeView::MouseUp, event->button(), *event);
    beginUserInput();
    userGesture([&] { QTreeWidget::mouseReleaseEvent(event); });
    endUserInput();
}

// A double click opens or closes the node, unless it has no expand button.
void TreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    beginUserInput();
    userGesture([&] { QTreeWidget::mouseDoubleClickEvent(event); });
    endUserInput();
}

void TreeView::keyPressEvent(QKeyEvent *event)
{
    if (m_nodeDrag) {
        event->accept();
        if (event->key() == Qt::Key_Escape)
            endNodeDrag(QCursor::pos(), /*drop*/ false);
        return;
    }
    if (VirtualKeys::keySwallowed(*event, [this](int &keyCode, int shift) {
            Q_EMIT KeyDown(keyCode, shift);
        })) {
        event->accept();
        return;
    }
    beginUserInput();
    userGesture([&] { QTreeWidget::keyPressEvent(event); });
    endUserInput();
}

void TreeView::keyReleaseEvent(QKeyEvent *event)
{
    if (VirtualKeys::keySwallowed(*event, [this](int &keyCode, int shift) {
            Q_EMIT KeyUp(keyCode, shift);
        })) {
        event->accept();
        return;
    }
    QTreeWidget::keyReleaseEvent(event);
}

void TreeView::focusInEvent(QFocusEvent *event)
{
    QTreeWidget::focusInEvent(event);
    // The focus coming back from a menu or with the window is the focus the tree had: a menu's
    // chosen entry is triggered after this, and must find its command as the menu showed it.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        Q_EMIT GotFocus();
}

void TreeView::focusOutEvent(QFocusEvent *event)
{
    QTreeWidget::focusOutEvent(event);
    Q_EMIT LostFocus();
}

} // namespace qx::platform
