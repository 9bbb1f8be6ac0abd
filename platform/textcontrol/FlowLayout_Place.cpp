// Placing a flow's blocks and frames one below the other, and breaking a block's text into lines
// as Qt's layout does.
#include "FlowLayoutEngine.h"

#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <cmath>

namespace qx::platform {

using namespace flow;

namespace {

// Two format indexes packed into one key, the block's in the upper half and the character's in the
// lower, so that different pairs can't collide.
quint64 bareLineKey(const QTextBlock &block)
{
    return quint64(quint32(block.blockFormatIndex())) << 32 | quint32(block.charFormatIndex());
}

// Qt's line heights: how far a line moves the flow down and where it sits on it.
struct LineMetrics
{
    qreal height = 0;     // what the next line is moved down by
    qreal bottom = 0;     // where this line ends below its top
    qreal adjustment = 0; // how far the line is moved up from the flow's position
};

LineMetrics lineMetricsOf(const QTextBlockFormat &format, const QTextLine &line)
{
    // Rounded up before the line height is applied: 17.2 becomes 18, and at 150 percent the next
    // line starts 27 lower.
    const qreal rawHeight = std::ceil(line.ascent() + line.descent() + line.leading());
    LineMetrics metrics;
    metrics.height = format.lineHeight(rawHeight, 1);
    metrics.bottom = format.lineHeight(line.height(), 1);
    const int type = format.lineHeightType();
    if (type == QTextBlockFormat::FixedHeight)
        metrics.adjustment = line.ascent() + std::max(line.leading(), qreal(0))
                             - metrics.height * 4 / 5;
    else if (type == QTextBlockFormat::MinimumHeight)
        metrics.adjustment = line.height() - metrics.height;
    return metrics;
}

} // namespace

qreal FlowLayout::Engine::blockIndent(const QTextBlockFormat &format) const
{
    // Levels of the block and of its list add up before they are scaled: one of each at an indent
    // width of 40 gives 80.
    qreal indent = format.indent();
    if (QTextObject *list = document().objectForFormat(format))
        indent += list->format().toListFormat().indent();
    return indent * document().indentWidth();
}

QTextOption FlowLayout::Engine::optionFor(const QTextBlockFormat &format,
                                          Qt::LayoutDirection direction) const
{
    QTextOption option = document().defaultTextOption();
    option.setTextDirection(direction);
    option.setTabs(format.tabPositions());
    Qt::Alignment alignment = option.alignment();
    // The document's default alignment holds unless the block sets its own.
    if (format.hasProperty(QTextFormat::BlockAlignment))
        alignment = format.alignment();
    option.setAlignment(QStyle::visualAlignment(direction, alignment));
    // Manual wrapping breaks only at explicit line breaks, here also for a negative page width.
    if (format.nonBreakableLines() || document().pageSize().width() < 0)
        option.setWrapMode(QTextOption::ManualWrap);
    return option;
}

void FlowLayout::Engine::layOutFlow(FlowItems it, Flow &flow, qreal frameWidth)
{
    FlowStep step;
    while (!it.atEnd())
        layOutItem(it, flow, frameWidth, step);
}

// Places one item at the flow's position and moves the iterator past it. The step carries what
// came before, so the same one must be passed from item to item.
void FlowLayout::Engine::layOutItem(FlowItems &it, Flow &flow, qreal frameWidth, FlowStep &step)
{
    if (QTextFrame *frame = it.currentFrame()) {
        Box &place = box(frame);
        QPointF position(flow.left, flow.y);
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            // In a cell a table takes the cell's width; elsewhere its format's share of the flow.
            qreal width = frameWidth;
            // A frame width of 0 stands for "not given".
            if (width == 0) {
                const QTextLength length = table->format().width();
                width = length.value(flow.right - flow.left);
            }
            // A table already laid out at this width keeps its layout and is only placed again.
            if (place.laidWidth != width)
                layOutTable(*table, width);
            const Qt::Alignment alignment = table->format().alignment() & Qt::AlignHorizontal_Mask;
            if (flow.right - flow.left > place.size.width()) {
                if (alignment & Qt::AlignRight)
                    position.rx() += flow.right - place.size.width();
                else if (alignment & Qt::AlignHCenter)
                    position.rx() += (flow.right - place.size.width()) / 2;
            }
        }
        place.position = position;
        place.cell = flow.cell;
        flow.y += place.size.height();
        step.previousFrame = frame;
        // The format of the last block is kept across the table, so its bottom margin still counts
        // for the next block; only the block itself is forgotten.
        step.previousBlock = QTextBlock();
        ++it;
        return;
    }
    const QTextBlock block = it.currentBlock();
    // Moved on before the checks below, which need to see the item that follows.
    ++it;
    const QTextBlockFormat format = block.blockFormat();
    const qreal top = flow.y;
    layOutBlock(block, format, flow, step.havePrevious ? &step.previousFormat : nullptr);
    if (isEmptyBlockBeforeTable(block, format, it)) {
        // The block takes no height, only the larger margin. With a bottom margin of 12 above it
        // and no top margin of its own, the table starts 12 below the old position.
        const qreal bottomMargin = step.previousBlock.isValid()
                                           ? step.previousBlock.blockFormat().bottomMargin()
                                           : 0;
        flow.y = top + std::max(bottomMargin, format.topMargin());
    } else if (isEmptyBlockAfterTable(block, step.previousFrame)) {
        // The lines are needed for the block's height: under a table at 100 that is 60 high, a
        // block of 15 is placed at 145. The flow then returns to where it was, so the block takes
        // no room.
        ensureLines(block);
        const Box &table = box(step.previousFrame);
        QTextLayout *layout = block.layout();
        layout->setPosition(QPointF(table.position.x() + table.size.width(),
                                    table.position.y() + table.size.height()
                                            - layout->boundingRect().height()));
        flow.y = top;
    }
    step.previousFormat = format;
    step.havePrevious = true;
    step.previousBlock = block;
    step.previousFrame = nullptr;
}

void FlowLayout::Engine::layOutBlock(const QTextBlock &block,
                                     const QTextBlockFormat &format,
                                     Flow &flow,
                                     const QTextBlockFormat *previous)
{
    // A hidden block takes neither height nor margin.
    if (!block.isVisible())
        return;
    // Margins overlap rather than add: 10 and 12 give 12. The first block of a flow gets no top
    // margin here.
    if (previous)
        flow.y += std::max(format.topMargin(), previous->bottomMargin());
    QTextLayout *layout = block.layout();
    layout->setPosition(QPointF(flow.left, flow.y));
    const qreal width = flow.right - flow.left;
    BlockState &known = state(block);
    // Laid out only for a new width, or if lines are missing without being pending.
    if (known.laidWidth != width || (!known.linesPending && layout->lineCount() == 0)) {
        // Text that fits the width on one line lies as it lay: only its lines' width differs.
        known.lineInset = format.leftMargin() + format.rightMargin() + blockIndent(format)
                          + format.textIndent();
        // At a width of 500 and an inset of 60, text measured at 300 fits in 440, so its lines are
        // put off and the advance and extent already known are used.
        const qreal firstLineWidth = width - known.lineInset;
        const bool bare = isBare(block);
        if (flow.deferLines && known.oneLineWidth < 0 && bare)
            takeBareLine(block, known);
        if (flow.deferLines && known.oneLineWidth >= 0 && known.oneLineWidth <= firstLineWidth) {
            // An open layout has to be ended before it is cleared.
            closeLines(block, known);
            if (!known.linesPending)
                layout->clearLayout();
            known.laidWidth = width;
            // Tells ensureLines to build the lines at the width just stored, once something needs
            // them.
            known.linesPending = true;
        } else {
            layOutLines(block, format, width, known);
            if (bare)
                keepBareLine(block, known);
        }
    }
    known.cell = flow.cell;
    flow.contentsWidth = std::max(flow.contentsWidth, known.rightExtent);
    flow.y += known.advance;
}

// Breaks the text into lines for the given width and records what layOutBlock needs later:
// advance, right extent and the width of a single line. A keepOpenBeyond above 0 leaves a single
// line that reaches further than that open, ready for a second layout.
void FlowLayout::Engine::layOutLines(const QTextBlock &block,
                                     const QTextBlockFormat &format,
                                     qreal width,
                                     BlockState &known,
                                     qreal keepOpenBeyond)
{
    QTextLayout *layout = block.layout();
    // A measured block whose one line is still open is laid out again from that line: its
    // text stays shaped. Any other is laid out anew.
    const bool reopened = known.linesOpen && layout->lineCount() == 1;
    if (known.linesOpen && !reopened)
        closeLines(block, known);
    if (!known.directionKnown) {
        known.direction = block.textDirection(); // which reads the block's whole text
        known.directionKnown = true;
    }
    const Qt::LayoutDirection direction = known.direction;
    const qreal indent = blockIndent(format);
    // The indent goes on the side where reading starts. At a width of 500, margins of 10 and an
    // indent of 40, the lines run from 50 to 490 left to right and from 10 to 450 right to left.
    const qreal left = format.leftMargin() + (direction == Qt::RightToLeft ? 0 : indent);
    const qreal rightMargin = format.rightMargin() + (direction == Qt::RightToLeft ? indent : 0);
    const qreal right = width - rightMargin;
    const qreal firstLeft = direction == Qt::LeftToRight ? left + format.textIndent() : left;
    const qreal firstRight = direction == Qt::LeftToRight ? right : right - format.textIndent();

    QTextOption option = optionFor(format, direction);
    layout->setTextOption(option);
    const bool wordOrAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

    // A reopened layout was never ended, and beginning it again would throw away its line.
    if (!reopened)
        layout->beginLayout();
    known.linesOpen = false;
    qreal y = 0;
    qreal bottom = 0;
    known.rightExtent = 0;
    bool first = true;
    for (;;) {
        QTextLine line = first && reopened ? layout->lineAt(0) : layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        const qreal lineLeft = first ? firstLeft : left;
        const qreal lineRight = first ? firstRight : right;
        first = false;
        line.setLineWidth(lineRight - lineLeft);
        if (line.naturalTextWidth() > lineRight - lineLeft && wordOrAnywhere) {
            // A word longer than the line is broken anywhere, as Qt does.
            option.setWrapMode(QTextOption::WrapAnywhere);
            layout->setTextOption(option);
            line.setLineWidth(std::max(line.naturalTextWidth(), lineRight - lineLeft));
            // The wrap test was read before the loop, so a later overlong word is still caught
            // although the option has changed.
            option.setWrapMode(QTextOption::WordWrap);
            layout->setTextOption(option);
        }
        const LineMetrics metrics = lineMetricsOf(format, line);
        line.setPosition(QPointF(lineLeft, y - metrics.adjustment));
        bottom = y + metrics.bottom;
        y += metrics.height;
        known.rightExtent = std::max(known.rightExtent,
                                     line.x() + line.naturalTextWidth() + rightMargin);
    }
    // Remembered in a list so that closeOpenLines can end those that are not laid out again.
    if (keepOpenBeyond > 0 && layout->lineCount() == 1 && known.rightExtent > keepOpenBeyond) {
        known.linesOpen = true;
        m_openLines.push_back(block);
    } else {
        layout->endLayout();
    }
    known.laidWidth = width;
    known.linesPending = false;
    // A value of -1 marks a block that doesn't have exactly one line, which keeps layOutBlock from
    // deferring it on its width.
    known.oneLineWidth = layout->lineCount() == 1 ? layout->lineAt(0).naturalTextWidth() : -1;
    known.oneLineHeight = layout->lineCount() == 1 ? layout->boundingRect().height() : 0;
    // The advance: Qt's line heights, and at least where the last line ends.
    known.advance = std::max(y, bottom);
}

// Fills in a block's measurements from an earlier one with the same formats. If none is found, the
// single-line width stays negative and layOutBlock lays the block out in full.
void FlowLayout::Engine::takeBareLine(const QTextBlock &block, BlockState &known)
{
    // Measurements depend on the paint device, so a change of device empties the store.
    if (m_layout.paintDevice() != m_bareLinesDevice) {
        m_bareLines.clear();
        m_bareLinesDevice = m_layout.paintDevice();
    }
    const auto found = m_bareLines.find(bareLineKey(block));
    if (found == m_bareLines.end())
        return;
    known.advance = found->second.advance;
    known.rightExtent = found->second.rightExtent;
    known.oneLineHeight = found->second.height;
    known.oneLineWidth = 0;
}

void FlowLayout::Engine::keepBareLine(const QTextBlock &block, const BlockState &known)
{
    // Stored only if the entries belong to the current device; an entry already there is kept.
    if (m_layout.paintDevice() == m_bareLinesDevice)
        m_bareLines.emplace(bareLineKey(block),
                            BareLine{known.advance, known.rightExtent, known.oneLineHeight});
}

void FlowLayout::Engine::closeLines(const QTextBlock &block, BlockState &known)
{
    if (!known.linesOpen)
        return;
    block.layout()->endLayout();
    known.linesOpen = false;
}

void FlowLayout::Engine::closeOpenLines()
{
    // A block may have become invalid since it was noted. One already closed is passed over by
    // closeLines.
    for (const QTextBlock &block : m_openLines) {
        if (block.isValid())
            closeLines(block, state(block));
    }
    m_openLines.clear();
}

// Makes deferred lines real at the width last used. Anything that reads a block's lines or
// rectangle must call this first; without pending lines it changes nothing.
void FlowLayout::Engine::ensureLines(const QTextBlock &block)
{
    BlockState &known = state(block);
    if (known.linesPending)
        layOutLines(block, block.blockFormat(), known.laidWidth, known);
}

} // namespace qx::platform
