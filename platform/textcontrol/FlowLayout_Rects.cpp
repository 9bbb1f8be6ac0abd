// The rectangles the rest of the control reads from the layout: the document's size, frames' and
// blocks' rectangles in document coordinates.
#include "FlowLayoutEngine.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

namespace qx::platform {

using namespace flow;

QSizeF FlowLayout::Engine::size()
{
    // At least a few screens: a short document is measured exactly, a long one from what its
    // first screens hold.
    constexpr qreal MeasuredHeight = 3000;
    layOutRootTo(std::max(m_reachY, MeasuredHeight));
    return m_rootLaidOut ? box(document().rootFrame()).size : QSizeF();
}

qreal FlowLayout::Engine::idealWidth()
{
    ensureLaidOut();
    return m_idealWidth;
}

QRectF FlowLayout::Engine::frameRect(QTextFrame *frame)
{
    if (!frame->parentFrame())
        return {QPointF(), size()};
    layOutRootTo(-Unbounded, frame->firstPosition());
    if (!m_rootLaidOut)
        return {};
    QPointF position;
    const int framePosition = frame->firstPosition();
    for (QTextFrame *f = frame; f; f = f->parentFrame()) {
        const Box &place = box(f);
        position += place.position;
        // As in Qt's layout, a table's rectangle starts at its first cell's text.
        if (auto *table = qobject_cast<QTextTable *>(f)) {
            if (const Cell *known = place.cellOf(table->cellAt(framePosition)))
                position += place.cellOrigin(*known);
        }
    }
    return {position, box(frame).size};
}

QRectF FlowLayout::Engine::blockRect(const QTextBlock &block)
{
    if (block.isValid())
        layOutRootTo(-Unbounded, block.position());
    if (!m_rootLaidOut || !block.isValid() || !block.isVisible())
        return {};
    ensureLines(block);
    const QTextLayout *layout = block.layout();
    QRectF rect = layout->boundingRect();
    rect.moveTopLeft(layout->position() + flowOrigin(block));
    return rect;
}

QPointF FlowLayout::Engine::flowOrigin(const QTextBlock &block)
{
    // Each block and frame knows the cell it was laid out in: no search for the cell.
    QPointF offset;
    const int position = block.position();
    int cell = state(block).cell;
    for (QTextFrame *frame = document().frameAt(position); frame; frame = frame->parentFrame()) {
        const Box &place = box(frame);
        offset += place.position;
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            const Cell *known = cell >= 0 && size_t(cell) < place.cells.size()
                                        ? &place.cells[size_t(cell)]
                                        : place.cellOf(table->cellAt(position));
            if (known)
                offset += place.cellOrigin(*known);
        }
        cell = place.cell;
    }
    return offset;
}

QRectF FlowLayout::Engine::oneLineRect(const QTextBlock &block)
{
    if (block.isValid())
        layOutRootTo(-Unbounded, block.position());
    if (!m_rootLaidOut || !block.isValid() || !block.isVisible())
        return {};
    const BlockState &known = state(block);
    if (!known.linesPending)
        return {};
    // What QTextLayout::boundingRect() gives a line of this width, placed as blockRect() does.
    const qreal width = std::max(known.laidWidth - known.lineInset, known.oneLineWidth);
    return QRectF(block.layout()->position() + flowOrigin(block),
                  QSizeF(width, known.oneLineHeight));
}

} // namespace qx::platform
