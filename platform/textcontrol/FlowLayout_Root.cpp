// Laying out the root frame's flow from the top only as far as it is asked for (what is shown,
// a block or frame whose rectangle is read), and estimating the height of the rest from the
// text laid out so far: a long text opens at the cost of its first screens, and the rest is
// laid out when it is scrolled to.
#include "FlowLayoutEngine.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <climits>

namespace qx::platform {

using namespace flow;

void FlowLayout::Engine::ensureLaidOut()
{
    layOutRootTo(Unbounded, INT_MAX);
}

void FlowLayout::Engine::layOutRootTo(qreal y, int position)
{
    if (document().pageSize().isNull())
        return;
    if (!m_root.next)
        startRoot();
    // A frame is never the last item laid out: the empty block after a table lies in its
    // bottom right corner.
    const auto wanting = [&] {
        return m_root.flow.y <= y || nextRootPosition() <= position || m_root.step.previousFrame;
    };
    const bool advancing = !m_root.done && wanting();
    if (m_rootLaidOut && !advancing)
        return;
    const QSizeF before = box(document().rootFrame()).size;
    while (!m_root.done && wanting())
        advanceRoot();
    closeOpenLines(); // nothing stays open beyond one pass
    // Where the last item laid out starts, not where it ends: asked for again, that point
    // needs no further item.
    if (!m_rootItems.empty())
        m_reachY = std::max(m_reachY, m_rootItems.back().top);
    placeRoot();
    m_rootLaidOut = true;
    // Laid out further while drawing or being asked: the estimate of the rest changed.
    if (advancing && box(document().rootFrame()).size != before)
        m_layout.reportSizeLater();
}

void FlowLayout::Engine::restartRoot()
{
    m_root = {};
    m_rootItems.clear();
    m_rootLaidOut = false;
}

void FlowLayout::Engine::resumeRootBefore(int position)
{
    const auto holding = std::upper_bound(m_rootItems.begin(),
                                          m_rootItems.end(),
                                          position,
                                          [](int at, const RootItem &item) {
                                              return at < item.position;
                                          });
    // The item before the one that holds the change is laid out again too: an empty block
    // before a table, and the margin between two blocks, depend on the item after them.
    const ptrdiff_t resumed = holding - m_rootItems.begin() - 2;
    if (!m_root.next || resumed <= 0) {
        restartRoot();
        return;
    }
    const RootItem &item = m_rootItems[size_t(resumed)];
    m_root.flow.y = item.top;
    m_root.flow.contentsWidth = item.contentsWidth;
    m_root.widestChild = item.widestChild;
    m_root.step = {};
    const RootItem &before = m_rootItems[size_t(resumed - 1)];
    if (before.frame)
        m_root.step.previousFrame = before.frame;
    else
        m_root.step.previousBlock = before.first;
    for (ptrdiff_t i = resumed - 1; i >= 0; --i) {
        if (!m_rootItems[size_t(i)].frame) {
            m_root.step.previousFormat = m_rootItems[size_t(i)].first.blockFormat();
            m_root.step.havePrevious = true;
            break;
        }
    }
    m_root.next = rootRange(item.first, QTextBlock());
    m_root.done = m_root.next->atEnd();
    m_rootItems.resize(size_t(resumed));
    m_rootLaidOut = false;
}

void FlowLayout::Engine::startRoot()
{
    QTextFrame *root = document().rootFrame();
    const QTextFrameFormat format = root->frameFormat();
    const qreal inset = format.border() + format.padding();
    const qreal width = std::max(qreal(0), document().pageSize().width());
    const qreal contentsWidth = width - 2 * inset - format.leftMargin() - format.rightMargin();
    m_root = {};
    m_rootItems.clear();
    m_root.flow.left = format.leftMargin() + inset;
    m_root.flow.right = m_root.flow.left + contentsWidth;
    m_root.flow.y = format.topMargin() + inset;
    m_root.top = m_root.flow.y;
    m_root.next = rootRange(document().begin(), QTextBlock());
    m_root.done = m_root.next->atEnd();
}

void FlowLayout::Engine::advanceRoot()
{
    FlowItems &it = *m_root.next;
    QTextFrame *frame = it.currentFrame();
    RootItem item;
    item.first = nextRootBlock();
    item.frame = frame;
    item.position = nextRootPosition();
    item.top = m_root.flow.y;
    item.contentsWidth = m_root.flow.contentsWidth;
    item.widestChild = m_root.widestChild;
    if (!frame)
        item.bottomMargin = item.first.blockFormat().bottomMargin();
    layOutItem(it, m_root.flow, 0, m_root.step);
    if (frame)
        m_root.widestChild = std::max(m_root.widestChild, box(frame).size.width());
    item.bottom = m_root.flow.y;
    m_rootItems.push_back(item);
    m_root.done = it.atEnd();
    if (m_below && m_rootItems.size() == m_below->index + 1)
        takeBackBelow(item);
}

void FlowLayout::Engine::takeBackBelow(const RootItem &changed)
{
    Below below = std::move(*m_below);
    m_below.reset();
    if (below.items.empty() || changed.first != m_changedBand.first
        || changed.top != m_changedBand.top || changed.bottom != m_changedBand.bottom
        || changed.bottomMargin != m_changedBand.bottomMargin
        || m_root.flow.contentsWidth < below.items.front().contentsWidth
        || nextRootBlock() != below.items.front().first)
        return;
    // The widest line so far may have grown with the change, never shrunk: what lies below
    // is measured against it again.
    const qreal widest = m_root.flow.contentsWidth;
    for (RootItem &item : below.items) {
        item.position += below.shift;
        item.contentsWidth = std::max(item.contentsWidth, widest);
    }
    m_rootItems.insert(m_rootItems.end(), below.items.begin(), below.items.end());
    m_root = std::move(below.front);
    m_root.flow.contentsWidth = std::max(m_root.flow.contentsWidth, widest);
}

int FlowLayout::Engine::nextRootPosition() const
{
    if (!m_root.next || m_root.next->atEnd())
        return INT_MAX;
    const QTextFrame *frame = m_root.next->currentFrame();
    return frame ? frame->firstPosition() : m_root.next->currentBlock().position();
}

ptrdiff_t FlowLayout::Engine::rootItemOf(const QTextBlock &block) const
{
    const int position = block.position();
    const auto after = std::upper_bound(m_rootItems.begin(),
                                        m_rootItems.end(),
                                        position,
                                        [](int at, const RootItem &item) {
                                            return at < item.position;
                                        });
    if (after == m_rootItems.begin() || (after - 1)->first != block)
        return -1;
    return after - 1 - m_rootItems.begin();
}

QTextBlock FlowLayout::Engine::nextRootBlock() const
{
    if (!m_root.next || m_root.next->atEnd())
        return {};
    const QTextFrame *frame = m_root.next->currentFrame();
    return frame ? document().findBlock(frame->firstPosition()) : m_root.next->currentBlock();
}

void FlowLayout::Engine::placeRoot()
{
    QTextFrame *root = document().rootFrame();
    Box &place = box(root);
    const QTextFrameFormat format = root->frameFormat();
    const qreal inset = format.border() + format.padding();
    const qreal width = std::max(qreal(0), document().pageSize().width());
    const qreal contentsWidth = width - 2 * inset - format.leftMargin() - format.rightMargin();
    const Flow &flow = m_root.flow;
    qreal actualWidth = std::max({contentsWidth, m_root.widestChild, flow.contentsWidth});
    if (contentsWidth <= 0)
        actualWidth = contentsWidth;
    place.position = {};
    place.size = QSizeF(actualWidth + 2 * inset + format.leftMargin() + format.rightMargin(),
                        flow.y + estimatedRest() + inset + format.bottomMargin());
    place.laidWidth = width;
    m_idealWidth = std::max(m_root.widestChild, flow.contentsWidth) + 2 * inset
                   + format.leftMargin() + format.rightMargin();
    m_clip = QRectF(QPointF(), place.size).adjusted(format.leftMargin(), 0, -format.rightMargin(), 0);
}

qreal FlowLayout::Engine::estimatedRest() const
{
    if (m_root.done)
        return 0;
    const int laid = nextRootPosition();
    const int rest = document().characterCount() - laid;
    if (rest <= 0)
        return 0;
    const qreal laidHeight = m_root.flow.y - m_root.top;
    if (laid > 0 && laidHeight > 0)
        return rest * laidHeight / laid;
    // Nothing laid out yet: lines of the default font's average characters.
    const QFontMetricsF metrics = m_layout.paintDevice() ? QFontMetricsF(document().defaultFont(),
                                                                         m_layout.paintDevice())
                                                         : QFontMetricsF(document().defaultFont());
    const qreal lineWidth = std::max(m_root.flow.right - m_root.flow.left,
                                     metrics.averageCharWidth());
    return rest * metrics.averageCharWidth() / lineWidth * metrics.lineSpacing();
}

FlowLayout::Engine::FlowItems FlowLayout::Engine::rootRange(const QTextBlock &first,
                                                            const QTextBlock &end)
{
    QTextFrame *root = document().rootFrame();
    return FlowItems(document(), root, first, end, !root->childFrames().isEmpty());
}

FlowLayout::Engine::FlowItems FlowLayout::Engine::rootItemsAcross(qreal top, qreal bottom)
{
    const auto reaching = std::lower_bound(m_rootItems.begin(),
                                           m_rootItems.end(),
                                           top,
                                           [](const RootItem &item, qreal y) {
                                               return item.bottom < y;
                                           });
    const auto below = std::upper_bound(m_rootItems.begin(),
                                        m_rootItems.end(),
                                        bottom,
                                        [](qreal y, const RootItem &item) { return y < item.top; });
    const size_t first = size_t(std::max(reaching - m_rootItems.begin() - 1, ptrdiff_t(0)));
    const size_t end = std::min(size_t(below - m_rootItems.begin()) + 1, m_rootItems.size());
    if (first >= end)
        return rootRange({}, {});
    return rootRange(m_rootItems[first].first,
                     end < m_rootItems.size() ? m_rootItems[end].first : nextRootBlock());
}

} // namespace qx::platform
