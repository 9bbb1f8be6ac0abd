// The items of one flow of a document, walked in order, and Qt's rules for the empty blocks
// around a table in it: what the text control's own layout places, draws and hit-tests.
#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace qx::platform::flow {

// The items of one flow in order: its blocks, and the frames directly in it as one item each.
// A frame's flow is walked with Qt's iterator; a table cell's by its blocks from the cell's
// first position to the next cell's, which spares the searches QTextTableCell::begin() makes.
class FlowItems
{
public:
    explicit FlowItems(QTextFrame::iterator it)
        : m_it(it)
    {}
    // From the cell's first block to the next cell's, or the block behind the table.
    FlowItems(QTextDocument &document,
              QTextFrame *container,
              const QTextBlock &first,
              const QTextBlock &end,
              bool nested)
        : m_ranged(true)
        , m_document(&document)
        , m_container(container)
        , m_block(first)
        , m_endBlock(end)
        , m_nested(nested)
    {
        settle();
    }

    bool atEnd() const { return m_ranged ? !m_block.isValid() : m_it.atEnd(); }
    QTextBlock currentBlock() const
    {
        return m_ranged ? (m_frame ? QTextBlock() : m_block) : m_it.currentBlock();
    }
    QTextFrame *currentFrame() const { return m_ranged ? m_frame : m_it.currentFrame(); }
    FlowItems &operator++()
    {
        if (!m_ranged) {
            ++m_it;
            return *this;
        }
        m_block = m_frame ? m_document->findBlock(m_frame->lastPosition() + 1) : m_block.next();
        m_frame = nullptr;
        settle();
        return *this;
    }

private:
    void settle()
    {
        if (!m_block.isValid() || m_block == m_endBlock) {
            m_block = QTextBlock();
            return;
        }
        if (!m_nested)
            return;
        QTextFrame *frame = m_document->frameAt(m_block.position());
        while (frame && frame != m_container && frame->parentFrame() != m_container)
            frame = frame->parentFrame();
        m_frame = frame != m_container ? frame : nullptr;
    }

    QTextFrame::iterator m_it;
    bool m_ranged = false;
    QTextDocument *m_document = nullptr;
    QTextFrame *m_container = nullptr;
    QTextBlock m_block;
    QTextBlock m_endBlock;
    QTextFrame *m_frame = nullptr;
    bool m_nested = false;
};

// Qt's rules for the empty blocks around a table: the one right before it hides in the table's
// top border, the one right after it at the table's bottom right, so neither adds a line.
inline bool isEmptyBlockBeforeTable(const QTextBlock &block,
                                    const QTextBlockFormat &format,
                                    const FlowItems &next)
{
    return !next.atEnd() && qobject_cast<QTextTable *>(next.currentFrame()) && block.isValid()
           && block.length() == 1 && !format.hasProperty(QTextFormat::PageBreakPolicy)
           && !format.hasProperty(QTextFormat::BackgroundBrush)
           && next.currentFrame()->firstPosition() == block.position() + 1;
}

inline bool isEmptyBlockAfterTable(const QTextBlock &block, const QTextFrame *previous)
{
    return qobject_cast<const QTextTable *>(previous) && block.isValid() && block.length() == 1
           && previous->lastPosition() == block.position() - 1;
}

} // namespace qx::platform::flow
