#include "FlowLayout.h"

#include "DocumentTables.h"
#include "TextPictures.h"
#include "TextProperties.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace qx::platform {

namespace {

// A measure's width without a bound (a block without text has no natural width).
constexpr qreal Unbounded = std::numeric_limits<qreal>::infinity();
// The width a block is laid out at to measure it.
constexpr qreal MeasuringWidth = 1e6;

// How narrow and how wide a flow's content can be laid out.
struct Extent
{
    qreal minimum = 0;
    qreal maximum = Unbounded;
};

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
bool isEmptyBlockBeforeTable(const QTextBlock &block,
                             const QTextBlockFormat &format,
                             const FlowItems &next)
{
    return !next.atEnd() && qobject_cast<QTextTable *>(next.currentFrame()) && block.isValid()
           && block.length() == 1 && !format.hasProperty(QTextFormat::PageBreakPolicy)
           && !format.hasProperty(QTextFormat::BackgroundBrush)
           && next.currentFrame()->firstPosition() == block.position() + 1;
}

bool isEmptyBlockAfterTable(const QTextBlock &block, const QTextFrame *previous)
{
    return qobject_cast<const QTextTable *>(previous) && block.isValid() && block.length() == 1
           && previous->lastPosition() == block.position() - 1;
}

// The last of the ascending starts (of rows or columns) at or before value; the first when
// value lies before them all.
int startingAtOrBefore(const std::vector<qreal> &starts, qreal value)
{
    const auto after = std::upper_bound(starts.begin(), starts.end(), value);
    return std::max(0, int(after - starts.begin()) - 1);
}

// A block without text, or text being composed in it.
bool isBare(const QTextBlock &block)
{
    return block.length() == 1 && block.layout()->preeditAreaText().isEmpty();
}

quint64 bareLineKey(const QTextBlock &block)
{
    return quint64(quint32(block.blockFormatIndex())) << 32 | quint32(block.charFormatIndex());
}

// A cell's own border in a table with separate borders is the table's, turned inside out.
QTextFrameFormat::BorderStyle sunkenFor(QTextFrameFormat::BorderStyle style)
{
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
    const QRectF device = painter.worldTransform().mapRect(band);
    const qreal left = std::round(device.left());
    const qreal top = std::round(device.top());
    const QRectF snapped(QPointF(left, top),
                         QPointF(std::max(left + 1, std::round(device.right())),
                                 std::max(top + 1, std::round(device.bottom()))));
    painter.save();
    painter.resetTransform();
    painter.fillRect(snapped, brush);
    painter.restore();
}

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

// The distances of one cell's text from its edges: padding and the width of its own line.
struct CellInsets
{
    qreal left = 0, top = 0, right = 0, bottom = 0;
};

qreal edgeWidth(const QTextTableCellFormat &format,
                QTextFormat::Property width,
                QTextFormat::Property style)
{
    if (!format.hasProperty(style)
        || format.intProperty(style) == int(QTextFrameFormat::BorderStyle_None))
        return 0;
    return format.doubleProperty(width);
}

qreal paddingOf(const QTextFormat &format, QTextFormat::Property property, qreal tablePadding)
{
    const QVariant value = format.property(property);
    return value.isNull() ? tablePadding : value.toReal();
}

// What a table's format puts around its cells: with separate borders each cell repeats the
// table's border and cells stand apart by the spacing; collapsed, neither.
struct TableFrame
{
    explicit TableFrame(const QTextTableFormat &format)
        : collapse(format.borderCollapse())
        , border(format.border())
        , cellBorder(collapse ? 0 : border)
        , spacing(collapse ? 0 : std::round(format.cellSpacing()))
        , padding(format.padding())
        , left(format.leftMargin() + padding + border)
        , right(format.rightMargin() + padding + border)
        , top(format.topMargin() + padding + border)
        , bottom(format.bottomMargin() + padding + border)
    {}

    bool collapse;
    qreal border, cellBorder, spacing, padding;
    qreal left, right, top, bottom; // margin, padding and border on each side
};

// The properties of one side of a table cell, left, top, right and bottom.
struct CellSide
{
    QTextFormat::Property padding, width, style, brush;
};
constexpr CellSide CellSides[] = {
        {QTextFormat::TableCellLeftPadding,
         QTextFormat::TableCellLeftBorder,
         QTextFormat::TableCellLeftBorderStyle,
         QTextFormat::TableCellLeftBorderBrush},
        {QTextFormat::TableCellTopPadding,
         QTextFormat::TableCellTopBorder,
         QTextFormat::TableCellTopBorderStyle,
         QTextFormat::TableCellTopBorderBrush},
        {QTextFormat::TableCellRightPadding,
         QTextFormat::TableCellRightBorder,
         QTextFormat::TableCellRightBorderStyle,
         QTextFormat::TableCellRightBorderBrush},
        {QTextFormat::TableCellBottomPadding,
         QTextFormat::TableCellBottomBorder,
         QTextFormat::TableCellBottomBorderStyle,
         QTextFormat::TableCellBottomBorderBrush},
};

// A collapsed line lies half in each of the cells it parts, so a cell makes room for half of it.
CellInsets insetsOf(const QTextTableCellFormat &format, qreal tablePadding, bool collapse)
{
    const qreal share = collapse ? 0.5 : 1;
    qreal inset[4];
    for (int side = 0; side < 4; ++side) {
        const CellSide &properties = CellSides[side];
        inset[side] = paddingOf(format, properties.padding, tablePadding)
                      + edgeWidth(format, properties.width, properties.style) * share;
    }
    return {inset[0], inset[1], inset[2], inset[3]};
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

class FlowLayout::Engine
{
public:
    explicit Engine(FlowLayout &layout)
        : m_layout(layout)
    {}

    QTextDocument &document() const { return *m_layout.document(); }

    void invalidate(int from, int charsRemoved, int charsAdded);
    void ensureLaidOut();

    void draw(QPainter &painter, const PaintContext &context);
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy);
    QSizeF size();
    qreal idealWidth();
    QRectF frameRect(QTextFrame *frame);
    QRectF blockRect(const QTextBlock &block);
    QRectF oneLineRect(const QTextBlock &block);
    QPointF flowOrigin(const QTextBlock &block);

private:
    // One cell of a table, by its top-left place: what is known of it between changes.
    struct Cell
    {
        int row = 0;
        int column = 0;
        int rowSpan = 1;
        int columnSpan = 1;
        CellInsets insets;
        QTextCharFormat::VerticalAlignment alignment = QTextCharFormat::AlignNormal;
        bool dirty = true; // its text changed: measured and laid out again
        Extent extent;
        qreal laidWidth = -1; // the width its text is laid out at
        qreal contentHeight = 0;
        // Where its text begins: a cell's first block stays the same block while the table
        // keeps its cells, so a change elsewhere never moves it.
        QTextBlock first;
    };

    // The place and measures of one frame; a table's also its grid.
    struct Box
    {
        QPointF position; // relative to the flow that holds the frame
        QSizeF size;
        int cell = -1;        // in a table's cell: which of the table's cells holds it
        qreal laidWidth = -1; // the width it is laid out at; -1: to be laid out
        bool measured = false;
        Extent extent;

        // a table: its cells in the order of their top-left places, and for each place of the
        // grid the cell that covers it
        int rows = 0;
        int columns = 0;
        bool structureDirty = true; // rows, columns or spans may have changed
        bool nested = false;        // whether it holds tables of its own
        qreal border = 0;           // the table's border, which each cell repeats unless collapsed
        bool collapse = false;
        std::vector<Cell> cells;
        std::vector<int> cellAtPlace;
        std::vector<qreal> columnX, widths, rowY, heights;

        qreal cellWidth(int column, int span) const
        {
            return columnX[size_t(column + span - 1)] + widths[size_t(column + span - 1)]
                   - columnX[size_t(column)];
        }
        Cell *cellAt(int row, int column)
        {
            if (row < 0 || row >= rows || column < 0 || column >= columns)
                return nullptr;
            return &cells[size_t(cellAtPlace[size_t(row * columns + column)])];
        }
        const Cell *cellAt(int row, int column) const
        {
            return const_cast<Box *>(this)->cellAt(row, column);
        }
        Cell *cellOf(const QTextTableCell &cell) { return cellAt(cell.row(), cell.column()); }
        const Cell *cellOf(const QTextTableCell &cell) const
        {
            return cellAt(cell.row(), cell.column());
        }
        QRectF cellRect(const Cell &cell) const;
        QPointF cellOrigin(const Cell &cell) const;
        qreal verticalOffset(const Cell &cell) const;
    };

    // What is known of one block between changes.
    struct BlockState
    {
        qreal laidWidth = -1;    // the width of the flow it is laid out in; -1: not laid out
        qreal advance = 0;       // how far it moves its flow down
        qreal rightExtent = 0;   // where its widest line ends, its right margin included
        qreal oneLineWidth = -1; // the text's width when it was laid out as one line, else -1
        qreal oneLineHeight = 0; // and that line's height
        qreal lineInset = 0;     // the margins and indents its first line is narrowed by
        int cell = -1;           // in a table's cell: which of the table's cells holds it
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool directionKnown = false;
        // Laid out at laidWidth as one line, its lines not yet made: they are made when the
        // block is drawn or asked for, so that a cell's text is shaped once for its measure.
        bool linesPending = false;
        bool linesOpen = false; // measured as one line whose layout is still open
        bool measured = false;
        Extent extent;
    };

    // One flow being laid out: its left and right edge and where the next item goes.
    struct Flow
    {
        qreal left = 0;
        qreal right = 0;
        qreal y = 0;
        qreal contentsWidth = 0;
        bool deferLines = false; // a cell's flow: its blocks make their lines when needed
        int cell = -1;           // which of its table's cells the flow is
    };

    Box &box(const QTextFrame *frame);
    BlockState &state(const QTextBlock &block);
    qreal blockIndent(const QTextBlockFormat &format) const;
    QTextOption optionFor(const QTextBlockFormat &format, Qt::LayoutDirection direction) const;

    void layOutRoot();
    void layOutFlow(FlowItems it, Flow &flow, qreal frameWidth);
    void layOutBlock(const QTextBlock &block,
                     const QTextBlockFormat &format,
                     Flow &flow,
                     const QTextBlockFormat *previous);
    // keepOpenBeyond: a layout of one line wider than this stays open, its text shaped, for
    // the layout at the column's width that follows in the same pass, which will wrap it.
    void layOutLines(const QTextBlock &block,
                     const QTextBlockFormat &format,
                     qreal width,
                     BlockState &known,
                     qreal keepOpenBeyond = 0);
    void closeLines(const QTextBlock &block, BlockState &known);
    void closeOpenLines();
    void ensureLines(const QTextBlock &block);
    void layOutTable(QTextTable &table, qreal frameWidth);
    qreal layOutCell(FlowItems items, qreal width, int cell);
    FlowItems itemsOf(QTextTable &table, const Box &place, const Cell &cell);
    void invalidateCells(QTextTable &table, Box &place, int from, int last);
    void readGrid(QTextTable &table, Box &place);

    // columnWidth: about the width a column of the table will get, 0 when not known.
    Extent measureFlow(FlowItems it, qreal columnWidth = 0);
    Extent measureBlock(const QTextBlock &block, const QTextBlockFormat &format, qreal columnWidth);
    Extent measureTable(QTextTable &table, qreal frameWidth = 0);
    static void measureColumns(const Box &place,
                               std::vector<qreal> &minimum,
                               std::vector<qreal> &maximum);

    void drawFrame(QPainter &painter,
                   const PaintContext &context,
                   QTextFrame *frame,
                   const QPointF &offset);
    void drawTable(QPainter &painter,
                   const PaintContext &context,
                   QTextTable &table,
                   const QRectF &tableRect,
                   QTextBlock *cursorBlock,
                   QPointF *cursorOffset);
    void drawFlow(QPainter &painter,
                  const PaintContext &context,
                  FlowItems it,
                  bool inRoot,
                  const QPointF &offset,
                  QTextBlock *cursorBlock);
    void drawBlock(QPainter &painter,
                   const PaintContext &context,
                   const QTextBlock &block,
                   const QPointF &offset,
                   bool inRoot,
                   bool beforeTable);
    void drawListItem(QPainter &painter,
                      const PaintContext &context,
                      const QTextBlock &block,
                      const QPointF &offset,
                      const QTextCharFormat *selection);
    void drawDecoration(QPainter &painter,
                        const PaintContext &context,
                        const QTextFrame &frame,
                        const QRectF &rect);
    static void drawBorder(QPainter &painter,
                           const QRectF &rect,
                           qreal border,
                           const QBrush &brush,
                           QTextFrameFormat::BorderStyle style);
    static void drawCellEdges(QPainter &painter,
                              const QRectF &rect,
                              const QTextTableCellFormat &format,
                              bool centred);

    enum class Hit { Before, After, Inside, Exact };
    Hit hitFrame(QTextFrame *frame,
                 const QPointF &point,
                 int *position,
                 QTextLayout **layout,
                 Qt::HitTestAccuracy accuracy);
    Hit hitFlow(FlowItems it,
                Hit hit,
                const QPointF &point,
                int *position,
                QTextLayout **layout,
                Qt::HitTestAccuracy accuracy);
    Hit hitBlock(const QTextBlock &block,
                 const QPointF &point,
                 int *position,
                 QTextLayout **layout,
                 Qt::HitTestAccuracy accuracy);

    // The line of an empty block, the same for every empty block of the same formats.
    struct BareLine
    {
        qreal advance = 0;
        qreal rightExtent = 0;
        qreal height = 0;
    };
    void takeBareLine(const QTextBlock &block, BlockState &known);
    void keepBareLine(const QTextBlock &block, const BlockState &known);

    FlowLayout &m_layout;
    std::unordered_map<const QTextFrame *, Box> m_boxes;
    std::vector<BlockState> m_blocks;                  // by the block's fragment index
    std::unordered_map<quint64, BareLine> m_bareLines; // by block and character format index
    std::vector<QTextBlock> m_openLines; // measured in this pass, their one line kept open
    const QPaintDevice *m_bareLinesDevice = nullptr;
    bool m_rootLaidOut = false;
    int m_laidLength = -1; // the document's length at the last change
    QSizeF m_laidPageSize; // and its page size
    qreal m_idealWidth = 0;
    QRectF m_clip; // the root frame's area without its side margins, as text is drawn in it
};

// ----- geometry of tables

QRectF FlowLayout::Engine::Box::cellRect(const Cell &cell) const
{
    const auto lastRow = size_t(cell.row + cell.rowSpan - 1);
    return QRectF(columnX[size_t(cell.column)],
                  rowY[size_t(cell.row)],
                  cellWidth(cell.column, cell.columnSpan),
                  rowY[lastRow] + heights[lastRow] - rowY[size_t(cell.row)]);
}

qreal FlowLayout::Engine::Box::verticalOffset(const Cell &cell) const
{
    if (cell.alignment != QTextCharFormat::AlignMiddle
        && cell.alignment != QTextCharFormat::AlignBottom)
        return 0;
    const auto lastRow = size_t(cell.row + cell.rowSpan - 1);
    const qreal available = rowY[lastRow] + heights[lastRow] - rowY[size_t(cell.row)];
    const qreal height = cell.contentHeight + cell.insets.top + cell.insets.bottom;
    return cell.alignment == QTextCharFormat::AlignMiddle ? (available - height) / 2
                                                          : available - height;
}

QPointF FlowLayout::Engine::Box::cellOrigin(const Cell &cell) const
{
    return {columnX[size_t(cell.column)] + cell.insets.left,
            rowY[size_t(cell.row)] + cell.insets.top + verticalOffset(cell)};
}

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

qreal FlowLayout::Engine::blockIndent(const QTextBlockFormat &format) const
{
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
    if (format.hasProperty(QTextFormat::BlockAlignment))
        alignment = format.alignment();
    option.setAlignment(QStyle::visualAlignment(direction, alignment));
    if (format.nonBreakableLines() || document().pageSize().width() < 0)
        option.setWrapMode(QTextOption::ManualWrap);
    return option;
}

// ----- changes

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
    if (onlyPageChanged) {
        for (auto &[frame, place] : m_boxes)
            place.laidWidth = -1;
        m_rootLaidOut = false;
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
    m_rootLaidOut = false;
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

void FlowLayout::Engine::ensureLaidOut()
{
    if (m_rootLaidOut || document().pageSize().isNull())
        return;
    layOutRoot();
    closeOpenLines(); // nothing stays open beyond one pass
    m_rootLaidOut = true;
}

// ----- layout

void FlowLayout::Engine::layOutRoot()
{
    QTextFrame *root = document().rootFrame();
    Box &place = box(root);
    const QTextFrameFormat format = root->frameFormat();
    const qreal inset = format.border() + format.padding();
    const qreal width = std::max(qreal(0), document().pageSize().width());
    const qreal contentsWidth = width - 2 * inset - format.leftMargin() - format.rightMargin();

    Flow flow;
    flow.left = format.leftMargin() + inset;
    flow.right = flow.left + contentsWidth;
    flow.y = format.topMargin() + inset;
    layOutFlow(FlowItems(root->begin()), flow, 0);

    qreal widestChild = 0;
    for (QTextFrame *child : root->childFrames())
        widestChild = std::max(widestChild, box(child).size.width());
    qreal actualWidth = std::max({contentsWidth, widestChild, flow.contentsWidth});
    if (contentsWidth <= 0)
        actualWidth = contentsWidth;
    place.position = {};
    place.size = QSizeF(actualWidth + 2 * inset + format.leftMargin() + format.rightMargin(),
                        flow.y + inset + format.bottomMargin());
    place.laidWidth = width;
    m_idealWidth = std::max(widestChild, flow.contentsWidth) + 2 * inset + format.leftMargin()
                   + format.rightMargin();
    m_clip = QRectF(QPointF(), place.size).adjusted(format.leftMargin(), 0, -format.rightMargin(), 0);
}

void FlowLayout::Engine::layOutFlow(FlowItems it, Flow &flow, qreal frameWidth)
{
    QTextBlockFormat previousFormat;
    bool havePrevious = false;
    QTextFrame *previousFrame = nullptr;
    QTextBlock previousBlock;
    while (!it.atEnd()) {
        if (QTextFrame *frame = it.currentFrame()) {
            Box &place = box(frame);
            QPointF position(flow.left, flow.y);
            if (auto *table = qobject_cast<QTextTable *>(frame)) {
                // In a cell a table takes the cell's width; elsewhere its format's share of the flow.
                qreal width = frameWidth;
                if (width == 0) {
                    const QTextLength length = table->format().width();
                    width = length.value(flow.right - flow.left);
                }
                if (place.laidWidth != width)
                    layOutTable(*table, width);
                const Qt::Alignment alignment = table->format().alignment()
                                                & Qt::AlignHorizontal_Mask;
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
            previousFrame = frame;
            previousBlock = QTextBlock();
            ++it;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        ++it;
        const QTextBlockFormat format = block.blockFormat();
        const qreal top = flow.y;
        layOutBlock(block, format, flow, havePrevious ? &previousFormat : nullptr);
        if (isEmptyBlockBeforeTable(block, format, it)) {
            const qreal bottomMargin = previousBlock.isValid()
                                               ? previousBlock.blockFormat().bottomMargin()
                                               : 0;
            flow.y = top + std::max(bottomMargin, format.topMargin());
        } else if (isEmptyBlockAfterTable(block, previousFrame)) {
            ensureLines(block);
            const Box &table = box(previousFrame);
            QTextLayout *layout = block.layout();
            layout->setPosition(QPointF(table.position.x() + table.size.width(),
                                        table.position.y() + table.size.height()
                                                - layout->boundingRect().height()));
            flow.y = top;
        }
        previousFormat = format;
        havePrevious = true;
        previousBlock = block;
        previousFrame = nullptr;
    }
}

void FlowLayout::Engine::layOutBlock(const QTextBlock &block,
                                     const QTextBlockFormat &format,
                                     Flow &flow,
                                     const QTextBlockFormat *previous)
{
    if (!block.isVisible())
        return;
    if (previous)
        flow.y += std::max(format.topMargin(), previous->bottomMargin());
    QTextLayout *layout = block.layout();
    layout->setPosition(QPointF(flow.left, flow.y));
    const qreal width = flow.right - flow.left;
    BlockState &known = state(block);
    if (known.laidWidth != width || (!known.linesPending && layout->lineCount() == 0)) {
        // Text that fits the width on one line lies as it lay: only its lines' width differs.
        known.lineInset = format.leftMargin() + format.rightMargin() + blockIndent(format)
                          + format.textIndent();
        const qreal firstLineWidth = width - known.lineInset;
        const bool bare = isBare(block);
        if (flow.deferLines && known.oneLineWidth < 0 && bare)
            takeBareLine(block, known);
        if (flow.deferLines && known.oneLineWidth >= 0 && known.oneLineWidth <= firstLineWidth) {
            closeLines(block, known);
            if (!known.linesPending)
                layout->clearLayout();
            known.laidWidth = width;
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
    const qreal left = format.leftMargin() + (direction == Qt::RightToLeft ? 0 : indent);
    const qreal rightMargin = format.rightMargin() + (direction == Qt::RightToLeft ? indent : 0);
    const qreal right = width - rightMargin;
    const qreal firstLeft = direction == Qt::LeftToRight ? left + format.textIndent() : left;
    const qreal firstRight = direction == Qt::LeftToRight ? right : right - format.textIndent();

    QTextOption option = optionFor(format, direction);
    layout->setTextOption(option);
    const bool wordOrAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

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
    if (keepOpenBeyond > 0 && layout->lineCount() == 1 && known.rightExtent > keepOpenBeyond) {
        known.linesOpen = true;
        m_openLines.push_back(block);
    } else {
        layout->endLayout();
    }
    known.laidWidth = width;
    known.linesPending = false;
    known.oneLineWidth = layout->lineCount() == 1 ? layout->lineAt(0).naturalTextWidth() : -1;
    known.oneLineHeight = layout->lineCount() == 1 ? layout->boundingRect().height() : 0;
    // The advance: Qt's line heights, and at least where the last line ends.
    known.advance = std::max(y, bottom);
}

void FlowLayout::Engine::takeBareLine(const QTextBlock &block, BlockState &known)
{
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
    for (const QTextBlock &block : m_openLines) {
        if (block.isValid())
            closeLines(block, state(block));
    }
    m_openLines.clear();
}

void FlowLayout::Engine::ensureLines(const QTextBlock &block)
{
    BlockState &known = state(block);
    if (known.linesPending)
        layOutLines(block, block.blockFormat(), known.laidWidth, known);
}

void FlowLayout::Engine::measureColumns(const Box &place,
                                        std::vector<qreal> &minimum,
                                        std::vector<qreal> &maximum)
{
    const auto columns = size_t(place.columns);
    minimum.assign(columns, 1);
    maximum.assign(columns, Unbounded);
    // Column by column, as Qt's layout goes, so that spanning cells share out the same widths.
    for (int column = 0; column < place.columns; ++column) {
        for (int row = 0; row < place.rows; ++row) {
            const Cell *cell = place.cellAt(row, column);
            if (cell->row != row || cell->column != column)
                continue;
            const int span = cell->columnSpan;
            const qreal padding = cell->insets.left + cell->insets.right;
            qreal toDistribute = cell->extent.minimum + padding;
            for (int n = 0; n < span; ++n) {
                const auto col = size_t(cell->column + n);
                const qreal share = toDistribute / (span - n);
                minimum[col] = std::ceil(std::max(minimum[col], share));
                toDistribute -= minimum[col];
                if (toDistribute <= 0)
                    break;
            }

            qreal widest = maximum[size_t(cell->column)];
            if (cell->extent.maximum != Unbounded)
                widest = widest == Unbounded ? cell->extent.maximum + padding
                                             : std::max(widest, cell->extent.maximum + padding);
            if (widest == Unbounded)
                continue;
            widest = std::ceil(widest);
            toDistribute = widest;
            for (int n = 0; n < span; ++n) {
                const auto col = size_t(cell->column + n);
                qreal share = toDistribute / (span - n);
                // A spanning cell widens the columns it covers, never narrows them.
                if (maximum[col] != Unbounded)
                    share = std::max(maximum[col], share);
                maximum[col] = std::max(minimum[col], share);
                toDistribute -= maximum[col];
                if (toDistribute <= 0)
                    break;
            }
        }
    }
}

void FlowLayout::Engine::readGrid(QTextTable &table, Box &place)
{
    const int rows = table.rows();
    const int columns = table.columns();
    place.rows = rows;
    place.columns = columns;
    place.cells.clear();
    place.cellAtPlace.assign(size_t(rows * columns), 0);
    // A place starts a cell unless the cell to the left or above covers it too: a
    // QTextTableCell's own row, column and spans cost a search through the document each.
    std::vector<QTextTableCell> above(static_cast<size_t>(columns));
    for (int r = 0; r < rows; ++r) {
        QTextTableCell left;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            const auto placeIndex = size_t(r * columns + c);
            if (c > 0 && cell == left) {
                place.cellAtPlace[placeIndex] = place.cellAtPlace[placeIndex - 1];
                Cell &spanning = place.cells[size_t(place.cellAtPlace[placeIndex])];
                if (spanning.row == r)
                    ++spanning.columnSpan;
            } else if (r > 0 && cell == above[size_t(c)]) {
                place.cellAtPlace[placeIndex] = place.cellAtPlace[placeIndex - size_t(columns)];
                Cell &spanning = place.cells[size_t(place.cellAtPlace[placeIndex])];
                if (spanning.column == c)
                    ++spanning.rowSpan;
            } else {
                place.cellAtPlace[placeIndex] = int(place.cells.size());
                Cell known;
                known.row = r;
                known.column = c;
                place.cells.push_back(known);
            }
            above[size_t(c)] = cell;
            left = cell;
        }
    }
    place.structureDirty = false;
}

Extent FlowLayout::Engine::measureTable(QTextTable &table, qreal frameWidth)
{
    Box &place = box(&table);
    if (place.measured)
        return place.extent;
    const QTextTableFormat format = table.format();
    if (place.structureDirty)
        readGrid(table, place);
    place.nested = !table.childFrames().isEmpty();
    const qreal padding = format.cellPadding();
    for (Cell &cell : place.cells) {
        if (cell.dirty)
            cell.first = document().findBlock(table.cellAt(cell.row, cell.column).firstPosition());
    }
    for (Cell &cell : place.cells) {
        if (!cell.dirty)
            continue;
        const QTextTableCellFormat cellFormat
                = table.cellAt(cell.row, cell.column).format().toTableCellFormat();
        cell.insets = insetsOf(cellFormat, padding, format.borderCollapse());
        cell.alignment = cellFormat.verticalAlignment();
        cell.extent = measureFlow(itemsOf(table, place, cell), frameWidth / place.columns);
        cell.laidWidth = -1;
    }
    std::vector<qreal> minimum, maximum;
    measureColumns(place, minimum, maximum);

    const TableFrame frame(format);
    const qreal first = frame.left + frame.spacing + frame.border;
    place.extent.minimum = first;
    place.extent.maximum = first;
    for (int i = 0; i < place.columns; ++i) {
        place.extent.minimum += minimum[size_t(i)] + 2 * frame.cellBorder + frame.spacing;
        if (maximum[size_t(i)] != Unbounded)
            place.extent.maximum += maximum[size_t(i)] + 2 * frame.cellBorder + frame.spacing;
    }
    place.extent.minimum += frame.right - frame.border;
    place.extent.maximum += frame.right - frame.border;
    place.measured = true;
    return place.extent;
}

Extent FlowLayout::Engine::measureBlock(const QTextBlock &block,
                                        const QTextBlockFormat &format,
                                        qreal columnWidth)
{
    BlockState &known = state(block);
    if (known.measured)
        return known.extent;
    const qreal margins = format.leftMargin() + format.rightMargin() + blockIndent(format);
    qreal narrowest = 0;
    qreal widest = margins;
    // An empty block is as wide as its margins: nothing to shape.
    if (!isBare(block)) {
        // Laid out without a bound, as Qt measures a cell; the layout at the real width follows.
        // Text wider than its column will likely is kept shaped for wrapping it.
        layOutLines(block, format, MeasuringWidth, known, columnWidth);
        const QTextLayout *layout = block.layout();
        narrowest = layout->minimumWidth();
        widest += layout->maximumWidth();
    }
    known.extent.minimum = narrowest + margins;
    known.extent.maximum = widest > 0 ? widest : 0;
    known.measured = true;
    return known.extent;
}

Extent FlowLayout::Engine::measureFlow(FlowItems it, qreal columnWidth)
{
    Extent extent;
    qreal widestBlock = 0;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(frame)) {
                const Extent inner = measureTable(*table);
                extent.minimum = std::max(extent.minimum, inner.minimum);
                extent.maximum = std::min(extent.maximum, inner.maximum);
            }
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (!block.isVisible())
            continue;
        const Extent inner = measureBlock(block, block.blockFormat(), columnWidth);
        extent.minimum = std::max(extent.minimum, inner.minimum);
        widestBlock = std::max(widestBlock, inner.maximum);
    }
    if (extent.maximum == Unbounded && widestBlock > 0)
        extent.maximum = widestBlock;
    else
        extent.maximum = std::max(extent.maximum, widestBlock);
    return extent;
}

FlowItems FlowLayout::Engine::itemsOf(QTextTable &table, const Box &place, const Cell &cell)
{
    const auto firstOf = [&](const Cell &known) {
        return known.first.isValid()
                       ? known.first
                       : document().findBlock(table.cellAt(known.row, known.column).firstPosition());
    };
    const auto next = size_t(&cell - place.cells.data()) + 1;
    const QTextBlock end = next < place.cells.size()
                                   ? firstOf(place.cells[next])
                                   : document().findBlock(table.lastPosition() + 1);
    return FlowItems(document(), &table, firstOf(cell), end, place.nested);
}

qreal FlowLayout::Engine::layOutCell(FlowItems items, qreal width, int cell)
{
    Flow flow;
    flow.left = 0;
    flow.right = width;
    flow.deferLines = true;
    flow.cell = cell;
    layOutFlow(items, flow, width);
    return flow.y;
}

void FlowLayout::Engine::layOutTable(QTextTable &table, qreal frameWidth)
{
    measureTable(table, frameWidth);
    Box &place = box(&table);
    const QTextTableFormat format = table.format();
    const int rows = place.rows;
    const int columns = place.columns;
    if (rows == 0 || columns == 0)
        return;

    const TableFrame frame(format);
    const qreal border = frame.border;
    const qreal cellBorder = frame.cellBorder;
    const qreal spacing = frame.spacing;
    place.border = border;
    place.collapse = frame.collapse;
    const qreal contentsWidth = frameWidth - frame.left - frame.right;

    std::vector<qreal> minimum, maximum;
    measureColumns(place, minimum, maximum);

    QVector<QTextLength> constraints = format.columnWidthConstraints();
    constraints.resize(columns);

    qreal remaining = contentsWidth - columns * 2 * cellBorder - (columns - 1) * spacing
                      - 2 * spacing;
    const qreal initialTotal = remaining;
    std::vector<qreal> &widths = place.widths;
    widths.assign(size_t(columns), 0);

    qreal totalPercentage = 0;
    int variableColumns = 0;
    qreal totalMinimum = 0;
    for (int i = 0; i < columns; ++i) {
        const QTextLength &length = constraints[i];
        const auto col = size_t(i);
        if (length.type() == QTextLength::FixedLength) {
            minimum[col] = widths[col] = std::max(length.rawValue(), minimum[col]);
            remaining -= widths[col];
        } else if (length.type() == QTextLength::PercentageLength) {
            totalPercentage += length.rawValue();
        } else {
            ++variableColumns;
            widths[col] = minimum[col];
            remaining -= minimum[col];
        }
        totalMinimum += minimum[col];
    }
    {
        const qreal totalPercentaged = initialTotal * totalPercentage / 100;
        qreal remainingMinimum = totalMinimum;
        for (int i = 0; i < columns; ++i) {
            const auto col = size_t(i);
            remainingMinimum -= minimum[col];
            if (constraints[i].type() != QTextLength::PercentageLength)
                continue;
            const qreal share = totalPercentaged * constraints[i].rawValue() / totalPercentage;
            widths[col] = share >= minimum[col]
                                  ? std::clamp(share,
                                               minimum[col],
                                               std::max(minimum[col], remaining - remainingMinimum))
                                  : minimum[col];
            remaining -= widths[col];
        }
    }
    if (variableColumns > 0 && remaining > 0) {
        std::vector<int> bounded;
        for (int i = 0; i < columns; ++i)
            if (constraints[i].type() == QTextLength::VariableLength
                && maximum[size_t(i)] != Unbounded)
                bounded.push_back(i);
        qreal lastRemaining = remaining;
        while (remaining > 0) {
            for (size_t k = 0; k < bounded.size(); ++k) {
                const auto col = size_t(bounded[k]);
                const qreal share = std::min(maximum[col] - widths[col],
                                             remaining / qreal(bounded.size() - k));
                widths[col] += share;
                remaining -= share;
            }
            if (remaining == lastRemaining)
                break;
            lastRemaining = remaining;
        }
        if (remaining > 0 && format.width().type() != QTextLength::VariableLength) {
            const qreal share = remaining / variableColumns;
            for (int i = 0; i < columns; ++i)
                if (constraints[i].type() == QTextLength::VariableLength)
                    widths[size_t(i)] += share;
        }
    }
    // Whole pixels, the rounding error carried on, so that lines between cells stay sharp.
    qreal error = 0;
    for (qreal &width : widths) {
        const qreal original = width;
        width = std::round(width - error);
        error = width - original;
    }

    std::vector<qreal> &columnX = place.columnX;
    columnX.assign(size_t(columns), 0);
    columnX[0] = frame.left + spacing + border;
    for (int i = 1; i < columns; ++i)
        columnX[size_t(i)] = columnX[size_t(i - 1)] + widths[size_t(i - 1)] + 2 * cellBorder
                             + spacing;
    const qreal usedWidth = columnX.back() + widths.back() + frame.padding + border + spacing
                            - frame.left;

    // Each cell laid out at its width (a cell whose text and width stayed keeps its height);
    // a spanning cell gives what its rows lack to its last row.
    for (Cell &cell : place.cells) {
        const qreal width = place.cellWidth(cell.column, cell.columnSpan) - cell.insets.left
                            - cell.insets.right;
        if (cell.dirty || cell.laidWidth != width) {
            cell.contentHeight = layOutCell(itemsOf(table, place, cell),
                                            width,
                                            int(&cell - place.cells.data()));
            cell.laidWidth = width;
            cell.dirty = false;
        }
    }
    std::vector<qreal> &rowY = place.rowY;
    std::vector<qreal> &heights = place.heights;
    rowY.assign(size_t(rows), 0);
    heights.assign(size_t(rows), 0);
    std::vector<qreal> spanHeight(size_t(columns), 0);
    bool haveRowSpans = false;
    rowY[0] = frame.top + spacing + border;
    for (int r = 0; r < rows; ++r) {
        const auto row = size_t(r);
        if (r > 0)
            rowY[row] = rowY[row - 1] + heights[row - 1] + 2 * cellBorder + spacing;
        for (int c = 0; c < columns; ++c) {
            const Cell &cell = *place.cellAt(r, c);
            if (cell.column != c)
                continue;
            if (cell.rowSpan > 1) {
                haveRowSpans = true;
                if (cell.row != r) {
                    if (cell.row + cell.rowSpan - 1 == r)
                        heights[row] = std::round(std::max(heights[row], spanHeight[size_t(c)]));
                    continue;
                }
            }
            const qreal height = std::round(cell.contentHeight + cell.insets.top
                                            + cell.insets.bottom);
            if (cell.rowSpan > 1)
                spanHeight[size_t(c)] = height;
            else
                heights[row] = std::max(heights[row], height);
        }
        if (haveRowSpans) {
            const qreal taken = heights[row] + 2 * cellBorder + spacing;
            for (qreal &left : spanHeight)
                left = std::max(left - taken, qreal(0));
        }
    }
    place.size = QSizeF(frame.left + usedWidth + frame.right,
                        rowY.back() + heights.back() + border + spacing + frame.bottom);
    place.laidWidth = frameWidth;
}

// ----- drawing

void FlowLayout::Engine::draw(QPainter &painter, const PaintContext &context)
{
    ensureLaidOut();
    if (!m_rootLaidOut)
        return;
    drawFrame(painter, context, document().rootFrame(), QPointF());
}

void FlowLayout::Engine::drawFrame(QPainter &painter,
                                   const PaintContext &context,
                                   QTextFrame *frame,
                                   const QPointF &offset)
{
    Box &place = box(frame);
    const QPointF origin = (offset + place.position).toPoint();
    const QRectF rect(origin, place.size);
    if (context.clip.isValid()
        && (rect.top() > context.clip.bottom() || rect.bottom() < context.clip.top()
            || rect.left() > context.clip.right() || rect.right() < context.clip.left()))
        return;
    // A table with collapsed lines draws them as its cells' edges only, as Qt's layout does.
    auto *table = qobject_cast<QTextTable *>(frame);
    if (!table || !table->format().borderCollapse())
        drawDecoration(painter, context, *frame, rect);
    QTextBlock repaint;
    QPointF repaintOffset = origin;
    if (table)
        drawTable(painter, context, *table, rect, &repaint, &repaintOffset);
    else
        drawFlow(painter,
                 context,
                 FlowItems(frame->begin()),
                 !frame->parentFrame(),
                 origin,
                 &repaint);
    if (repaint.isValid()) {
        ensureLines(repaint);
        painter.save();
        painter.setPen(context.palette.color(QPalette::Text));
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
        QRectF area = rect.adjusted(format.leftMargin() + border,
                                    format.topMargin() + border,
                                    -(format.rightMargin() + border),
                                    -(format.bottomMargin() + border));
        const QPointF origin = area.topLeft();
        if (!frame.parentFrame() && context.clip.isValid())
            area = context.clip;
        fillBackground(painter, area, background, origin);
    }
    if (border <= 0)
        return;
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
    const QColor colour = brush.style() == Qt::NoBrush ? QColor(Qt::darkGray) : brush.color();
    const QColor light = colour.lighter();
    const bool raised = style == QTextFrameFormat::BorderStyle_Outset;
    const bool sunk = style == QTextFrameFormat::BorderStyle_Inset;
    const QColor topLeft = raised ? light : colour;
    const QColor bottomRight = sunk ? light : colour;
    fillLine(painter, QRectF(r.left(), r.top(), border, r.height() + border), topLeft);
    fillLine(painter, QRectF(r.left() + border, r.top(), r.width(), border), topLeft);
    fillLine(painter, QRectF(r.right(), r.top() + border, border, r.height() - border), bottomRight);
    fillLine(painter, QRectF(r.left() + border, r.bottom(), r.width(), border), bottomRight);
}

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
    if (rows == 0 || columns == 0 || int(place.rowY.size()) != rows)
        return;

    struct Selected
    {
        int row = -1, column = -1, rows = 0, columns = 0;
    };
    std::vector<Selected> selected(size_t(context.selections.size()));
    for (qsizetype i = 0; i < context.selections.size(); ++i) {
        const Selection &selection = context.selections.at(i);
        Selected &cells = selected[size_t(i)];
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
        const qreal top = context.clip.top() - tableRect.top();
        const qreal bottom = context.clip.bottom() - tableRect.top();
        firstRow = std::min(startingAtOrBefore(place.rowY, top), rows - 1);
        lastRow = std::min(startingAtOrBefore(place.rowY, bottom), rows - 1);
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Cell &known = *place.cellAt(r, c);
            if (known.column != c)
                continue;
            // A cell spanning rows is drawn in the first row drawn.
            if (known.row != r && r != firstRow)
                continue;
            const QTextTableCell cell = table.cellAt(known.row, known.column);
            const QRectF cellRect = place.cellRect(known).translated(tableRect.topLeft());
            const QTextCharFormat cellFormat = cell.format();
            const QBrush background = cellFormat.background();
            if (background != Qt::NoBrush)
                fillBackground(painter, cellRect, background, cellRect.topLeft());
            drawCellEdges(painter, cellRect, cellFormat.toTableCellFormat(), place.collapse);
            if (place.border > 0 && !place.collapse)
                drawBorder(painter,
                           cellRect.adjusted(-place.border, -place.border, 0, 0),
                           place.border,
                           table.format().borderBrush(),
                           sunkenFor(table.format().borderStyle()));

            PaintContext cellContext = context;
            for (qsizetype i = 0; i < cellContext.selections.size(); ++i) {
                const Selected &cells = selected[size_t(i)];
                Selection &selection = cellContext.selections[i];
                if (cells.row != -1) {
                    if (known.row >= cells.row && known.row < cells.row + cells.rows
                        && known.column >= cells.column
                        && known.column < cells.column + cells.columns) {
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
                selection.format.clearProperty(QTextFormat::FullWidthSelection);
            }
            const QPointF origin = place.cellOrigin(known) + tableRect.topLeft();
            QTextBlock repaint;
            drawFlow(painter, cellContext, itemsOf(table, place, known), false, origin, &repaint);
            if (repaint.isValid()) {
                *cursorBlock = repaint;
                *cursorOffset = origin;
            }
        }
    }
}

void FlowLayout::Engine::drawCellEdges(QPainter &painter,
                                       const QRectF &rect,
                                       const QTextTableCellFormat &format,
                                       bool centred)
{
    for (int side = 0; side < 4; ++side) {
        const CellSide &edge = CellSides[side];
        const qreal width = edgeWidth(format, edge.width, edge.style);
        if (width <= 0)
            continue;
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
            const qreal half = width / 2;
            band.translate(side == 0   ? -half
                           : side == 2 ? half
                                       : 0,
                           side == 1   ? -half
                           : side == 3 ? half
                                       : 0);
        }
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
        QPen pen(brush,
                 width,
                 style == QTextFrameFormat::BorderStyle_Dotted ? Qt::DotLine : Qt::DashLine,
                 Qt::FlatCap);
        painter.save();
        painter.setPen(pen);
        const QPointF middle = band.center();
        if (side == 0 || side == 2)
            painter.drawLine(QPointF(middle.x(), band.top()), QPointF(middle.x(), band.bottom()));
        else
            painter.drawLine(QPointF(band.left(), middle.y()), QPointF(band.right(), middle.y()));
        painter.restore();
    }
}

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
            if (isEmptyBlockAfterTable(it.currentBlock(), previousFrame))
                blockContext.selections.clear();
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
        previousBlock = it.currentBlock();
        previousFrame = frame;
    }
}

void FlowLayout::Engine::drawBlock(QPainter &painter,
                                   const PaintContext &context,
                                   const QTextBlock &block,
                                   const QPointF &offset,
                                   bool inRoot,
                                   bool beforeTable)
{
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
        const int from = range.cursor.selectionStart() - start;
        const int to = range.cursor.selectionEnd() - start;
        if (from < length && to > 0 && to > from) {
            selections.append({from, to - from, range.format});
        } else if (!range.cursor.hasSelection()
                   && range.format.hasProperty(QTextFormat::FullWidthSelection)
                   && block.contains(range.cursor.position())) {
            const QTextLine line = layout->lineForTextPosition(range.cursor.position() - start);
            QTextLayout::FormatRange whole{line.textStart(), line.textLength(), range.format};
            if (whole.start + whole.length == length - 1)
                ++whole.length;
            selections.append(whole);
        }
        if (from < 0 && to >= 1)
            selectionFormat = &range.format;
    }

    if (QTextObject *object = document().objectForFormat(format);
        object && object->format().toListFormat().style() != QTextListFormat::ListStyleUndefined)
        drawListItem(painter, context, block, offset, selectionFormat);

    painter.save();
    painter.setPen(context.palette.color(QPalette::Text));
    layout->draw(&painter,
                 offset,
                 selections,
                 context.clip.isValid() ? (context.clip & m_clip) : m_clip);

    // The empty block before a table gets its cursor once the table is drawn over it.
    if (!beforeTable
        && ((context.cursorPosition >= start && context.cursorPosition < start + length)
            || (context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty()))) {
        int position = context.cursorPosition;
        if (position < -1)
            position = layout->preeditAreaPosition() - (position + 2);
        else
            position -= start;
        const QVariant width = m_layout.property("cursorWidth");
        layout->drawCursor(&painter, offset, position, width.isValid() ? width.toInt() : 1);
    }

    if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
        const qreal ruleWidth = format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)
                                        .value(rect.width());
        painter.setPen(context.palette.color(QPalette::Dark));
        const qreal y = length == 1 ? rect.top() + rect.height() / 2 : rect.bottom();
        const qreal middle = rect.left() + rect.width() / 2;
        painter.drawLine(QLineF(middle - ruleWidth / 2, y, middle + ruleWidth / 2, y));
    }
    painter.restore();
}

void FlowLayout::Engine::drawListItem(QPainter &painter,
                                      const PaintContext &context,
                                      const QTextBlock &block,
                                      const QPointF &offset,
                                      const QTextCharFormat *selection)
{
    const QTextBlockFormat blockFormat = block.blockFormat();
    const QTextCharFormat charFormat = QTextCursor(block).charFormat();
    QFont font(charFormat.font());
    if (m_layout.paintDevice())
        font = QFont(font, m_layout.paintDevice());
    const QFontMetrics metrics(font);
    auto *list = static_cast<QTextList *>(document().objectForFormat(blockFormat));
    int style = list->format().style();
    if (blockFormat.hasProperty(QTextFormat::ListStyle))
        style = QTextListFormat::Style(blockFormat.intProperty(QTextFormat::ListStyle));
    QTextLayout *layout = block.layout();
    if (layout->lineCount() == 0)
        return;
    const QTextLine firstLine = layout->lineAt(0);
    QPointF position = (offset + layout->position()).toPoint();
    const Qt::LayoutDirection direction = block.textDirection();
    {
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
        size = QSizeF(metrics.lineSpacing() / 3, metrics.lineSpacing() / 3);
        break;
    default:
        return;
    }
    QRectF rect(position, size);
    qreal shift = metrics.horizontalAdvance(QLatin1Char(' '));
    if (direction == Qt::LeftToRight)
        shift = -shift - size.width();
    rect.translate(shift, (metrics.height() / 2) - (size.height() / 2));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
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
        painter.drawEllipse(rect.translated(0.5, 0.5));
        break;
    case QTextListFormat::ListDisc:
        painter.setBrush(brush);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(rect);
        break;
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

// ----- hit testing

FlowLayout::Engine::Hit FlowLayout::Engine::hitBlock(const QTextBlock &block,
                                                     const QPointF &point,
                                                     int *position,
                                                     QTextLayout **layout,
                                                     Qt::HitTestAccuracy accuracy)
{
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
    for (int i = 0; i < textLayout->lineCount(); ++i) {
        const QTextLine line = textLayout->lineAt(i);
        const QRectF lineRect = line.naturalTextRect();
        if (lineRect.top() > inside.y()) {
            offset = std::min(offset, line.textStart());
        } else if (lineRect.bottom() <= inside.y()) {
            offset = std::max(offset, line.textStart() + line.textLength());
        } else {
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
        if (here >= Hit::Inside) {
            FlowItems next = it;
            ++next;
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
        const int row = startingAtOrBefore(place.rowY, relative.y());
        const int column = startingAtOrBefore(place.columnX, relative.x());
        const Cell *known = place.cellAt(std::min(row, place.rows - 1),
                                         std::min(column, place.columns - 1));
        if (!known)
            return Hit::Before;
        const QTextTableCell cell = table->cellAt(known->row, known->column);
        *position = cell.firstPosition();
        return hitFlow(itemsOf(*table, place, *known),
                       Hit::Inside,
                       relative - place.cellOrigin(*known),
                       position,
                       layout,
                       accuracy);
    }
    QTextFrame::iterator it = frame->begin();
    if (it.atEnd())
        return Hit::Before;
    *position = it.currentFrame() ? it.currentFrame()->firstPosition()
                                  : it.currentBlock().position();
    return hitFlow(FlowItems(it), Hit::Before, relative, position, layout, accuracy);
}

int FlowLayout::Engine::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy)
{
    ensureLaidOut();
    if (!m_rootLaidOut)
        return -1;
    QTextFrame *root = document().rootFrame();
    int position = 0;
    QTextLayout *layout = nullptr;
    const Hit hit = hitFrame(root, point, &position, &layout, accuracy);
    if (accuracy == Qt::ExactHit && hit < Hit::Exact)
        return -1;
    int last = root->lastPosition();
    if (layout && !layout->preeditAreaText().isEmpty())
        last += int(layout->preeditAreaText().length());
    return std::clamp(position, 0, last);
}

// ----- rectangles

QSizeF FlowLayout::Engine::size()
{
    ensureLaidOut();
    return m_rootLaidOut ? box(document().rootFrame()).size : QSizeF();
}

qreal FlowLayout::Engine::idealWidth()
{
    ensureLaidOut();
    return m_idealWidth;
}

QRectF FlowLayout::Engine::frameRect(QTextFrame *frame)
{
    ensureLaidOut();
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
    ensureLaidOut();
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
    ensureLaidOut();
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

// ----- the layout's own calls

FlowLayout::FlowLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
    , m_engine(std::make_unique<Engine>(*this))
{}

FlowLayout::~FlowLayout() = default;

int FlowLayout::TablesAround(const QTextFrame *frame)
{
    int tables = 0;
    for (; frame; frame = frame->parentFrame())
        tables += qobject_cast<const QTextTable *>(frame) ? 1 : 0;
    return tables;
}

FlowLayout::TableLoad FlowLayout::LoadOf(const QTextDocument &document)
{
    TableLoad load;
    for (const QTextTable *table : TablesOf(document)) {
        load.cells += qint64(table->rows()) * table->columns();
        load.depth = std::max(load.depth, TablesAround(table));
    }
    return load;
}

bool FlowLayout::Suits(const TableLoad &load)
{
    // About 30 ms of Qt's layout for each change in tables of that many cells, and as much for
    // a table nested this deep.
    constexpr qint64 ManyCells = 1000;
    constexpr int DeepNesting = 5;
    return load.cells > ManyCells || load.depth >= DeepNesting;
}

bool FlowLayout::Suits(const QTextDocument &document)
{
    return Suits(LoadOf(document));
}

void FlowLayout::InstallIfSuited(QTextDocument &document)
{
    if (Suits(document))
        Install(document);
}

void FlowLayout::Install(QTextDocument &document)
{
    // Asking a document without a layout for it would make Qt's, which lays it out at once.
    auto *previous = document.findChild<QAbstractTextDocumentLayout *>(QString(),
                                                                       Qt::FindDirectChildrenOnly);
    if (qobject_cast<FlowLayout *>(previous))
        return;
    auto *layout = new FlowLayout(&document);
    // The pictures and input fields keep their handlers, which know their sizes: the layout
    // before goes with the document's new one.
    for (const int type : {int(QTextFormat::ImageObject), TextProperty::EmbeddedObjectType}) {
        if (!previous)
            break;
        auto *handler = dynamic_cast<QObject *>(previous->handlerForObject(type));
        if (!handler)
            continue;
        if (handler->parent() == previous)
            handler->setParent(layout);
        layout->registerHandler(type, handler);
    }
    TextPictures::attach(*layout);
    document.setDocumentLayout(layout);
}

void FlowLayout::draw(QPainter *painter, const PaintContext &context)
{
    m_engine->draw(*painter, context);
}

int FlowLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    return m_engine->hitTest(point, accuracy);
}

qreal FlowLayout::idealWidth() const
{
    return m_engine->idealWidth();
}

int FlowLayout::pageCount() const
{
    return 1;
}

QSizeF FlowLayout::documentSize() const
{
    return m_engine->size();
}

QRectF FlowLayout::frameBoundingRect(QTextFrame *frame) const
{
    return m_engine->frameRect(frame);
}

QRectF FlowLayout::blockBoundingRect(const QTextBlock &block) const
{
    return m_engine->blockRect(block);
}

QRectF FlowLayout::oneLineRect(const QTextBlock &block) const
{
    return m_engine->oneLineRect(block);
}

void FlowLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    m_engine->invalidate(from, charsRemoved, charsAdded);
    if (document()->pageSize().isNull())
        return;
    const QSizeF size = m_engine->size();
    if (size != m_reportedSize) {
        m_reportedSize = size;
        Q_EMIT documentSizeChanged(size);
    }
    Q_EMIT update(QRectF(0, 0, qreal(INT_MAX), qreal(INT_MAX)));
}

} // namespace qx::platform
