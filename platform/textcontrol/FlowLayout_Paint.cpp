// Drawing the laid-out document: frames' backgrounds and borders, table cells and their edges,
// blocks with their selections and cursor, list items' bullets and numbers.
#include "FlowLayoutEngine.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <cmath>

namespace qx::platform {

using namespace flow;

namespace {

// A cell's own border in a table with separate borders is the table's, turned inside out.
QTextFrameFormat::BorderStyle sunkenFor(QTextFrameFormat::BorderStyle style)
{
    // The four styles drawn with light and shade swap in pairs, inset with outset and groove with
    // ridge, so the cell looks sunk where the table looks raised. Any other style comes back as it
    // is.
    switch (style) {
    case QTextFrameFormat::BorderStyle_Inset:
        return QTextFrameFormat::BorderStyle_Outset;
    case QTextFrameFormat::BorderStyle_Outset:
        return QTextFrameFormat::BorderStyle_Inset;
    case QTextFrameFormat::BorderStyle_Groove:
        return QTextFrameFormat::BorderStyle_Ridge;
    case QTextFrameFormat::BorderStyle_Ridge:
        return QTextFrameFormat::BorderStyle_Groove;
    default:
        return style;
    }
}

// A line's band filled in whole device pixels, and never thinner than one: scaled down in a
// zoomed or page view, a one-pixel line would otherwise fall between the pixels.
void fillLine(QPainter &painter, const QRectF &band, const QBrush &brush)
{
    // The band is mapped to device pixels first and only then rounded. At half scale a band from 3
    // to 4 maps to 1.5 to 2; both ends round to 2, and the minimum stretches it to 2 to 3, one
    // whole pixel.
    const QRectF device = painter.worldTransform().mapRect(band);
    const qreal left = std::round(device.left());
    const qreal top = std::round(device.top());
    const QRectF snapped(QPointF(left, top),
                         QPointF(std::max(left + 1, std::round(device.right())),
                                 std::max(top + 1, std::round(device.bottom()))));
    painter.save();
    // The rectangle is already in device pixels, so the transform has to be off while it is
    // filled, or it would be applied twice.
    painter.resetTransform();
    painter.fillRect(snapped, brush);
    painter.restore();
}

// Fills a rectangle with its brush pattern anchored at origin, so that a texture starts at the
// box's own corner and moves along with it. The saved state keeps the brush origin from reaching
// later fills.
void fillBackground(QPainter &painter,
                    const QRectF &rect,
                    const QBrush &brush,
                    const QPointF &origin)
{
    painter.save();
    painter.setBrushOrigin(origin);
    painter.fillRect(rect, brush);
    painter.restore();
}

} // namespace

// Entry point of painting: makes sure enough of the document is laid out, then walks down from the
// root frame. With a clip from 1000 to 1600 the layout is taken to 2200.
void FlowLayout::Engine::draw(QPainter &painter, const PaintContext &context)
{
    // What is shown and a screen below it, so that the next screen is ready when scrolled to;
    // without a clip, everything.
    if (context.clip.isValid())
        layOutRootTo(context.clip.bottom() + context.clip.height());
    else
        ensureLaidOut();
    // Without a laid-out root there are no positions to draw from.
    if (!m_rootLaidOut)
        return;
    drawFrame(painter, context, document().rootFrame(), QPointF());
}

// Draws one frame and what it holds, and calls itself through drawFlow for nested frames. The
// offset is the parent's origin; positions stored in boxes are relative to it.
void FlowLayout::Engine::drawFrame(QPainter &painter,
                                   const PaintContext &context,
                                   QTextFrame *frame,
                                   const QPointF &offset)
{
    Box &place = box(frame);
    // Rounded to whole pixels, and everything inside is placed from the rounded point, so a frame
    // and its contents shift together: 10.4 plus 20.3 gives 31.
    const QPointF origin = (offset + place.position).toPoint();
    const QRectF rect(origin, place.size);
    // The comparisons are strict, so a frame that just touches the clip is still drawn. An invalid
    // clip means no limit.
    if (context.clip.isValid()
        && (rect.top() > context.clip.bottom() || rect.bottom() < context.clip.top()
            || rect.left() > context.clip.right() || rect.right() < context.clip.left()))
        return;
    // A table with collapsed lines draws them as its cells' edges only, as Qt's layout does.
    auto *table = qobject_cast<QTextTable *>(frame);
    if (!table || !table->format().borderCollapse())
        drawDecoration(painter, context, *frame, rect);
    // drawTable and drawFlow hand back here the block whose cursor must be drawn late. The offset
    // starts as this frame's origin; drawTable replaces it with the origin of the cell that holds
    // the block.
    QTextBlock repaint;
    QPointF repaintOffset = origin;
    // A table draws cell by cell, the root only the items that reach across the clip (in its own
    // coordinates, hence the subtracted origin), and any other frame all its items.
    if (table)
        drawTable(painter, context, *table, rect, &repaint, &repaintOffset);
    else if (!frame->parentFrame())
        drawFlow(painter,
                 context,
                 context.clip.isValid() ? rootItemsAcross(context.clip.top() - origin.y(),
                                                          context.clip.bottom() - origin.y())
                                        : rootItemsAcross(-Unbounded, Unbounded),
                 true,
                 origin,
                 &repaint);
    else
        drawFlow(painter, context, FlowItems(frame->begin()), false, origin, &repaint);
    if (repaint.isValid()) {
        // The cursor is placed from the block's lines, which may still be pending.
        ensureLines(repaint);
        painter.save();
        painter.setPen(context.palette.color(QPalette::Text));
        // The layout counts positions from the start of its block, so the block's position is
        // taken off the document's cursor position.
        repaint.layout()->drawCursor(&painter,
                                     repaintOffset,
                                     context.cursorPosition - repaint.position(),
                                     m_layout.property("cursorWidth").isValid()
                                             ? m_layout.property("cursorWidth").toInt()
                                             : 1);
        painter.restore();
    }
}

// A frame's background and outer line, as Qt's layout draws them: the line in the frame's
// border style (a table's is raised by default), inside the frame's margins.
void FlowLayout::Engine::drawDecoration(QPainter &painter,
                                        const PaintContext &context,
                                        const QTextFrame &frame,
                                        const QRectF &rect)
{
    const QTextFrameFormat format = frame.frameFormat();
    const qreal border = format.border();
    const QBrush background = format.background();
    if (background != Qt::NoBrush) {
        // The fill leaves out margin and border on each side: with a 5 pixel margin and a border
        // of 2, a frame 200 wide is filled over 186.
        QRectF area = rect.adjusted(format.leftMargin() + border,
                                    format.topMargin() + border,
                                    -(format.rightMargin() + border),
                                    -(format.bottomMargin() + border));
        // Taken before the area may be swapped for the clip, so the root's pattern stays anchored
        // to the document and doesn't slide while scrolling.
        const QPointF origin = area.topLeft();
        // The root's background covers the whole clip, also where the view is larger than the
        // document.
        if (!frame.parentFrame() && context.clip.isValid())
            area = context.clip;
        fillBackground(painter, area, background, origin);
    }
    if (border <= 0)
        return;
    // drawBorder puts the right and bottom edges beyond the rectangle it gets, so that rectangle
    // is one border short of the outer size. A frame 200 wide with margins of 5 and a border of 2
    // gives 186, then 188 with the border added: the right edge runs from 193 to 195, just inside
    // the margin.
    const qreal width = rect.width() - 2 * border - format.leftMargin() - format.rightMargin();
    const qreal height = rect.height() - 2 * border - format.topMargin() - format.bottomMargin();
    drawBorder(painter,
               QRectF(rect.left() + format.leftMargin(),
                      rect.top() + format.topMargin(),
                      width + border,
                      height + border),
               border,
               format.borderBrush(),
               format.borderStyle());
}

// Four edges of border width around rect (its right and bottom edge lie beyond it, as in
// Qt's layout); raised or sunk styles lighten two of them.
void FlowLayout::Engine::drawBorder(QPainter &painter,
                                    const QRectF &rect,
                                    qreal border,
                                    const QBrush &brush,
                                    QTextFrameFormat::BorderStyle style)
{
    if (style == QTextFrameFormat::BorderStyle_None)
        return;
    const QRectF r = rect.toRect();
    // A border without a brush of its own is dark grey.
    const QColor colour = brush.style() == Qt::NoBrush ? QColor(Qt::darkGray) : brush.color();
    const QColor light = colour.lighter();
    // Only outset and inset are shaded; the remaining styles, groove and ridge among them, get
    // four edges of one colour.
    const bool raised = style == QTextFrameFormat::BorderStyle_Outset;
    const bool sunk = style == QTextFrameFormat::BorderStyle_Inset;
    const QColor topLeft = raised ? light : colour;
    const QColor bottomRight = sunk ? light : colour;
    // The left edge takes both left corners, the top and bottom edges take the right ones, and the
    // right edge fits between them, so no corner is painted twice. For a rectangle of 100 by 50
    // with a border of 2, the left edge covers 0 to 52 downwards and the right edge 2 to 50.
    fillLine(painter, QRectF(r.left(), r.top(), border, r.height() + border), topLeft);
    fillLine(painter, QRectF(r.left() + border, r.top(), r.width(), border), topLeft);
    fillLine(painter, QRectF(r.right(), r.top() + border, border, r.height() - border), bottomRight);
    fillLine(painter, QRectF(r.left() + border, r.bottom(), r.width(), border), bottomRight);
}

// Draws the cells of the rows in the clip, each in the order background, edges, border, contents,
// so that the text lies on top. If a cell's flow reports a block whose cursor must be drawn again,
// it is passed on with that cell's origin.
void FlowLayout::Engine::drawTable(QPainter &painter,
                                   const PaintContext &context,
                                   QTextTable &table,
                                   const QRectF &tableRect,
                                   QTextBlock *cursorBlock,
                                   QPointF *cursorOffset)
{
    const Box &place = box(&table);
    const int rows = place.rows;
    const int columns = place.columns;
    // Row positions that don't match the row count mean there is no usable layout for this table,
    // and indexing them below would go out of range.
    if (rows == 0 || columns == 0 || int(place.rowY.size()) != rows)
        return;

    // The block of cells one selection covers. A row of -1 means the selection isn't a range of
    // cells in this table, and its cursor is then left alone.
    struct Selected
    {
        int row = -1, column = -1, rows = 0, columns = 0;
    };
    // Kept in step with the context's selections by index, and worked out once for the table
    // instead of again for each cell.
    std::vector<Selected> selected(size_t(context.selections.size()));
    for (qsizetype i = 0; i < context.selections.size(); ++i) {
        const Selection &selection = context.selections.at(i);
        Selected &cells = selected[size_t(i)];
        // Qt takes rows before columns here, while the struct lists row and column before the
        // counts; the members are passed by name for that reason.
        if (selection.cursor.currentTable() == &table)
            selection.cursor.selectedTableCells(&cells.row,
                                                &cells.rows,
                                                &cells.column,
                                                &cells.columns);
    }

    // Only the rows that reach into the clip are drawn.
    int firstRow = 0;
    int lastRow = rows - 1;
    if (context.clip.isValid()) {
        // Row positions count from the table's top, so the clip is brought into the same
        // coordinates.
        const qreal top = context.clip.top() - tableRect.top();
        const qreal bottom = context.clip.bottom() - tableRect.top();
        // The minimum keeps the index within the table when the clip ends below the last row.
        firstRow = std::min(startingAtOrBefore(place.rowY, top), rows - 1);
        lastRow = std::min(startingAtOrBefore(place.rowY, bottom), rows - 1);
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Each place in the grid leads to the cell that covers it, so a spanning cell is met
            // several times. It is drawn at its first column only. If it starts in row 2, spans
            // three rows and drawing begins at row 3, it is drawn at row 3 and passed over at row
            // 4.
            const Cell &known = *place.cellAt(r, c);
            if (known.column != c)
                continue;
            // A cell spanning rows is drawn in the first row drawn.
            if (known.row != r && r != firstRow)
                continue;
            const QTextTableCell cell = table.cellAt(known.row, known.column);
            // Cell rectangles are relative to the table, whose corner is already rounded to whole
            // pixels.
            const QRectF cellRect = place.cellRect(known).translated(tableRect.topLeft());
            const QTextCharFormat cellFormat = cell.format();
            const QBrush background = cellFormat.background();
            if (background != Qt::NoBrush)
                fillBackground(painter, cellRect, background, cellRect.topLeft());
            drawCellEdges(painter, cellRect, cellFormat.toTableCellFormat(), place.collapse);
            // Separate borders lie around the cell, not inside it. Only left and top are moved
            // out, since drawBorder itself puts the other two beyond the rectangle: a cell from 10
            // to 60 with a border of 1 gets lines at 9 to 10 and 60 to 61.
            if (place.border > 0 && !place.collapse)
                drawBorder(painter,
                           cellRect.adjusted(-place.border, -place.border, 0, 0),
                           place.border,
                           table.format().borderBrush(),
                           sunkenFor(table.format().borderStyle()));

            // A copy for this cell, because its selections are rewritten below and the next cell
            // needs the original ones.
            PaintContext cellContext = context;
            for (qsizetype i = 0; i < cellContext.selections.size(); ++i) {
                const Selected &cells = selected[size_t(i)];
                Selection &selection = cellContext.selections[i];
                // A range of cells is shown as the full contents of each cell inside it and as
                // nothing in the others, whatever text positions the cursor spans.
                if (cells.row != -1) {
                    if (known.row >= cells.row && known.row < cells.row + cells.rows
                        && known.column >= cells.column
                        && known.column < cells.column + cells.columns) {
                        // An empty cell at position 7 has 7 as both first and last. Stretched to 8
                        // it becomes the range 0 to 1 in drawBlock, which would drop a range of no
                        // length.
                        const int first = cell.firstPosition();
                        int last = cell.lastPosition();
                        if (first == last)
                            ++last; // an empty cell still shows as selected
                        selection.cursor.setPosition(first);
                        selection.cursor.setPosition(last, QTextCursor::KeepAnchor);
                    } else {
                        selection.cursor.clearSelection();
                    }
                }
                // Inside a table a selection marks text, not the full width. Without this property
                // drawBlock also skips the line highlight for a cursor that selects nothing.
                selection.format.clearProperty(QTextFormat::FullWidthSelection);
            }
            const QPointF origin = place.cellOrigin(known) + tableRect.topLeft();
            QTextBlock repaint;
            drawFlow(painter, cellContext, itemsOf(table, place, known), false, origin, &repaint);
            // Block positions in a cell are relative to the cell, so the block is of use to
            // drawFrame only together with this origin.
            if (repaint.isValid()) {
                *cursorBlock = repaint;
                *cursorOffset = origin;
            }
        }
    }
}

// Draws the edges a cell's own format asks for, each as a band along the inside of the rectangle,
// or centred on its outline when the table's lines are collapsed.
void FlowLayout::Engine::drawCellEdges(QPainter &painter,
                                       const QRectF &rect,
                                       const QTextTableCellFormat &format,
                                       bool centred)
{
    // The index stands for left, top, right and bottom in turn; CellSides has to keep the same
    // order as the cases below.
    for (int side = 0; side < 4; ++side) {
        const CellSide &edge = CellSides[side];
        const qreal width = edgeWidth(format, edge.width, edge.style);
        if (width <= 0)
            continue;
        // An edge with a width but no brush is black.
        QBrush brush = format.brushProperty(edge.brush);
        if (brush.style() == Qt::NoBrush)
            brush = Qt::black;
        QRectF band;
        switch (side) {
        case 0:
            band = QRectF(rect.left(), rect.top(), width, rect.height());
            break;
        case 1:
            band = QRectF(rect.left(), rect.top(), rect.width(), width);
            break;
        case 2:
            band = QRectF(rect.right() - width, rect.top(), width, rect.height());
            break;
        default:
            band = QRectF(rect.left(), rect.bottom() - width, rect.width(), width);
            break;
        }
        // A collapsed line is centred on the cell's edge.
        if (centred) {
            // Moving by half the width makes neighbours meet: with a shared edge at 50 and a width
            // of 2, the left cell's band of 48 to 50 and the right cell's band of 50 to 52 both
            // land on 49 to 51.
            const qreal half = width / 2;
            band.translate(side == 0   ? -half
                           : side == 2 ? half
                                       : 0,
                           side == 1   ? -half
                           : side == 3 ? half
                                       : 0);
        }
        // Solid, double and the shaded styles are all filled as one plain band. Of the rest,
        // dotted gets a dotted pen and anything else a dashed one.
        const auto style = QTextFrameFormat::BorderStyle(format.intProperty(edge.style));
        if (style == QTextFrameFormat::BorderStyle_Solid
            || style == QTextFrameFormat::BorderStyle_Double
            || style == QTextFrameFormat::BorderStyle_Groove
            || style == QTextFrameFormat::BorderStyle_Ridge
            || style == QTextFrameFormat::BorderStyle_Inset
            || style == QTextFrameFormat::BorderStyle_Outset) {
            fillLine(painter, band, brush);
            continue;
        }
        // The flat cap stops the stroke at the ends of the band.
        QPen pen(brush,
                 width,
                 style == QTextFrameFormat::BorderStyle_Dotted ? Qt::DotLine : Qt::DashLine,
                 Qt::FlatCap);
        painter.save();
        painter.setPen(pen);
        // A pen paints to both sides of its line, so the line runs through the middle of the band
        // to cover exactly its width.
        const QPointF middle = band.center();
        if (side == 0 || side == 2)
            painter.drawLine(QPointF(middle.x(), band.top()), QPointF(middle.x(), band.bottom()));
        else
            painter.drawLine(QPointF(band.left(), middle.y()), QPointF(band.right(), middle.y()));
        painter.restore();
    }
}

// Draws a run of frames and blocks in document order. It keeps the item before the current one,
// because the empty blocks that stand before and after a table are treated differently.
void FlowLayout::Engine::drawFlow(QPainter &painter,
                                  const PaintContext &context,
                                  FlowItems it,
                                  bool inRoot,
                                  const QPointF &offset,
                                  QTextBlock *cursorBlock)
{
    QTextBlock previousBlock;
    QTextFrame *previousFrame = nullptr;
    for (; !it.atEnd(); ++it) {
        QTextFrame *frame = it.currentFrame();
        if (frame) {
            drawFrame(painter, context, frame, offset);
        } else {
            PaintContext blockContext = context;
            // layOutItem puts this block at the table's lower right corner without giving it room
            // in the flow, so a selection on it would show up on the table.
            if (isEmptyBlockAfterTable(it.currentBlock(), previousFrame))
                blockContext.selections.clear();
            // Whether a table follows can only be told from the next item, so a copy of the
            // iterator looks ahead.
            FlowItems next = it;
            ++next;
            const QTextBlock block = it.currentBlock();
            drawBlock(painter,
                      blockContext,
                      block,
                      offset,
                      inRoot,
                      isEmptyBlockBeforeTable(block, block.blockFormat(), next));
        }
        // The empty block before a table lies on the table's border, which is drawn after
        // it: its cursor is drawn again once the table is.
        if (previousBlock.isValid()
            && isEmptyBlockBeforeTable(previousBlock, previousBlock.blockFormat(), it)
            && previousBlock.contains(context.cursorPosition))
            *cursorBlock = previousBlock;
        // On a frame the iterator's current block is invalid, so the cursor check above is passed
        // over for the item after it.
        previousBlock = it.currentBlock();
        previousFrame = frame;
    }
}

// Draws a block from back to front: background, list marker, text with its selections, cursor, and
// a trailing rule if it has one.
void FlowLayout::Engine::drawBlock(QPainter &painter,
                                   const PaintContext &context,
                                   const QTextBlock &block,
                                   const QPointF &offset,
                                   bool inRoot,
                                   bool beforeTable)
{
    // Must come first: the bounding rectangle is read from the lines, and a deferred block has
    // none until now.
    ensureLines(block);
    QTextLayout *layout = block.layout();
    QRectF rect = layout->boundingRect();
    rect.translate(offset + layout->position());
    if (!block.isVisible()
        || (context.clip.isValid()
            && (rect.bottom() < context.clip.y() || rect.top() > context.clip.bottom())))
        return;
    const QTextBlockFormat format = block.blockFormat();
    const QBrush background = format.background();
    if (background != Qt::NoBrush) {
        QRectF area = rect;
        // With no page width set, the background of a top-level block runs to the root's right
        // margin rather than ending with the text. For a root 800 wide and a margin of 4 it ends
        // at 796.
        if (inRoot && document().pageSize().width() <= 0) {
            const Box &root = box(document().rootFrame());
            area.setRight(root.size.width() - document().rootFrame()->frameFormat().rightMargin());
        }
        fillBackground(painter, area, background, rect.topLeft());
    }

    QList<QTextLayout::FormatRange> selections;
    const int start = block.position();
    const int length = block.length();
    const QTextCharFormat *selectionFormat = nullptr;
    for (const Selection &range : context.selections) {
        // Ranges are counted from the block's start and may reach past either end: in a block at
        // 100, a selection from 90 to 105 becomes -10 to 5.
        const int from = range.cursor.selectionStart() - start;
        const int to = range.cursor.selectionEnd() - start;
        if (from < length && to > 0 && to > from) {
            selections.append({from, to - from, range.format});
        } else if (!range.cursor.hasSelection()
                   && range.format.hasProperty(QTextFormat::FullWidthSelection)
                   && block.contains(range.cursor.position())) {
            // A cursor without a selection but with the full-width property marks the whole line
            // it stands on.
            const QTextLine line = layout->lineForTextPosition(range.cursor.position() - start);
            QTextLayout::FormatRange whole{line.textStart(), line.textLength(), range.format};
            // On the last line the range takes in the block's separator too. A block of five
            // letters has length 6; its only line ends at 5, so the range grows to 6.
            if (whole.start + whole.length == length - 1)
                ++whole.length;
            selections.append(whole);
        }
        // Only a selection that begins before the block and reaches into it also covers the list
        // marker. If several do, the last one gives the marker its colours. The pointer refers
        // into the context's selections.
        if (from < 0 && to >= 1)
            selectionFormat = &range.format;
    }

    // The block's object may be something other than a list; drawListItem casts it without a check
    // and relies on this test.
    if (QTextObject *object = document().objectForFormat(format);
        object && object->format().toListFormat().style() != QTextListFormat::ListStyleUndefined)
        drawListItem(painter, context, block, offset, selectionFormat);

    painter.save();
    painter.setPen(context.palette.color(QPalette::Text));
    // The layout adds its own position to the offset, so the offset passed is that of the
    // surrounding flow.
    layout->draw(&painter,
                 offset,
                 selections,
                 context.clip.isValid() ? (context.clip & m_clip) : m_clip);

    // The empty block before a table gets its cursor once the table is drawn over it.
    if (!beforeTable
        && ((context.cursorPosition >= start && context.cursorPosition < start + length)
            || (context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty()))) {
        // Values below -1 point into text still being composed by an input method: -2 is its start
        // and -5 three characters further on. A value of -1 meets neither condition, so no cursor
        // is drawn.
        int position = context.cursorPosition;
        if (position < -1)
            position = layout->preeditAreaPosition() - (position + 2);
        else
            position -= start;
        const QVariant width = m_layout.property("cursorWidth");
        layout->drawCursor(&painter, offset, position, width.isValid() ? width.toInt() : 1);
    }

    // The rule's length may be a share of the block's width: 50 percent of 400 gives 200, centred
    // in the block.
    if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
        const qreal ruleWidth = format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)
                                        .value(rect.width());
        painter.setPen(context.palette.color(QPalette::Dark));
        // A length of 1 is a block with no text, just its separator; its rule runs through the
        // middle instead of below the text.
        const qreal y = length == 1 ? rect.top() + rect.height() / 2 : rect.bottom();
        const qreal middle = rect.left() + rect.width() / 2;
        painter.drawLine(QLineF(middle - ruleWidth / 2, y, middle + ruleWidth / 2, y));
    }
    painter.restore();
}

// Draws the bullet or number beside the block's first line. Its size comes from the font at the
// block's start, its place from where the text of that line really begins.
void FlowLayout::Engine::drawListItem(QPainter &painter,
                                      const PaintContext &context,
                                      const QTextBlock &block,
                                      const QPointF &offset,
                                      const QTextCharFormat *selection)
{
    const QTextBlockFormat blockFormat = block.blockFormat();
    const QTextCharFormat charFormat = QTextCursor(block).charFormat();
    QFont font(charFormat.font());
    // Bound to the layout's paint device, so that the marker is measured at the same resolution as
    // the text.
    if (m_layout.paintDevice())
        font = QFont(font, m_layout.paintDevice());
    const QFontMetrics metrics(font);
    auto *list = static_cast<QTextList *>(document().objectForFormat(blockFormat));
    int style = list->format().style();
    // A style set on the block itself wins over the list's.
    if (blockFormat.hasProperty(QTextFormat::ListStyle))
        style = QTextListFormat::Style(blockFormat.intProperty(QTextFormat::ListStyle));
    QTextLayout *layout = block.layout();
    // With no line there is nothing to align the marker to.
    if (layout->lineCount() == 0)
        return;
    const QTextLine firstLine = layout->lineAt(0);
    QPointF position = (offset + layout->position()).toPoint();
    const Qt::LayoutDirection direction = block.textDirection();
    {
        // The natural rectangle follows the text's alignment, so the marker stays next to centred
        // text as well. For right-to-left text the starting edge is the right one.
        const QRectF textRect = firstLine.naturalTextRect();
        position += textRect.topLeft().toPoint();
        if (direction == Qt::RightToLeft)
            position.rx() += textRect.width();
    }
    QString itemText;
    QSizeF size;
    switch (style) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        itemText = list->itemText(block);
        size = QSizeF(metrics.horizontalAdvance(itemText), metrics.height());
        break;
    case QTextListFormat::ListSquare:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListDisc:
        // Whole-number division: a line spacing of 17 gives a bullet of 5 by 5.
        size = QSizeF(metrics.lineSpacing() / 3, metrics.lineSpacing() / 3);
        break;
    default:
        return;
    }
    QRectF rect(position, size);
    // One space lies between marker and text. Left to right, with text at 40, a number 12 wide and
    // a space of 4, the marker starts at 24; right to left it starts one space past the text's
    // right edge.
    qreal shift = metrics.horizontalAdvance(QLatin1Char(' '));
    if (direction == Qt::LeftToRight)
        shift = -shift - size.width();
    // Centres a bullet in the font's height: for a height of 17 and a bullet of 5, it moves down
    // by 8 less 2.5, which is 5.5. Numbers use only the horizontal part of this.
    rect.translate(shift, (metrics.height() / 2) - (size.height() / 2));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // This pen colours the number; the bullet cases below work with the palette's text brush.
    if (selection) {
        painter.setPen(QPen(selection->foreground(), 0));
        painter.fillRect(rect, selection->background());
    } else {
        QBrush foreground = charFormat.foreground();
        if (foreground == Qt::NoBrush)
            foreground = context.palette.text();
        painter.setPen(QPen(foreground, 0));
    }
    const QBrush brush = context.palette.brush(QPalette::Text);
    switch (style) {
    case QTextListFormat::ListSquare:
        painter.fillRect(rect, brush);
        break;
    case QTextListFormat::ListCircle:
        painter.setPen(QPen(brush, 0));
        // The half pixel puts the thin outline on pixel centres.
        painter.drawEllipse(rect.translated(0.5, 0.5));
        break;
    case QTextListFormat::ListDisc:
        painter.setBrush(brush);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(rect);
        break;
    // Only the numbered styles get here, as unknown ones returned above. The number is set as a
    // small layout of its own, with leading included as in layOutLines, and drawn from the first
    // line's top so that both lines sit level.
    default: {
        QTextLayout number(itemText, font, m_layout.paintDevice());
        number.setCacheEnabled(true);
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(direction);
        number.setTextOption(option);
        number.beginLayout();
        QTextLine line = number.createLine();
        if (line.isValid())
            line.setLeadingIncluded(true);
        number.endLayout();
        number.draw(&painter, QPointF(rect.left(), position.y()));
        break;
    }
    }
    painter.restore();
}

} // namespace qx::platform
