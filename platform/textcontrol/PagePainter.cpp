#include "PagePainter.h"

#include "DocumentTables.h"
#include "FlowLayout.h"
#include "TableEdges.h"
#include "TableGeometry.h"
#include "TextProperties.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace qx::platform {

namespace {

constexpr double TwipsPerPixel = 15;
// Pixels by which the layout's clip keeps off the lines that begin or end on a page's edges:
// more than a line reaches into its neighbour's room (a font's negative leading), less than
// half the smallest line.
constexpr qreal EdgeLineInset = 3;

// A header or footer stands at its distance from the sheet's edge; one that would stand at or
// beyond the text area stands halfway into the margin, so that it stays visible.
qreal edgeDistance(int twips, qreal margin)
{
    const qreal distance = std::max(0, twips) / TwipsPerPixel;
    return distance < margin ? distance : margin / 2;
}

// A page that ends in a table ends in front of a row's top line, which starts the next page:
// the line is drawn at the page's end too, so that the table's part there is closed.
void closeCutTables(QPainter &painter, const QTextDocument &body, qreal pageEnd)
{
    for (QTextTable *table : TablesOf(body)) {
        if (!TableEdges::Drawn(table->format()))
            continue;
        const QRectF box = body.documentLayout()->frameBoundingRect(table);
        if (pageEnd <= box.top() + 0.5 || pageEnd >= box.bottom() - 0.5)
            continue;
        const TableGeometry::Rows rows = TableGeometry::RowsAcross(*table, pageEnd, pageEnd);
        const TableGeometry::Grid grid = TableGeometry::Measure(*table, rows.first, rows.last);
        for (const TableGeometry::Cell &cell : grid.cells) {
            if (std::abs(cell.rect.top() - pageEnd) > 0.5)
                continue;
            const QTextTableCellFormat format
                    = table->cellAt(cell.row, cell.column).format().toTableCellFormat();
            const qreal width = TableEdges::DrawnWidths(format).top;
            if (width <= 0)
                continue;
            const QBrush brush = format.topBorderBrush();
            painter.fillRect(QRectF(cell.rect.left(), pageEnd - width, cell.rect.width(), width),
                             brush.style() == Qt::NoBrush ? QBrush(Qt::black) : brush);
        }
    }
}

// Field kinds that show the page being painted and the number of pages.
constexpr int PageNumberField = 3;
constexpr int PageCountField = 7;

struct FieldRun
{
    int start = 0;
    int length = 0;
    int kind = 0;
};

QList<FieldRun> pageFieldRuns(const QTextDocument &part)
{
    QList<FieldRun> runs;
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int kind = fragment.charFormat().intProperty(TextProperty::FieldKind);
            if (kind == PageNumberField || kind == PageCountField)
                runs.append({fragment.position(), fragment.length(), kind});
        }
    }
    return runs;
}

// A copy of part whose page fields show this page's numbers; null when it has none.
std::unique_ptr<QTextDocument> withPageNumbers(const QTextDocument &part, int page, int pages)
{
    const QList<FieldRun> runs = pageFieldRuns(part);
    if (runs.isEmpty())
        return nullptr;
    std::unique_ptr<QTextDocument> copy(part.clone());
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        QTextCursor cursor(copy.get());
        cursor.setPosition(run->start);
        cursor.setPosition(run->start + run->length, QTextCursor::KeepAnchor);
        const QTextCharFormat format = cursor.charFormat();
        cursor.insertText(QString::number(run->kind == PageNumberField ? page : pages), format);
    }
    return copy;
}

// Whether the screen's caret or a selection lies in block: the layout draws those.
bool marked(const QAbstractTextDocumentLayout::PaintContext &context, const QTextBlock &block)
{
    const int start = block.position();
    const int end = start + block.length();
    if (context.cursorPosition >= start && context.cursorPosition < end)
        return true;
    return std::any_of(context.selections.cbegin(),
                       context.selections.cend(),
                       [&](const QAbstractTextDocumentLayout::Selection &range) {
                           const QTextCursor &cursor = range.cursor;
                           if (!cursor.hasSelection())
                               return cursor.position() >= start && cursor.position() < end;
                           return cursor.selectionStart() < end && cursor.selectionEnd() > start;
                       });
}

// Qt's text layout draws a paragraph from the last line that lies wholly above its clip: a PDF
// would hold the line before the page once more, out of sight in the margin. The paragraphs
// that run on over a page's top are left out of the layout's drawing (it skips hidden blocks;
// the flag alone does not lay the document out again) and drawn line by line.
class HiddenBlocks final
{
public:
    explicit HiddenBlocks(QList<QTextBlock> blocks)
        : m_blocks(std::move(blocks))
    {
        for (QTextBlock &block : m_blocks)
            block.setVisible(false);
    }
    ~HiddenBlocks()
    {
        for (QTextBlock &block : m_blocks)
            block.setVisible(true);
    }
    HiddenBlocks(const HiddenBlocks &) = delete;
    HiddenBlocks &operator=(const HiddenBlocks &) = delete;

private:
    QList<QTextBlock> m_blocks;
};

} // namespace

PagePainter::PagePainter(const PageLayout &layout, const PageParts &parts)
    : m_layout(layout)
    , m_parts(parts)
{}

QTextDocument *PagePainter::headerOf(int index) const
{
    return index == 0 && m_parts.FirstHeader ? m_parts.FirstHeader : m_parts.Header;
}

QTextDocument *PagePainter::footerOf(int index) const
{
    return index == 0 && m_parts.FirstFooter ? m_parts.FirstFooter : m_parts.Footer;
}

QRectF PagePainter::headerRect(int index) const
{
    const QMarginsF margins = m_layout.margins();
    const bool first = index == 0 && m_parts.FirstHeader;
    const qreal top = edgeDistance(first ? m_parts.Distances.FirstHeader : m_parts.Distances.Header,
                                   margins.top());
    return QRectF(margins.left(), top, m_layout.textWidth(), std::max(0.0, margins.top() - top));
}

QRectF PagePainter::footerRect(int index) const
{
    const QMarginsF margins = m_layout.margins();
    const QSizeF page = m_layout.pageSize();
    const bool first = index == 0 && m_parts.FirstFooter;
    const qreal bottom = page.height()
                         - edgeDistance(first ? m_parts.Distances.FirstFooter
                                              : m_parts.Distances.Footer,
                                        margins.bottom());
    const qreal top = page.height() - margins.bottom();
    return QRectF(margins.left(), top, m_layout.textWidth(), std::max(0.0, bottom - top));
}

void PagePainter::paintPart(QPainter &painter,
                            QTextDocument *shown,
                            const QRectF &rect,
                            int index) const
{
    if (!shown || rect.isEmpty())
        return;
    const std::unique_ptr<QTextDocument> numbered = withPageNumbers(*shown,
                                                                    index + 1,
                                                                    m_layout.pageCount());
    QTextDocument *part = numbered ? numbered.get() : shown;
    FlowLayout::InstallIfSuited(*part);
    const qreal margin = part->documentMargin();
    if (part->textWidth() != rect.width() + 2 * margin)
        part->setTextWidth(rect.width() + 2 * margin);
    painter.save();
    painter.translate(rect.topLeft() - QPointF(margin, margin));
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, margin), QSizeF(rect.width() + 2 * margin, rect.height()));
    painter.setClipRect(context.clip);
    part->documentLayout()->draw(&painter, context);
    painter.restore();
}

QList<QTextBlock> PagePainter::continuedBlocks(const QAbstractTextDocumentLayout::PaintContext &body,
                                               const PageLayout::Slice &slice) const
{
    QList<QTextBlock> blocks;
    for (const int number : slice.continued) {
        const QTextBlock block = m_parts.Body->findBlockByNumber(number);
        if (block.isValid() && block.isVisible() && !marked(body, block))
            blocks.append(block);
    }
    return blocks;
}

void PagePainter::paintContinued(QPainter &painter,
                                 const QAbstractTextDocumentLayout::PaintContext &body,
                                 const QTextBlock &block,
                                 const PageLayout::Slice &slice) const
{
    const QRectF rect = m_parts.Body->documentLayout()->blockBoundingRect(block);
    const QTextLayout *text = block.layout();
    const QPointF origin = rect.topLeft() - text->boundingRect().topLeft();
    painter.save();
    const QBrush background = block.blockFormat().background();
    if (background.style() != Qt::NoBrush) {
        painter.setBrushOrigin(rect.topLeft());
        painter.fillRect(rect, background);
    }
    painter.setPen(body.palette.color(QPalette::Text));
    for (int i = 0; i < text->lineCount(); ++i) {
        const QTextLine line = text->lineAt(i);
        const qreal top = origin.y() + line.y();
        // A line taller than a page is cut and shows on both.
        if (top + line.height() > slice.top + 0.5 && top < slice.bottom - 0.5)
            line.draw(&painter, origin);
    }
    painter.restore();
}

QRectF PagePainter::frameRect(const TextFrameGeometry &frame) const
{
    const qreal origin = m_layout.documentOrigin();
    return QRectF(origin + frame.Left / TwipsPerPixel,
                  origin + frame.Top / TwipsPerPixel,
                  frame.Width / TwipsPerPixel,
                  frame.Height / TwipsPerPixel);
}

int PagePainter::frameRectPage(const TextFrameGeometry &frame) const
{
    return m_layout.pageOf(frameRect(frame).top());
}

void PagePainter::PaintFrame(QPainter &painter, const QRectF &rect, const PageParts::Frame &frame)
{
    const TextFrameGeometry &g = frame.Geometry;
    painter.save();
    painter.fillRect(rect, Qt::white);
    const qreal border = g.BorderWidth / TwipsPerPixel;
    if (border > 0) {
        painter.setPen(QPen(Qt::black, border));
        painter.drawRect(rect.adjusted(border / 2, border / 2, -border / 2, -border / 2));
    }
    if (QTextDocument *content = frame.Content) {
        const QRectF text = rect.adjusted(border + g.DistanceLeft / TwipsPerPixel,
                                          border + g.DistanceTop / TwipsPerPixel,
                                          -border - g.DistanceRight / TwipsPerPixel,
                                          -border - g.DistanceBottom / TwipsPerPixel);
        if (text.width() > 0 && text.height() > 0) {
            const qreal margin = content->documentMargin();
            if (content->textWidth() != text.width() + 2 * margin)
                content->setTextWidth(text.width() + 2 * margin);
            painter.translate(text.topLeft() - QPointF(margin, margin));
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(QPointF(margin, margin), text.size());
            painter.setClipRect(context.clip);
            content->documentLayout()->draw(&painter, context);
        }
    }
    painter.restore();
}

void PagePainter::paint(QPainter &painter,
                        int index,
                        const QAbstractTextDocumentLayout::PaintContext &body,
                        const QRectF &clip) const
{
    if (index < 0 || index >= m_layout.pageCount())
        return;
    const QSizeF size = m_layout.pageSize();
    const QRectF sheet(QPointF(0, 0), size);
    const QRectF visible = clip.isNull() ? sheet : clip.intersected(sheet);
    if (visible.isEmpty())
        return;
    painter.save();
    painter.fillRect(visible, m_parts.Paper);

    paintPart(painter, headerOf(index), headerRect(index), index);
    paintPart(painter, footerOf(index), footerRect(index), index);

    const PageLayout::Slice slice = m_layout.slices().at(index);
    const QMarginsF margins = m_layout.margins();
    const qreal origin = m_layout.documentOrigin();
    if (m_parts.Body) {
        painter.save();
        const QPointF shift(margins.left() - origin, margins.top() - slice.top);
        painter.translate(shift);
        QAbstractTextDocumentLayout::PaintContext context = body;
        // Whole lines only: a line cut by the page's end is shown on the next page.
        const QRectF band(-shift.x(), slice.top, size.width(), slice.bottom - slice.top);
        const QRectF shown = band.intersected(visible.translated(-shift));
        // The layout also draws the lines that merely touch its clip: clipped away on paper,
        // the neighbour pages' lines would still stand in a PDF's text.
        const qreal inset = std::min(EdgeLineInset, band.height() / 4);
        context.clip = shown.intersected(band.adjusted(0, inset, 0, -inset));
        if (!context.clip.isEmpty()) {
            painter.setClipRect(shown);
            const QList<QTextBlock> continued = continuedBlocks(context, slice);
            {
                const HiddenBlocks hidden(continued);
                m_parts.Body->documentLayout()->draw(&painter, context);
            }
            // Over the cells' backgrounds, which the layout has drawn.
            for (const QTextBlock &block : continued)
                paintContinued(painter, context, block, slice);
            if (index + 1 < m_layout.pageCount())
                closeCutTables(painter, *m_parts.Body, slice.bottom);
        }
        painter.restore();
    }
    for (const PageParts::Frame &frame : m_parts.Frames) {
        if (frameRectPage(frame.Geometry) != index)
            continue;
        const QRectF rect = frameRect(frame.Geometry)
                                    .translated(margins.left() - origin, margins.top() - slice.top);
        if (rect.intersects(visible))
            PaintFrame(painter, rect, frame);
    }
    painter.restore();
}

} // namespace qx::platform
