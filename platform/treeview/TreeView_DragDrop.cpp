// The tree control's drag and drop: its own node drag between trees, and drops of other data
// reported as OLEDragOver and OLEDragDrop.
#include "TreeView.h"

#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

enum DragState { DragEnter = 0, DragLeave = 1, DragMove = 2 };

// The effects are the same numbers as Qt's copy, move and link actions.
constexpr int effectMask = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Marks a node drag and names the tree it started in; never leaves the program.
class NodeDragData final : public QMimeData
{
public:
    explicit NodeDragData(TreeView *source)
        : source(source)
    {
        setData(u"application/x-quillbox-tree-node"_s, {});
    }
    const QPointer<TreeView> source;
};

} // namespace

QMimeData *TreeView::createNodeDragData()
{
    return new NodeDragData(this);
}

TreeView *TreeView::nodeDragSource(const QMimeData *data)
{
    const auto *nodeDrag = dynamic_cast<const NodeDragData *>(data);
    return nodeDrag ? nodeDrag->source.data() : nullptr;
}

namespace {

QCursor dragCursor(const QPixmap &icon)
{
    return icon.isNull() ? QCursor(Qt::DragMoveCursor) : QCursor(icon);
}

} // namespace

void TreeView::setDragIcon(const QPixmap &icon)
{
    m_dragIcon = icon;
    if (m_nodeDrag)
        QApplication::changeOverrideCursor(dragCursor(m_dragIcon));
}

// Our own drag loop rather than QDrag's: it runs on the mouse events the tree gets anyway, so
// it behaves the same on every platform, including one without a window system.
void TreeView::startNodeDrag()
{
    if (m_nodeDrag)
        return;
    m_nodeDrag = true;
    m_nodeDragTarget = nullptr;
    QApplication::setOverrideCursor(dragCursor(m_dragIcon));
}

TreeView *TreeView::nodeTreeAt(const QPointF &globalPos)
{
    for (QWidget *w = QApplication::widgetAt(globalPos.toPoint()); w; w = w->parentWidget()) {
        auto *tree = qobject_cast<TreeView *>(w);
        if (!tree)
            continue;
        const QPoint inViewport = tree->viewport()->mapFromGlobal(globalPos.toPoint());
        return tree->viewport()->rect().contains(inViewport) ? tree : nullptr;
    }
    return nullptr;
}

QPointF TreeView::twipsIn(const QPointF &globalPos) const
{
    return viewport()->mapFromGlobal(globalPos) * TwipsPerPixel;
}

void TreeView::followNodeDrag(const QPointF &globalPos)
{
    const QPointer<TreeView> source(this);
    TreeView *under = nodeTreeAt(globalPos);
    int state = DragMove;
    if (under != m_nodeDragTarget) {
        if (TreeView *left = m_nodeDragTarget.data()) {
            const QPointF at = m_nodeDragTargetAt;
            m_nodeDragTarget = nullptr;
            Q_EMIT left->DragOver(this, at.x(), at.y(), DragLeave);
            if (!source)
                return;
        }
        m_nodeDragTarget = under;
        state = DragEnter;
    }
    if (!under)
        return;
    m_nodeDragTargetAt = under->twipsIn(globalPos);
    Q_EMIT under->DragOver(this, m_nodeDragTargetAt.x(), m_nodeDragTargetAt.y(), state);
}

// A drop goes to the tree under the mouse; given up, the tree it was over hears it leave.
void TreeView::endNodeDrag(const QPointF &globalPos, bool drop)
{
    if (!m_nodeDrag)
        return;
    m_nodeDrag = false;
    QApplication::restoreOverrideCursor();
    const QPointer<TreeView> over = std::exchange(m_nodeDragTarget, nullptr);
    TreeView *target = drop ? nodeTreeAt(globalPos) : nullptr;
    if (over && over != target) {
        Q_EMIT over->DragOver(this, m_nodeDragTargetAt.x(), m_nodeDragTargetAt.y(), DragLeave);
    }
    if (target) {
        const QPointF at = target->twipsIn(globalPos);
        Q_EMIT target->DragDrop(this, at.x(), at.y());
    }
}

void TreeView::dragEnterEvent(QDragEnterEvent *event)
{
    m_dragOverSource = nodeDragSource(event->mimeData());
    m_oleDragOver = !m_dragOverSource && m_oleDropMode == 1;
    dragOverEvent(*event, DragEnter);
}

void TreeView::dragMoveEvent(QDragMoveEvent *event)
{
    dragOverEvent(*event, DragMove);
}

// A node drag is always taken: its drop handler decides by the drop highlight. Other data is
// taken with the effect that OLEDragOver chose.
void TreeView::dragOverEvent(QDragMoveEvent &event, int state)
{
    const QPointF at = event.position();
    m_dragPosition = at;
    if (m_dragOverSource) {
        Q_EMIT DragOver(m_dragOverSource, at.x() * TwipsPerPixel, at.y() * TwipsPerPixel, state);
        event.acceptProposedAction();
        return;
    }
    if (!m_oleDragOver) {
        event.ignore();
        return;
    }
    int effect = int(event.possibleActions()) & effectMask;
    Q_EMIT OLEDragOver(event.mimeData(),
                       effect,
                       VirtualKeys::buttonState(event.buttons()),
                       VirtualKeys::shiftState(event.modifiers()),
                       at.x() * TwipsPerPixel,
                       at.y() * TwipsPerPixel,
                       state);
    effect &= effectMask;
    if (effect == 0) {
        event.ignore();
        return;
    }
    event.setDropAction(Qt::DropAction(effect));
    event.accept();
}

void TreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    const double x = m_dragPosition.x() * TwipsPerPixel;
    const double y = m_dragPosition.y() * TwipsPerPixel;
    if (TreeView *source = m_dragOverSource.data()) {
        Q_EMIT DragOver(source, x, y, DragLeave);
    } else if (m_oleDragOver) {
        int effect = 0;
        Q_EMIT OLEDragOver(nullptr, effect, 0, 0, x, y, DragLeave);
    }
    m_dragOverSource = nullptr;
    m_oleDragOver = false;
    event->accept();
}

void TreeView::dropEvent(QDropEvent *event)
{
    const QPointF at = event->position();
    const QPointer<TreeView> source = m_dragOverSource;
    const bool ole = m_oleDragOver;
    m_dragOverSource = nullptr;
    m_oleDragOver = false;
    if (source) {
        event->acceptProposedAction();
        Q_EMIT DragDrop(source, at.x() * TwipsPerPixel, at.y() * TwipsPerPixel);
        return;
    }
    if (!ole) {
        event->ignore();
        return;
    }
    int effect = int(event->dropAction()) & effectMask;
    Q_EMIT OLEDragDrop(event->mimeData(),
                       effect,
                       VirtualKeys::buttonState(event->buttons()),
                       VirtualKeys::shiftState(event->modifiers()),
                       at.x() * TwipsPerPixel,
                       at.y() * TwipsPerPixel);
    effect &= effectMask;
    if (effect == 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::DropAction(effect));
    event->accept();
}

} // namespace qx::platform
