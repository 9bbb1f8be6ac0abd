// The state and steps of the text control's own layout behind FlowLayout, shared by the files
// that measure, place, draw and hit-test: what is known of each frame and block between changes.
#pragma once

#include "FlowItems.h"
#include "FlowLayout.h"
#include "FlowTableFrame.h"

#include <QTextFormat>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qx::platform {

namespace flow {

// A measure's width without a bound (a block without text has no natural width).
constexpr qreal Unbounded = std::numeric_limits<qreal>::infinity();

// How narrow and how wide a flow's content can be laid out.
struct Extent
{
    qreal minimum = 0;
    qreal maximum = Unbounded;
};

// The last of the ascending starts (of rows or columns) at or before value; the first when
// value lies before them all.
inline int startingAtOrBefore(const std::vector<qreal> &starts, qreal value)
{
    const auto after = std::upper_bound(starts.begin(), starts.end(), value);
    return std::max(0, int(after - starts.begin()) - 1);
}

// A block without text, or text being composed in it.
inline bool isBare(const QTextBlock &block)
{
    return block.length() == 1 && block.layout()->preeditAreaText().isEmpty();
}

} // namespace flow

class FlowLayout::Engine
{
public:
    explicit Engine(FlowLayout &layout)
        : m_layout(layout)
    {}

    QTextDocument &document() const { return *m_layout.document(); }

    void invalidate(int from, int charsRemoved, int charsAdded);
    // What the last change asks to be drawn again, once laid out: the band of the one block of
    // the root flow it changed when that kept its height, else everything from there down.
    QRectF changedArea();
    // Lays the root frame's flow out from the top until it has passed y and the item that holds
    // position; what lies below waits, its height estimated from the text laid out so far.
    void layOutRootTo(qreal y, int position = -1);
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
    using Extent = flow::Extent;
    using FlowItems = flow::FlowItems;
    using CellInsets = flow::CellInsets;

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

    // What the place of a flow's next item depends on besides the flow.
    struct FlowStep
    {
        QTextBlockFormat previousFormat; // of the last block, frames in between or not
        bool havePrevious = false;
        QTextFrame *previousFrame = nullptr; // the item right before, when a frame
        QTextBlock previousBlock;            // the item right before, when a block
    };
    void layOutFlow(FlowItems it, Flow &flow, qreal frameWidth);
    void layOutItem(FlowItems &it, Flow &flow, qreal frameWidth, FlowStep &step);

    // One item of the root frame's flow as laid out: its first block (a frame's first block for
    // a frame) and the band of the flow from where it starts to where the next item starts;
    // and what the flow had reached before it, to go on from it after a change below.
    struct RootItem
    {
        QTextBlock first;
        QTextFrame *frame = nullptr;
        int position = 0; // where it started when laid out: true for all before a change
        qreal top = 0;
        qreal bottom = 0;
        qreal contentsWidth = 0;
        qreal widestChild = 0;
        qreal bottomMargin = 0; // a block's, which the next item's place depends on
    };
    // How far the root frame's flow is laid out, and what it goes on from.
    struct RootFront
    {
        std::optional<FlowItems> next; // the first item not laid out; none: not started
        Flow flow;
        FlowStep step;
        qreal top = 0; // where the flow starts
        qreal widestChild = 0;
        bool done = false;
    };
    // The root item that starts with block, among the laid-out ones; -1 when none.
    ptrdiff_t rootItemOf(const QTextBlock &block) const;
    // Whether the change of a block leaves what lies around it as it was: a block of the root
    // flow between two others, with lines that stay inside its band.
    bool changesAlone(const QTextBlock &block) const;
    void startRoot();
    void restartRoot();
    // Forgets the root items from the one before the item that holds position on, and goes on
    // from there: what lies above a change stays laid out.
    void resumeRootBefore(int position);
    void advanceRoot();
    // The document position the first item not laid out starts at; INT_MAX when all are.
    int nextRootPosition() const;
    QTextBlock nextRootBlock() const;
    // The root box's size: what is laid out, and an estimate of the rest.
    void placeRoot();
    qreal estimatedRest() const;
    // The laid-out root items whose bands reach from top to bottom, with one more on each side:
    // an empty block beside a table is drawn and hit together with the table.
    FlowItems rootItemsAcross(qreal top, qreal bottom);
    FlowItems rootRange(const QTextBlock &first, const QTextBlock &end);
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
    Hit hitRoot(const QPointF &point,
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
    bool m_rootLaidOut = false; // the root box is placed as far as the front has come
    RootFront m_root;
    std::vector<RootItem> m_rootItems;
    // The lowest point asked for since the page's width changed: laid out again after a change,
    // so that the size reported after a change does not fall back to an estimate.
    qreal m_reachY = 0;
    // The one root block the last change lay in, and its band before the change.
    QTextBlock m_changedBlock;
    RootItem m_changedBand;
    // What lay below that block: taken back as it was once the block is laid out again and
    // ends where it ended, with the same margin.
    struct Below
    {
        size_t index = 0; // the changed block's item
        std::vector<RootItem> items;
        RootFront front;
        int shift = 0; // how far the change moved the positions after it
    };
    std::optional<Below> m_below;
    void takeBackBelow(const RootItem &changed);
    int m_laidBlocks = -1; // the document's blocks at the last change
    int m_laidLength = -1; // the document's length at the last change
    QSizeF m_laidPageSize; // and its page size
    qreal m_idealWidth = 0;
    QRectF m_clip; // the root frame's area without its side margins, as text is drawn in it
};

} // namespace qx::platform
