// What a change to the document undoes in the text control's own layout: the blocks and frames
// it lies in are laid out again, a table's unchanged cells keep their measures.
#include "FlowLayoutEngine.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <climits>

namespace qx::platform {

using namespace flow;

FlowLayout::Engine::Box &FlowLayout::Engine::box(const QTextFrame *frame)
{
    auto found = m_boxes.find(frame);
    if (found != m_boxes.end())
        return found->second;
    // A frame taken out of the document goes with its box, so no later frame finds it.
    QObject::connect(frame, &QObject::destroyed, &m_layout, [this, frame] { m_boxes.erase(frame); });
    return m_boxes[frame];
}

FlowLayout::Engine::BlockState &FlowLayout::Engine::state(const QTextBlock &block)
{
    const auto index = size_t(block.fragmentIndex());
    if (index >= m_blocks.size())
        m_blocks.resize(std::max(index + 1, m_blocks.size() * 2));
    return m_blocks[index];
}

void FlowLayout::Engine::invalidate(int from, int charsRemoved, int charsAdded)
{
    // Only the page's width or height changed: what is measured stays, everything is placed
    // again, and a block or cell laid out at the same width keeps its lines. A page without a
    // width lays text out unwrapped, which measures it otherwise.
    const int length = document().characterCount();
    const QSizeF page = document().pageSize();
    const bool onlyPageChanged = from == 0 && charsRemoved == 0 && charsAdded == length
                                 && length == m_laidLength && page != m_laidPageSize
                                 && (page.width() < 0) == (m_laidPageSize.width() < 0);
    m_laidLength = length;
    m_laidPageSize = page;
    const int blocks = document().blockCount();
    const bool sameBlocks = blocks == m_laidBlocks;
    m_laidBlocks = blocks;
    m_changedBlock = QTextBlock();
    m_below.reset();
    if (onlyPageChanged) {
        for (auto &[frame, place] : m_boxes)
            place.laidWidth = -1;
        restartRoot();
        // What was asked for at the old width says nothing about the new one: a window made
        // narrower lays out what it shows, not all that was shown before.
        m_reachY = 0;
        return;
    }
    // What is left of the change: from `from` to `end` in the document as it is now. The block
    // at `from` changed even when only text was taken out of it.
    const int end = from + charsAdded;
    // The default font, text option or margins changed: every empty line may be another.
    if (from == 0 && end >= document().characterCount() - 1)
        m_bareLines.clear();
    QTextBlock block = document().findBlock(from);
    const QTextBlock last = document().findBlock(end);
    const QTextBlock stop = last.isValid() ? last.next() : QTextBlock();
    if (sameBlocks && block == last && changesAlone(block)) {
        if (const ptrdiff_t item = rootItemOf(block); item >= 0) {
            m_changedBlock = block;
            m_changedBand = m_rootItems[size_t(item)];
            // Typing in one paragraph seldom moves what lies below it: kept, not laid out
            // again, unless the paragraph's height changes.
            Below below;
            below.index = size_t(item);
            below.items.assign(m_rootItems.begin() + item + 1, m_rootItems.end());
            below.front = m_root;
            below.shift = charsAdded - charsRemoved;
            m_below = std::move(below);
        }
    }
    for (; block.isValid() && block != stop; block = block.next()) {
        block.clearLayout();
        state(block) = {};
    }
    // Every frame the change lies in is laid out again; the others keep their geometry. In a
    // table only the cells that hold the change are measured again, unless it reached beyond.
    std::vector<QTextFrame *> frames{document().rootFrame()};
    while (!frames.empty()) {
        QTextFrame *frame = frames.back();
        frames.pop_back();
        if (frame->firstPosition() > end || frame->lastPosition() < from)
            continue;
        Box &place = box(frame);
        place.laidWidth = -1;
        place.measured = false;
        if (auto *table = qobject_cast<QTextTable *>(frame))
            invalidateCells(*table, place, from, end);
        const QList<QTextFrame *> children = frame->childFrames();
        frames.insert(frames.end(), children.begin(), children.end());
    }
    resumeRootBefore(from);
}

bool FlowLayout::Engine::changesAlone(const QTextBlock &block) const
{
    QTextFrame *root = document().rootFrame();
    const QTextBlock before = block.previous();
    const QTextBlock after = block.next();
    const int lineHeight = block.blockFormat().lineHeightType();
    return document().frameAt(block.position()) == root
           && (!before.isValid() || document().frameAt(before.position()) == root)
           && (!after.isValid() || document().frameAt(after.position()) == root)
           && lineHeight != QTextBlockFormat::FixedHeight
           && lineHeight != QTextBlockFormat::MinimumHeight;
}

QRectF FlowLayout::Engine::changedArea()
{
    const QRectF everything(0, 0, qreal(INT_MAX), qreal(INT_MAX));
    if (!m_changedBlock.isValid())
        return everything;
    const QTextBlock block = m_changedBlock;
    m_changedBlock = QTextBlock();
    layOutRootTo(-Unbounded, block.position());
    const ptrdiff_t item = rootItemOf(block);
    if (item < 0)
        return everything;
    const RootItem &now = m_rootItems[size_t(item)];
    if (now.top != m_changedBand.top)
        return everything;
    if (now.bottom != m_changedBand.bottom)
        return QRectF(0, now.top, qreal(INT_MAX), qreal(INT_MAX) - now.top);
    return QRectF(0, now.top, qreal(INT_MAX), now.bottom - now.top);
}

void FlowLayout::Engine::invalidateCells(QTextTable &table, Box &place, int from, int end)
{
    if (place.structureDirty)
        return;
    // A cell's own format lies on the character before its text: a change of it, one character
    // long, reaches from the cell before into the cell itself.
    const auto mark = [&](const QTextTableCell &cell) {
        Cell *known = place.cellOf(cell);
        if (!known || known->rowSpan != cell.rowSpan() || known->columnSpan != cell.columnSpan())
            return false;
        known->dirty = true;
        return true;
    };
    if (table.rows() == place.rows && table.columns() == place.columns) {
        const QTextTableCell first = table.cellAt(from);
        const QTextTableCell last = table.cellAt(end);
        if (first.isValid() && last.isValid()) {
            if (first == last && mark(first))
                return;
            if (first != last && end - from <= 1 && mark(first) && mark(last))
                return;
        }
    }
    place.structureDirty = true;
}

} // namespace qx::platform
