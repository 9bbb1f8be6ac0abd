// Finding the document position under a point: down through frames and table cells to the line
// and character of a block.
#include "FlowLayoutEngine.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

namespace qx::platform {

using namespace flow;

// Places the point against the block's text band, widened upward by the top margin. A point above
// it yields the block's own start, one below it the position right after the block, which is where
// the next block starts. The layout is handed back only when the point falls within the band.
FlowLayout::Engine::Hit FlowLayout::Engine::hitBlock(const QTextBlock &block,
                                                     const QPointF &point,
                                                     int *position,
                                                     QTextLayout **layout,
                                                     Qt::HitTestAccuracy accuracy)
{
    // A block in a cell may have been measured without its lines being made, and the rectangle and
    // line loop below need them.
    ensureLines(block);
    QTextLayout *textLayout = block.layout();
    QRectF rect = textLayout->boundingRect();
    rect.translate(textLayout->position());
    *position = block.position();
    if (point.y() < rect.top() - block.blockFormat().topMargin())
        return Hit::Before;
    if (point.y() > rect.bottom()) {
        *position += block.length();
        return Hit::After;
    }
    const QPointF inside = point - textLayout->position();
    Hit hit = Hit::Inside;
    *layout = textLayout;
    int offset = 0;
    // A line owns its top edge but not its bottom one: with lines from 0 to 15 and 15 to 30, y =
    // 15 passes the first and falls in the second. In a gap between lines, the offset ends where
    // the upper line's text ends and the next begins.
    for (int i = 0; i < textLayout->lineCount(); ++i) {
        const QTextLine line = textLayout->lineAt(i);
        const QRectF lineRect = line.naturalTextRect();
        if (lineRect.top() > inside.y()) {
            offset = std::min(offset, line.textStart());
        } else if (lineRect.bottom() <= inside.y()) {
            offset = std::max(offset, line.textStart() + line.textLength());
        } else {
            // Beside the text the hit stays Inside, yet the position still comes from this line.
            if (lineRect.left() <= inside.x() && lineRect.right() >= inside.x())
                hit = Hit::Exact;
            offset = line.xToCursor(inside.x(),
                                    accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter
                                                             : QTextLine::CursorBetweenCharacters);
            break;
        }
    }
    *position += offset;
    return hit;
}

// The caller seeds position and hit, since items that miss the point only move them. Items above
// push the position forward and items below can only pull it back: if a block covering 0 to 9 lies
// above the point and the next starts at 10, the result is 10 with After.
FlowLayout::Engine::Hit FlowLayout::Engine::hitFlow(FlowItems it,
                                                    Hit hit,
                                                    const QPointF &point,
                                                    int *position,
                                                    QTextLayout **layout,
                                                    Qt::HitTestAccuracy accuracy)
{
    for (; !it.atEnd(); ++it) {
        int found = -1;
        const Hit here = it.currentFrame()
                                 ? hitFrame(it.currentFrame(), point, &found, layout, accuracy)
                                 : hitBlock(it.currentBlock(), point, &found, layout, accuracy);
        // Relies on the order of Hit, where Inside and Exact come last. The first item that
        // contains the point ends the search.
        if (here >= Hit::Inside) {
            FlowItems next = it;
            ++next;
            // The empty block gives way to the table after it, leaving position and hit untouched
            // so that the table can claim the point.
            if (!it.currentFrame()
                && isEmptyBlockBeforeTable(it.currentBlock(), it.currentBlock().blockFormat(), next))
                continue;
            *position = found;
            return here;
        }
        if (here == Hit::Before && found < *position) {
            *position = found;
            hit = here;
        } else if (here == Hit::After && found > *position) {
            *position = found;
            hit = here;
        }
    }
    return hit;
}

FlowLayout::Engine::Hit FlowLayout::Engine::hitFrame(QTextFrame *frame,
                                                     const QPointF &point,
                                                     int *position,
                                                     QTextLayout **layout,
                                                     Qt::HitTestAccuracy accuracy)
{
    const Box &place = box(frame);
    const QPointF relative = point - place.position;
    // The root frame skips this test, so a point outside its box still finds a nearby position.
    if (frame != document().rootFrame()) {
        if (relative.y() < 0 || relative.x() < 0) {
            *position = frame->firstPosition() - 1;
            return Hit::Before;
        }
        if (relative.y() > place.size.height() || relative.x() > place.size.width()) {
            *position = frame->lastPosition() + 1;
            return Hit::After;
        }
    }
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        if (place.rowY.empty() || place.columnX.empty())
            return Hit::Before;
        // A point in the spacing after a row or column counts to that row or column: with columns
        // starting at 2 and 50, x = 45 gives column 0.
        const int row = startingAtOrBefore(place.rowY, relative.y());
        const int column = startingAtOrBefore(place.columnX, relative.x());
        const Cell *known = place.cellAt(std::min(row, place.rows - 1),
                                         std::min(column, place.columns - 1));
        if (!known)
            return Hit::Before;
        // For a spanning cell, known holds its top-left place, whichever covered place was hit.
        const QTextTableCell cell = table->cellAt(known->row, known->column);
        *position = cell.firstPosition();
        // Seeded with Inside, so a point above the cell's first block stays at the cell's start.
        const Hit hit = hitFlow(itemsOf(*table, place, *known),
                                Hit::Inside,
                                relative - place.cellOrigin(*known),
                                position,
                                layout,
                                accuracy);
        if (hit == Hit::Exact)
            return hit;
        // As in Qt's layout, a point in a cell stays in it: under its text, at its text's end.
        if (hit == Hit::After)
            *position = cell.lastPosition();
        return Hit::Inside;
    }
    if (frame == document().rootFrame())
        return hitRoot(relative, position, layout, accuracy);
    QTextFrame::iterator it = frame->begin();
    if (it.atEnd())
        return Hit::Before;
    *position = it.currentFrame() ? it.currentFrame()->firstPosition()
                                  : it.currentBlock().position();
    return hitFlow(FlowItems(it), Hit::Before, relative, position, layout, accuracy);
}

// Only the root items about the point are tried: the items above it end before it and those
// below it start after it, which is what trying them all would find.
FlowLayout::Engine::Hit FlowLayout::Engine::hitRoot(const QPointF &point,
                                                    int *position,
                                                    QTextLayout **layout,
                                                    Qt::HitTestAccuracy accuracy)
{
    FlowItems it = rootItemsAcross(point.y(), point.y());
    if (it.atEnd())
        return Hit::Before;
    *position = it.currentFrame() ? it.currentFrame()->firstPosition()
                                  : it.currentBlock().position();
    return hitFlow(it, Hit::Before, point, position, layout, accuracy);
}

int FlowLayout::Engine::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy)
{
    // Must come first: the boxes and root items searched below exist only as far as the flow is
    // laid out.
    layOutRootTo(point.y());
    if (!m_rootLaidOut)
        return -1;
    QTextFrame *root = document().rootFrame();
    int position = 0;
    QTextLayout *layout = nullptr;
    const Hit hit = hitFrame(root, point, &position, &layout, accuracy);
    if (accuracy == Qt::ExactHit && hit < Hit::Exact)
        return -1;
    // Composed text is in the layout but not in the document, so positions may run past its end:
    // "ab" with three composed characters allows up to 5 instead of 2.
    int last = root->lastPosition();
    if (layout && !layout->preeditAreaText().isEmpty())
        last += int(layout->preeditAreaText().length());
    // A point below the last block yields one position too many: for "abc" it is 4, brought back
    // to 3.
    return std::clamp(position, 0, last);
}

} // namespace qx::platform
