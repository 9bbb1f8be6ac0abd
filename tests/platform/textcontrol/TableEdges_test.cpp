// The editor's tables draw their lines as their cells' own edges: the same lines that a table
// with collapsed borders shows, kept right through editing, saving and loading. And where the
// cells of a part of a table are, measured at the cost of that part.
#include "RawDocument.h"

#include <platform/runtime/Twips.h>
#include <platform/textcontrol/DocumentContainer.h>
#include <platform/textcontrol/DocumentTables.h>
#include <platform/textcontrol/TableEdges.h>
#include <platform/textcontrol/TableGeometry.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <functional>
#include <memory>

#include <support/CpuClock.h>
#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

QTextTable *firstTable(const QTextDocument &document)
{
    // Looks at the first frame of the top level only. The result is null when the document has no
    // frame or when that frame is no table.
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    return frames.isEmpty() ? nullptr : qobject_cast<QTextTable *>(frames.first());
}

TableEdges::Widths edgesAt(const QTextTable &table, int row, int column)
{
    // Reads the widths from the cell's format and does not paint, so after a change they are right
    // only once the edges have been derived again.
    return TableEdges::DrawnWidths(table.cellAt(row, column).format().toTableCellFormat());
}

QTextTableFormat collapsedTableFormat(double border)
{
    QTextTableFormat format;
    format.setBorder(border);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    // At the full width, a collapsed table and its drawn counterpart are laid out over the same
    // width, which lets their pictures be compared.
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    return format;
}

// A cell format with a line of its own, as older memos store one.
QTextTableCellFormat ownCollapsedLine(double width)
{
    QTextTableCellFormat format;
    format.setBorder(width);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    return format;
}

// rows x columns of text in a table with collapsed borders; the cell at (lined) gets its own
// line when ownLine is set.
std::unique_ptr<QTextDocument> collapsedTable(int rows,
                                              int columns,
                                              double border,
                                              std::optional<double> ownLine = {},
                                              QPoint lined = {1, 1})
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(10);
    QTextTable *table = QTextCursor(document.get())
                                .insertTable(rows, columns, collapsedTableFormat(border));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(u"Zelle %1-%2"_s.arg(r).arg(c));
    }
    if (ownLine) {
        // In the point, x is the column and y the row.
        QTextTableCell cell = table->cellAt(lined.y(), lined.x());
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        // Merging adds the line to what the cell already has; setting the line's format alone
        // would drop the rest.
        format.merge(ownCollapsedLine(*ownLine));
        cell.setFormat(format);
    }
    return document;
}

// Where a document paints its lines: the rows and columns of the picture that are dark across
// most of the table.
struct LinePlaces
{
    QList<int> rows;
    QList<int> columns;
};

LinePlaces linesOf(QTextDocument &document)
{
    // The width has to be set before the size is read, because it decides the layout and with it
    // the height of the picture.
    document.setTextWidth(600);
    const QSize size = document.documentLayout()->documentSize().toSize();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&picture);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(picture.rect());
        document.documentLayout()->draw(&painter, context);
    }
    // The lines (rows, or columns when transposed) dark along most of their length.
    const auto darkLines = [&](int count, int length, bool transposed) {
        QList<int> lines;
        for (int i = 0; i < count; ++i) {
            int dark = 0;
            // White has a grey value of 255, so anything below 200 counts as dark, softened edges
            // of a line included.
            for (int j = 0; j < length; ++j)
                dark += qGray(transposed ? picture.pixel(i, j) : picture.pixel(j, i)) < 200;
            // Each dark row of pixels is an entry of its own, so a line three pixels wide gives
            // three. Text does not fill half the length, and neither does the edge of one cell
            // among three columns, so only lines through the table are found.
            if (dark > length / 2)
                lines.append(i);
        }
        return lines;
    };
    LinePlaces places;
    places.rows = darkLines(picture.height(), picture.width(), false);
    places.columns = darkLines(picture.width(), picture.height(), true);
    return places;
}

// The same lines at about the same distances from the table's first line. Qt leaves a gap as
// wide as the table's line inside each side of a collapsed table; a drawn table has none, so its
// far side lies up to twice that further, and its columns share the width that gains.
void expectSameLines(const QList<int> &shown, const QList<int> &expected, double tableLine)
{
    // A failed ASSERT leaves only this helper, not the test that calls it. It also guards the
    // indexes below; two empty lists count as equal.
    ASSERT_EQ(shown.size(), expected.size())
            << "lines " << shown.size() << " vs " << expected.size();
    // A table line of 1 allows 4 pixels, one of 3 allows 8.
    const double tolerance = 2 * tableLine + 2;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Measured from the first line of each picture, so that a shift of the whole table does
        // not count.
        EXPECT_NEAR(shown[i] - shown.first(), expected[i] - expected.first(), tolerance)
                << "line " << i;
    }
}

} // namespace

TEST(TableEdges, AnAdoptedTableShowsTheLinesOfItsCollapsedBorders)
{
    const struct
    {
        const char *what;
        double border;
        std::optional<double> ownLine;
    } cases[] = {
            {"a grid of one pixel", 1, {}},
            {"a wider line at the sides only", 3, {}},
            {"a cell with a wider line of its own", 1, 3.0},
            {"no table lines, one cell with lines", 0, 1.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QTextDocument> collapsed = collapsedTable(4, 3, c.border, c.ownLine);
        // The copy has the same text and formats. Only the copy is adopted, and the collapsed
        // table stays as the measure.
        const std::unique_ptr<QTextDocument> adopted(collapsed->clone());
        TableEdges::AdoptAll(*adopted);
        QTextTable *table = firstTable(*adopted);
        ASSERT_TRUE(table);
        // Without this check, a table that was left collapsed would pass the comparison of lines
        // below, being compared with itself.
        ASSERT_TRUE(TableEdges::Drawn(table->format()));
        EXPECT_FALSE(table->format().borderCollapse());

        const LinePlaces expected = linesOf(*collapsed);
        const LinePlaces shown = linesOf(*adopted);
        // A collapsed line lies half in each cell, a drawn one wholly in the cell that draws it.
        expectSameLines(shown.rows, expected.rows, c.border);
        expectSameLines(shown.columns, expected.columns, c.border);
    }
}

TEST(TableEdges, SharedEdgesFollowTheWiderOfTheirTwoSides)
{
    const struct
    {
        const char *what;
        double tableLine;
        std::optional<double> centreLine;
        // The values belong to a table of 3 x 3 with the centre at row 1, column 1. An inner line
        // is drawn once, as the left or top edge of the cell behind it, so the centre's right line
        // is found as its neighbour's left edge, and innerRight is 0 throughout.
        double centreLeft, centreTop, rightNeighbourLeft, belowTop, outerRight, innerRight;
    } cases[] = {
            {"the table's grid", 1, {}, 1, 1, 1, 1, 1, 0},
            {"a wider table line at the sides only", 2, {}, 1, 1, 1, 1, 2, 0},
            {"an own wider line on both sides of its edges", 1, 3.0, 3, 3, 3, 3, 1, 0},
            {"an own line switched off under the grid", 1, 0.0, 1, 1, 1, 1, 1, 0},
            {"no table lines around a cell with lines", 0, 1.0, 1, 1, 1, 1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument document;
        QTextTable *table = QTextCursor(&document)
                                    .insertTable(3, 3, TableEdges::NewTableFormat(c.tableLine));
        // An own line of 0 is still a value, so that case sets it; only the empty optional leaves
        // the centre alone.
        if (c.centreLine) {
            QTextTableCell centre = table->cellAt(1, 1);
            QTextTableCellFormat format = centre.format().toTableCellFormat();
            // Works on a copy of the cell's format, which takes effect only when it is set on the
            // cell again.
            TableEdges::SetOwnLine(*table, format, *c.centreLine);
            centre.setFormat(format);
        }
        // Has to follow the change of the cell, as it works out the edges of all cells from the
        // table's line and their own. With an own line of 3 in a grid of 1, the four edges around
        // the centre become 3 and the table's sides stay 1.
        TableEdges::Derive(*table);
        EXPECT_EQ(edgesAt(*table, 1, 1).left, c.centreLeft);
        EXPECT_EQ(edgesAt(*table, 1, 1).top, c.centreTop);
        EXPECT_EQ(edgesAt(*table, 1, 2).left, c.rightNeighbourLeft);
        EXPECT_EQ(edgesAt(*table, 2, 1).top, c.belowTop);
        // The last column's right edge and the last row's bottom edge are sides of the table, so
        // one expected width serves for both.
        EXPECT_EQ(edgesAt(*table, 1, 2).right, c.outerRight);
        EXPECT_EQ(edgesAt(*table, 2, 2).bottom, c.outerRight);
        EXPECT_EQ(edgesAt(*table, 1, 1).right, c.innerRight);
        EXPECT_EQ(edgesAt(*table, 1, 1).bottom, c.innerRight);
        // This is the line the cell asks for, not the one drawn: with an own line of 0 in a grid
        // of 1 it is 0, though the edges above are 1 wide.
        EXPECT_EQ(TableEdges::CellLine(*table, table->cellAt(1, 1)),
                  c.centreLine.value_or(c.tableLine));
    }
}

TEST(TableEdges, ASpanningCellDrawsTheEdgesOfTheSidesItReaches)
{
    QTextDocument document;
    QTextTable *table = QTextCursor(&document).insertTable(3, 3, TableEdges::NewTableFormat(1));
    table->mergeCells(1, 1, 2, 2); // to the right and the bottom of the table
    TableEdges::Derive(*table);
    // The cell covers rows 1 and 2 and columns 1 and 2. Its right and bottom edges are therefore
    // sides of the table and get a line, which a cell of one place at row 1, column 1 would not
    // have.
    const TableEdges::Widths merged = edgesAt(*table, 1, 1);
    EXPECT_EQ(merged.left, 1);
    EXPECT_EQ(merged.top, 1);
    EXPECT_EQ(merged.right, 1);
    EXPECT_EQ(merged.bottom, 1);
    // The cell left of the merged one is in the last row and draws the bottom side there, but no
    // right edge, since the merged cell's left edge is that line.
    EXPECT_EQ(edgesAt(*table, 2, 0).bottom, 1);
    EXPECT_EQ(edgesAt(*table, 1, 0).right, 0);
}

TEST(TableEdges, ATableWhoseCellsHaveUnevenLinesKeepsItsCollapsedBorders)
{
    const std::unique_ptr<QTextDocument> document = collapsedTable(2, 2, 1);
    QTextTable *table = firstTable(*document);
    QTextTableCell cell = table->cellAt(0, 1);
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    // Only one of the four sides gets a line, and a dashed one, so the cell has no single line of
    // its own that could be carried over.
    format.setBottomBorder(2);
    format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
    cell.setFormat(format);
    TableEdges::AdoptAll(*document);
    // Nothing may be changed by halves: the table keeps its collapsed borders, and the cell its
    // dashed side.
    EXPECT_FALSE(TableEdges::Drawn(table->format()));
    EXPECT_TRUE(table->format().borderCollapse());
    EXPECT_EQ(table->cellAt(0, 1).format().toTableCellFormat().bottomBorderStyle(),
              QTextFrameFormat::BorderStyle_Dashed);
}

namespace {

// A cell as a stored table holds it: its place, spans and format (an index into the formats).
struct StoredCell
{
    int row, column, rowSpan, columnSpan, format;
};

// The table as the reader built it before it made tables drawn while filling them: every
// place first with the first stored cell's format, each stored cell merged and given its own,
// filled, then adopted as a whole.
std::unique_ptr<QTextDocument> adoptedAfterFilling(int rows,
                                                   int columns,
                                                   const QTextTableFormat &tableFormat,
                                                   const QList<QTextFormat> &formats,
                                                   const QList<StoredCell> &cells)
{
    auto document = std::make_unique<QTextDocument>();
    QTextTable *table = QTextCursor(document.get()).insertTable(rows, columns, tableFormat);
    // With no stored cell there is no first format, and every place gets an empty one.
    const QTextCharFormat first = cells.isEmpty() ? QTextCharFormat()
                                                  : formats.at(cells.first().format).toCharFormat();
    // Comes before the merges, so that places no stored cell covers keep this format.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            table->cellAt(r, c).setFormat(first);
    }
    for (const StoredCell &cell : cells) {
        if (cell.rowSpan > 1 || cell.columnSpan > 1)
            table->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
        // Fetched only after the merge, so that it stands for the merged cell with its new spans.
        QTextTableCell made = table->cellAt(cell.row, cell.column);
        made.setFormat(formats.at(cell.format).toCharFormat());
        made.firstCursorPosition().insertText(u"Zelle"_s);
    }
    // Comes last, because the edges of a cell depend on the formats of its neighbours, which are
    // complete only now.
    TableEdges::Adopt(*table);
    return document;
}

// A format's properties but its object index, readable in a failure.
std::string propertiesOf(const QTextFormat &format)
{
    QString text;
    QDebug out(&text);
    out.nospace() << "type " << format.type();
    // The map is sorted by key, so equal properties always give equal text.
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // The object index is a number within one document and may differ between two documents
        // with the same content.
        if (it.key() != QTextFormat::ObjectIndex)
            out << ", " << Qt::hex << it.key() << Qt::dec << "=" << it.value();
    }
    return text.toStdString();
}

} // namespace

// A stored table with collapsed borders is made drawn while the reader fills it, most of its
// cells in one change: the table, every cell's place and format come out as adopting the filled
// table makes them.
TEST(TableEdges, AStoredTableWithCollapsedBordersReadsAsAdoptingItFilledMakesIt)
{
    QTextTableFormat brushed = collapsedTableFormat(3);
    brushed.setBorderBrush(Qt::darkBlue);
    QTextTableCellFormat shaded = ownCollapsedLine(2);
    shaded.setBackground(Qt::yellow);
    QTextTableCellFormat dashed = ownCollapsedLine(2);
    dashed.setBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
    QTextTableCellFormat padded;
    padded.setLeftPadding(7);
    // Formats past the document's own four.
    enum : int {
        // The names from OneLine on follow the order of the list below: OneLine is 4 and means its
        // first entry, Padded is 10 and means its last. A format added in one place has to be
        // added in the other. Dashed, 11, exists only in the longer list.
        Plain = qx::test::RawDocument::CharFormat,
        OneLine = qx::test::RawDocument::FirstExtraFormat,
        WideLine,
        BrushedWide,
        OwnThree,
        OwnHalf,
        Shaded,
        Padded,
        Dashed,
    };
    const QList<QTextFormat> extra{collapsedTableFormat(1),
                                   collapsedTableFormat(4),
                                   brushed,
                                   ownCollapsedLine(3),
                                   ownCollapsedLine(0.5),
                                   shaded,
                                   padded};
    // A format that no cell need use keeps every table of its document collapsed until it is
    // filled, as the reader made all of them before.
    QList<QTextFormat> withDashed = extra;
    // Appended at the end, so the indexes of the other formats are the same in both lists.
    withDashed.append(dashed);
    const auto full = [](int rows, int columns, const std::function<int(int, int)> &format) {
        QList<StoredCell> cells;
        // Row by row, each place as a cell of its own.
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                cells.append({r, c, 1, 1, format(r, c)});
        }
        return cells;
    };
    const struct
    {
        const char *what;
        int table;
        int rows, columns;
        QList<StoredCell> cells;
    } cases[] = {
            {"plain cells in a grid of one pixel",
             OneLine,
             4,
             5,
             full(4, 5, [](int, int) { return int(Plain); })},
            {"a wider table line at the sides",
             WideLine,
             3,
             3,
             full(3, 3, [](int, int) { return int(Plain); })},
            {"a coloured table line",
             BrushedWide,
             3,
             4,
             full(3, 4, [](int, int) { return int(Plain); })},
            {"cells with lines of their own, wider and narrower",
             OneLine,
             4,
             4,
             full(4,
                  4,
                  [](int r, int c) {
                      return r == 1 && c == 1   ? int(OwnThree)
                             : r == 2 && c == 3 ? int(OwnHalf)
                             : c == 0           ? int(Padded)
                                                : int(Plain);
                  })},
            {"a first cell with a shaded line of its own, like all cells",
             OneLine,
             3,
             3,
             full(3, 3, [](int, int) { return int(Shaded); })},
            {"cells spanning columns and rows beside lines of their own",
             OneLine,
             4,
             4,
             {{0, 0, 1, 2, Plain},
              {0, 2, 1, 1, OwnThree},
              {0, 3, 3, 1, Plain},
              {1, 0, 1, 1, OwnThree},
              {1, 1, 2, 2, OwnHalf},
              {2, 0, 1, 1, Plain},
              {3, 0, 1, 4, Padded}}},
            {"places no stored cell covers, after a shaded first cell",
             OneLine,
             3,
             4,
             {{0, 1, 1, 1, Shaded}, {1, 2, 2, 1, OwnThree}, {2, 0, 1, 1, Plain}}},
            {"no stored cell at all", WideLine, 2, 3, {}},
            {"a cell with a dashed line, which keeps the borders collapsed",
             OneLine,
             3,
             3,
             full(3, 3, [](int r, int c) { return r == 1 && c == 2 ? int(Dashed) : int(Plain); })},
    };
    const auto stored = [](const QList<QTextFormat> &formats, const auto &c) {
        // Writes the cells in the order given and with the same text as adoptedAfterFilling(), so
        // that the two tables can differ only in how they were made.
        qx::test::RawDocument raw(formats);
        raw.openTable(c.rows, c.columns, c.table);
        for (const StoredCell &cell : c.cells) {
            raw.openCell(cell.row, cell.column, cell.rowSpan, cell.columnSpan, cell.format);
            raw.block(u"Zelle"_s);
            raw.closeCell();
        }
        raw.closeTable();
        return raw.bytes();
    };
    const auto saved = [](const DocumentContent &content) {
        // Saving turns the whole body into bytes, so one comparison also covers what the checks
        // per cell leave out.
        DocumentParts parts;
        parts.Body = content.Body.get();
        return DocumentContainer::save(parts, /*formatTag*/ 3);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A case that uses the dashed format needs the longer list, or its index 11 would point
        // past the end. The other cases get the shorter one, which lets the reader draw the table
        // while filling it.
        const bool usesDashed = std::any_of(c.cells.cbegin(),
                                            c.cells.cend(),
                                            [](const StoredCell &cell) {
                                                return cell.format == Dashed;
                                            });
        const DocumentContent read = DocumentContainer::load(
                stored(usesDashed ? withDashed : extra, c));
        QTextTable *table = firstTable(*read.Body);
        ASSERT_TRUE(table);
        // The same cells are read twice, the second time with the unused dashed format in the
        // list, which makes the reader take the other way. Both have to be saved as the same
        // bytes.
        EXPECT_EQ(saved(read), saved(DocumentContainer::load(stored(withDashed, c))))
                << "stored again as the table filled before it was drawn";

        QList<QTextFormat> formats{QTextBlockFormat(), QTextCharFormat()};
        // Fills indexes 2 and 3 with empty formats. No cell here refers to them, but the extra
        // formats have to start at 4, as they do in the container.
        formats.resize(qx::test::RawDocument::FirstExtraFormat);
        formats.append(withDashed);
        // The table's format is an index into the container's list, so the four formats before
        // OneLine are taken off: WideLine, 5, becomes entry 1.
        const std::unique_ptr<QTextDocument> expected = adoptedAfterFilling(
                c.rows, c.columns, extra.at(c.table - OneLine).toTableFormat(), formats, c.cells);
        QTextTable *expectedTable = firstTable(*expected);
        EXPECT_EQ(propertiesOf(table->format()), propertiesOf(expectedTable->format()));
        // Goes over places, not cells. A place under a span gives the spanning cell, so wrong
        // spans show at every place they cover.
        for (int r = 0; r < c.rows; ++r) {
            for (int col = 0; col < c.columns; ++col) {
                SCOPED_TRACE(testing::Message() << "cell " << r << ", " << col);
                const QTextTableCell cell = table->cellAt(r, col);
                const QTextTableCell expectedCell = expectedTable->cellAt(r, col);
                EXPECT_EQ(cell.row(), expectedCell.row());
                EXPECT_EQ(cell.column(), expectedCell.column());
                EXPECT_EQ(cell.rowSpan(), expectedCell.rowSpan());
                EXPECT_EQ(cell.columnSpan(), expectedCell.columnSpan());
                EXPECT_EQ(propertiesOf(cell.format()), propertiesOf(expectedCell.format()));
            }
        }
    }
}

TEST(TableEdges, AnOlderMemosTableOpensDrawnAndKeepsItsLinesThroughSaving)
{
    // As older memos stored it: collapsed borders of one pixel, one cell with lines of three.
    qx::test::RawDocument raw({collapsedTableFormat(1), ownCollapsedLine(3)});
    // The indexes follow the order of the list above: 4 is the table's format and 5 that of the
    // cell with lines.
    constexpr qint32 Table = qx::test::RawDocument::FirstExtraFormat;
    constexpr qint32 LinedCell = Table + 1;
    raw.openTable(2, 2, Table);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            raw.openCell(r,
                         c,
                         1,
                         1,
                         r == 0 && c == 1 ? LinedCell : qx::test::RawDocument::CharFormat);
            raw.block(u"Zelle"_s);
            raw.closeCell();
        }
    }
    raw.closeTable();
    // An empty paragraph behind the table.
    raw.block(QString());

    TextControl control;
    control.loadFromMemory(raw.bytes(), TextControl::FormatStorageAnsi);
    TextTables &tables = control.tables();
    ASSERT_EQ(tables.ids().size(), 1);
    QTextTable *table = firstTable(*control.document());
    ASSERT_TRUE(TableEdges::Drawn(table->format()));
    // The lined cell draws its own left edge. The line below it belongs to the cell underneath as
    // its top edge, where the wider of the two sides, 3, wins over the grid's 1.
    EXPECT_EQ(edgesAt(*table, 0, 1).left, 3);
    EXPECT_EQ(edgesAt(*table, 1, 1).top, 3);

    TextControl reopened;
    // Saves what the first control made of the old table and reads it into a fresh one, so the
    // drawn form itself goes through the container.
    reopened.loadFromMemory(control.saveToMemory(TextControl::FormatStorageAnsi),
                            TextControl::FormatStorageAnsi);
    TextTables &again = reopened.tables();
    const int reopenedId = again.ids().first();
    // Counted from 1 here, so 1, 2 is the lined cell that edgesAt() below calls 0, 1. The width
    // comes in twips, hence the factor.
    EXPECT_EQ(again.cellAttribute(reopenedId, 1, 2, TextTables::CellBorderWidth).toInt(),
              3 * TwipsPerPixel);
    // The cell diagonally below has no line of its own and reports the table's single pixel.
    EXPECT_EQ(again.cellAttribute(reopenedId, 2, 1, TextTables::CellBorderWidth).toInt(),
              TwipsPerPixel);
    EXPECT_EQ(again.cellAttribute(reopenedId, 2, 1, TextTables::CellBorders).toInt(), 1);
    QTextTable *reopenedTable = firstTable(*reopened.document());
    EXPECT_EQ(edgesAt(*reopenedTable, 0, 1).left, 3);
    EXPECT_EQ(edgesAt(*reopenedTable, 1, 1).top, 3);
    // The lined cell does not touch this side of the table, so the grid's width stays.
    EXPECT_EQ(edgesAt(*reopenedTable, 1, 1).bottom, 1);
}

TEST(TableEdges, EditingRowsAndColumnsKeepsTheLinesAtTheTablesSides)
{
    const struct
    {
        const char *what;
        // Each edit works at the caret, which the loop below places, and tells whether it did
        // anything.
        std::function<bool(TextTables &)> edit;
    } cases[] = {
            {"a row below the last",
             [](TextTables &t) {
                 return t.insertRows(1, TextTables::After);
             }},
            {"rows above the first",
             [](TextTables &t) {
                 return t.insertRows(2, TextTables::Before);
             }},
            {"a column right of the last",
             [](TextTables &t) {
                 return t.insertColumn(TextTables::After);
             }},
            {"a column left of the first",
             [](TextTables &t) {
                 return t.insertColumn(TextTables::Before);
             }},
            {"the last row deleted",
             [](TextTables &t) {
                 return t.deleteRows();
             }},
            {"the last column deleted",
             [](TextTables &t) {
                 return t.deleteColumn();
             }},
            {"split before the last row",
             [](TextTables &t) {
                 return t.split(TextTables::Before);
             }},
    };
    // Every cell of a grid of one pixel draws its left and top edge; only the last column its
    // right and only the last row its bottom edge.
    const auto expectGrid = [](const QTextTable &table) {
        for (int r = 0; r < table.rows(); ++r) {
            for (int c = 0; c < table.columns(); ++c) {
                SCOPED_TRACE(u"cell %1,%2"_s.arg(r).arg(c).toStdString());
                // The widths are read from the formats, so an edit that moves a side without
                // deriving the edges again fails here. In a table of one row, as the split leaves
                // one, each cell has both a top and a bottom edge.
                const TableEdges::Widths edges = edgesAt(table, r, c);
                EXPECT_EQ(edges.left, 1);
                EXPECT_EQ(edges.top, 1);
                EXPECT_EQ(edges.right, c == table.columns() - 1 ? 1 : 0);
                EXPECT_EQ(edges.bottom, r == table.rows() - 1 ? 1 : 0);
            }
        }
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TextControl control;
        TextTables &tables = control.tables();
        const int id = tables.insert(3, 3);
        QTextCursor caret(control.document());
        // The caret in the last row's last cell, or the first row's first cell for edits before.
        const bool before = QString::fromLatin1(c.what).contains(u"first"_s);
        // The case's label decides the place: only labels with the word "first" put the caret into
        // the first cell, so rewording one can change what is tested. The 1 is taken off because
        // cellStart() counts from 1 and the cursor from 0.
        caret.setPosition(tables.cellStart(id, before ? 1 : 3, before ? 1 : 3) - 1);
        control.setTextCursor(caret);
        ASSERT_TRUE(c.edit(tables));
        // After the split there are two tables, and both need lines on all their sides.
        for (const int table : tables.ids()) {
            SCOPED_TRACE(table);
            QList<QTextFrame *> frames = control.document()->rootFrame()->childFrames();
            for (QTextFrame *frame : frames) {
                if (auto *t = qobject_cast<QTextTable *>(frame))
                    expectGrid(*t);
            }
        }
        // A single undo has to take back the edit together with the edges derived for it, and the
        // table has to keep its id.
        control.undo();
        ASSERT_EQ(tables.ids(), QList<int>{id});
        expectGrid(*firstTable(*control.document()));
    }
}

TEST(TableEdges, PastedHtmlTablesWithCollapsedBordersArriveDrawn)
{
    TextControl control;
    auto *data = new QMimeData;
    data->setHtml(u"<table border=\"1\" style=\"border-collapse:collapse\">"
                  "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"_s);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    control.paste();
    QTextTable *table = nullptr;
    // Keeps the first table among the top-level frames and passes over frames of other kinds.
    for (QTextFrame *frame : control.document()->rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable *>(frame);
    ASSERT_TRUE(table);
    EXPECT_TRUE(TableEdges::Drawn(table->format()));
    // The last cell of 2 x 2 draws the right and bottom sides of the table; the first cell leaves
    // its right line to its neighbour.
    EXPECT_EQ(edgesAt(*table, 1, 1).right, 1);
    EXPECT_EQ(edgesAt(*table, 1, 1).bottom, 1);
    EXPECT_EQ(edgesAt(*table, 0, 0).right, 0);
}

// Measuring a band of rows gives the cells of those rows where measuring the whole table puts
// them, a cell reaching in from above included.
TEST(TableGeometryBand, TheRowsOfABandAreWhereTheWholeTablePutsThem)
{
    TextControl control;
    control.resize(600, 400);
    TextTables &tables = control.tables();
    const int id = tables.insert(40, 3);
    // Repeats the word one to five times, so that the rows need not all be equally high and a
    // wrong offset can show.
    for (int row = 1; row <= 40; ++row)
        tables.setCellText(id, row, 2, QString(u"Zeile "_s).repeated(row % 5 + 1));
    QTextTable *table = firstTable(*control.document());
    table->mergeCells(10, 0, 4, 1); // rows 10 to 13 of the first column
    control.show();
    // Qt lays out long documents step by step; asking for the size makes it finish, so that every
    // row has its place before it is measured.
    control.document()->documentLayout()->documentSize();
    const TableGeometry::Grid whole = TableGeometry::Measure(*table);

    // Edge 12 is the top of row 12, and edge 15 the top of row 15. One unit inside both, the range
    // touches rows 12 to 14 and neither neighbour.
    const TableGeometry::Rows rows = TableGeometry::RowsAcross(*table,
                                                               whole.rowEdges.at(12) + 1,
                                                               whole.rowEdges.at(15) - 1);
    // The answer may be a little wider than the range, five rows at most, but may not leave out a
    // row of it.
    EXPECT_LE(rows.first, 12);
    EXPECT_GE(rows.last, 14);
    EXPECT_LE(rows.last - rows.first, 4);
    const TableGeometry::Grid band = TableGeometry::Measure(*table, 12, 14);
    int spanning = 0;
    for (const TableGeometry::Cell &cell : band.cells) {
        SCOPED_TRACE(u"cell %1,%2"_s.arg(cell.row).arg(cell.column).toStdString());
        // Counts the cells that reach over several rows; the only one in this table starts at row
        // 10, above the band.
        spanning += cell.rowSpan > 1;
        // Matched by row and column, because the band's list starts elsewhere than the whole
        // table's and the indexes do not agree.
        const auto same = std::find_if(whole.cells.cbegin(), whole.cells.cend(), [&](auto &c) {
            return c.row == cell.row && c.column == cell.column;
        });
        ASSERT_NE(same, whole.cells.cend());
        EXPECT_EQ(cell.rect, same->rect);
    }
    EXPECT_EQ(spanning, 1);
    // Row 12 brings two cells and the one reaching in from row 10, row 13 only two, as its first
    // column is covered by that cell, and row 14 brings three.
    EXPECT_EQ(band.cells.size(), 3 + 2 + 3);
}

// The dotted grid of a large table without lines paints a screen at the cost of a screen.
TEST(TableGeometryBand, TheGridOfTheLargestTableWithoutLinesPaintsAScreenQuickly)
{
    TextControl control;
    control.resize(1000, 800);
    control.show();
    TextTables &tables = control.tables();
    const int id = tables.insert(500, 50);
    // Takes the lines off all 25000 cells, since the dotted grid stands in for lines that a table
    // does not have.
    ASSERT_TRUE(tables.setCellAttribute(id, 0, 0, TextTables::CellBorders, 0));
    control.setTableGridLines(true);
    QImage screen(control.viewport()->size(), QImage::Format_RGB32);
    const auto paint = [&] {
        // The painter ends with each call, so the second paint starts afresh on the same picture.
        QPainter painter(&screen);
        control.viewport()->render(&painter);
    };
    paint(); // lays the table out
    // Started only after the first paint, so the layout is not counted. It measures processor
    // time, which depends less on what else the machine is doing than time on the wall.
    qx::test::CpuClock clock;
    paint();
    // Measuring every cell took some 200 ms a paint.
    EXPECT_LT(clock.elapsed(), 150);
}

// Tables come in text order: a table, the tables inside it, then the next one.
TEST(DocumentTables, TablesComeInTextOrderWithTheTablesInsideThem)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable *outer = cursor.insertTable(2, 1);
    // Inserting at a position inside a cell nests the new table in that cell.
    QTextCursor inFirst = outer->cellAt(0, 0).firstCursorPosition();
    QTextTable *innerFirst = inFirst.insertTable(1, 1);
    QTextCursor inSecond = outer->cellAt(1, 0).firstCursorPosition();
    QTextTable *innerSecond = inSecond.insertTable(1, 1);
    QTextCursor after(&document);
    // The end of the document lies behind the outer table, so the last table becomes its neighbour
    // and not another inner one.
    after.movePosition(QTextCursor::End);
    QTextTable *last = after.insertTable(1, 1);
    // Compares the pointers themselves, so each table has to appear exactly once and in this
    // order.
    EXPECT_EQ(TablesOf(document), (QList<QTextTable *>{outer, innerFirst, innerSecond, last}));
}
