// The text control's own layout places every block and frame where Qt's document layout does:
// the same document is laid out by both, and their rectangles are compared.
#include <platform/textcontrol/DocumentTables.h>
#include <platform/textcontrol/FlowLayout.h>
#include <platform/textcontrol/PageLayout.h>
#include <platform/textcontrol/TableEdges.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextProperties.h>

#include "SampleDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <tuple>

using qx::platform::FlowLayout;

namespace {

// Allowed difference in layout units for each edge and size, enough for rounding but far less than
// a line of text.
constexpr qreal Tolerance = 1;

// One document to lay out and compare. The name becomes part of the test's name, so it has to be
// unique and made of letters and digits only.
struct Case
{
    const char *name;
    std::function<void(QTextCursor &)> build;
    qreal width = 600;
};

void paragraphs(QTextCursor &cursor)
{
    cursor.insertText(
            QStringLiteral("A first paragraph that is long enough to wrap over more than one line "
                           "of the page, with words of many lengths."));
    // Differing margins meet here: the 9 below this paragraph and the 4 above the centred one show
    // how the layout joins the two.
    QTextBlockFormat indented;
    indented.setLeftMargin(30);
    indented.setRightMargin(12);
    indented.setTextIndent(20);
    indented.setTopMargin(6);
    indented.setBottomMargin(9);
    cursor.insertBlock(indented);
    cursor.insertText(QStringLiteral(
            "An indented paragraph, also long enough to wrap at least once on the page."));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(4);
    cursor.insertBlock(centred);
    cursor.insertText(QStringLiteral("Centred"));
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    cursor.insertText(QStringLiteral("Right"));
    // Ends on an empty paragraph with a default format, so a builder that goes on with the same
    // cursor does not inherit the right alignment.
    cursor.insertBlock(QTextBlockFormat());
}

void lineHeights(QTextCursor &cursor)
{
    // The value is a percentage for the proportional height and a length for the fixed and minimum
    // ones. The minimum occurs twice because 5 is lower than ordinary text, where the text's own
    // height has to win, while 25 can raise the line.
    const struct
    {
        qreal value;
        int type;
    } heights[] = {{150, QTextBlockFormat::ProportionalHeight},
                   {30, QTextBlockFormat::FixedHeight},
                   {25, QTextBlockFormat::MinimumHeight},
                   {5, QTextBlockFormat::MinimumHeight},
                   {100, QTextBlockFormat::SingleHeight}};
    for (const auto &height : heights) {
        QTextBlockFormat format;
        format.setLineHeight(height.value, height.type);
        cursor.insertBlock(format);
        cursor.insertText(QStringLiteral(
                "Lines of a set height that wrap over the width of the page at least "
                "one time, two lines or more."));
    }
}

void lists(QTextCursor &cursor)
{
    cursor.insertText(QStringLiteral("Before"));
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    // insertList starts a new paragraph as the list's first item, and the insertBlock() below
    // carries the list on. The second list is indented one level deeper.
    cursor.insertList(bullets);
    cursor.insertText(QStringLiteral("one"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral(
            "two, long enough to wrap around the end of the line on this narrow page"));
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(2);
    cursor.insertList(numbers);
    cursor.insertText(QStringLiteral("three"));
    // Belongs to no list but is indented as far as the first one, so an indent without a bullet is
    // compared as well.
    QTextBlockFormat plain;
    plain.setIndent(1);
    cursor.insertBlock(plain);
    cursor.insertText(QStringLiteral("indented"));
}

// Leaves out the cells where row plus column gives 1 modulo 3, so tables mix empty and filled
// cells. In a 4 by 3 table these are (0, 1), (1, 0), (2, 2) and (3, 1). Row 1 gets the longer
// text, which makes columns compete for width. In a merged cell each covered position leads to the
// same cell, so its texts add up.
void fill(QTextTable &table)
{
    for (int row = 0; row < table.rows(); ++row)
        for (int column = 0; column < table.columns(); ++column)
            if ((row + column) % 3 != 1)
                table.cellAt(row, column)
                        .firstCursorPosition()
                        .insertText(
                                QStringLiteral("cell %1 %2 %3")
                                        .arg(row)
                                        .arg(column)
                                        .arg(row == 1 ? QStringLiteral("with a longer text in it")
                                                      : QString()));
}

// Also the starting document of the tests on late lines and on changes, which take the table as
// the first child frame of the root.
void editorTable(QTextCursor &cursor)
{
    cursor.insertText(QStringLiteral("Text before"));
    QTextTable *table = cursor.insertTable(4, 3, qx::platform::TableEdges::NewTableFormat(1));
    qx::platform::TableEdges::Derive(*table);
    fill(*table);
    // The cursor is still in the table after the insertion. Moving to the end puts the next text
    // behind it.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("Text after"));
}

void plainTable(QTextCursor &cursor)
{
    // Border, spacing, padding and margin have four different values, so a layout that mixes up
    // two of them ends up in the wrong place.
    QTextTableFormat format;
    format.setBorder(2);
    format.setCellSpacing(3);
    format.setCellPadding(4);
    format.setMargin(5);
    QTextTable *table = cursor.insertTable(3, 4, format);
    fill(*table);
}

// A 4 x 4 table with merged cells, given as row, column, rows and columns.
void spanned(QTextCursor &cursor, std::initializer_list<std::array<int, 4>> merges, bool drawnLines)
{
    QTextTable *table = cursor.insertTable(4, 4, qx::platform::TableEdges::NewTableFormat(1));
    for (const auto &[row, column, rows, columns] : merges)
        table->mergeCells(row, column, rows, columns);
    // The merges come first, so that the lines are derived from the cells as they finally are.
    if (drawnLines)
        qx::platform::TableEdges::Derive(*table);
    fill(*table);
}

void spans(QTextCursor &cursor)
{
    spanned(cursor, {{0, 0, 2, 2}, {2, 1, 1, 3}, {1, 3, 3, 1}}, true);
}

void squareSpan(QTextCursor &cursor)
{
    spanned(cursor, {{0, 0, 2, 2}}, true);
}

void wideSpanUnderLongerCells(QTextCursor &cursor)
{
    // Cells 1 to 3 of row 2 become one. Above them, fill puts its longer text into (1, 1) and (1,
    // 2), so the columns under the span get their widths from other rows.
    spanned(cursor, {{2, 1, 1, 3}}, true);
}

void spanInAPlainTable(QTextCursor &cursor)
{
    // The same merge as in wideSpanUnderLongerCells, but without derived lines, which tells a
    // difference in the span from one in the lines.
    spanned(cursor, {{2, 1, 1, 3}}, false);
}

void constraints(QTextCursor &cursor)
{
    QTextTableFormat format = qx::platform::TableEdges::NewTableFormat(1);
    // One column of each kind: a fixed 80, 40 percent, and one that takes what is left. As the
    // table has no width of its own and is centred, its left edge depends on all three being
    // worked out as Qt does.
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 80),
                                      QTextLength(QTextLength::PercentageLength, 40),
                                      QTextLength(QTextLength::VariableLength, 0)});
    format.setWidth(QTextLength(QTextLength::VariableLength, 0));
    format.setAlignment(Qt::AlignHCenter);
    QTextTable *table = cursor.insertTable(3, 3, format);
    qx::platform::TableEdges::Derive(*table);
    fill(*table);
}

void verticalAlignment(QTextCursor &cursor)
{
    QTextTable *table = cursor.insertTable(2, 3, qx::platform::TableEdges::NewTableFormat(1));
    qx::platform::TableEdges::Derive(*table);
    // Each line break starts a paragraph, so this cell is four lines high. It gives the single
    // letters in the other two cells room to move to the middle and the bottom.
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a\nb\nc\nd"));
    const QTextCharFormat::VerticalAlignment alignments[] = {QTextCharFormat::AlignMiddle,
                                                             QTextCharFormat::AlignBottom};
    for (int i = 0; i < 2; ++i) {
        QTextTableCell cell = table->cellAt(0, i + 1);
        QTextCharFormat format = cell.format();
        // format() returns a copy, so the alignment takes effect only with the setFormat below.
        format.setVerticalAlignment(alignments[i]);
        cell.setFormat(format);
        cell.firstCursorPosition().insertText(QStringLiteral("x"));
    }
}

void nested(QTextCursor &cursor)
{
    for (int level = 0; level < 4; ++level) {
        cursor.insertText(QStringLiteral("level %1").arg(level));
        QTextTable *table = cursor.insertTable(2, 2, qx::platform::TableEdges::NewTableFormat(1));
        qx::platform::TableEdges::Derive(*table);
        table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("right"));
        // The next round goes on in the first cell of the table just made, so four tables lie
        // inside each other, each with text before it.
        cursor = table->cellAt(0, 0).firstCursorPosition();
    }
}

void tablesInARow(QTextCursor &cursor)
{
    QTextTable *first = cursor.insertTable(2, 2, qx::platform::TableEdges::NewTableFormat(1));
    qx::platform::TableEdges::Derive(*first);
    // Leaves the first table, so the second one follows it instead of being nested in it. The
    // first stays empty, the second is filled.
    cursor.movePosition(QTextCursor::End);
    QTextTable *second = cursor.insertTable(1, 3, qx::platform::TableEdges::NewTableFormat(2));
    qx::platform::TableEdges::Derive(*second);
    fill(*second);
}

const Case cases[] = {
        {"Paragraphs", paragraphs},
        {"LineHeights", lineHeights},
        {"Lists", lists},
        {"EditorTable", editorTable},
        {"PlainTable", plainTable},
        {"Spans", spans},
        {"SquareSpan", squareSpan},
        {"WideSpanUnderLongerCells", wideSpanUnderLongerCells},
        {"SpanInAPlainTable", spanInAPlainTable},
        {"ColumnConstraints", constraints},
        {"VerticalAlignment", verticalAlignment},
        {"NestedTables", nested},
        {"TablesInARow", tablesInARow},
        {"NarrowPage", editorTable, 120},
};

class FlowLayoutPlaces : public testing::TestWithParam<Case>
{};

// Uses EXPECT for each of the four values, so a misplaced block reports all its differences at
// once.
void expectNear(const QRectF &ours, const QRectF &qts, const QString &what)
{
    EXPECT_NEAR(ours.left(), qts.left(), Tolerance) << what.toStdString();
    EXPECT_NEAR(ours.top(), qts.top(), Tolerance) << what.toStdString();
    EXPECT_NEAR(ours.width(), qts.width(), Tolerance) << what.toStdString();
    EXPECT_NEAR(ours.height(), qts.height(), Tolerance) << what.toStdString();
}

// Compares the layout of ours, which is laid out by this layout, with a copy laid out by Qt's.
void expectPlacedAsQtDoes(QTextDocument &ours, qreal width)
{
    // A clone takes over the text and formats but not the layout object, so it is laid out by Qt's
    // own.
    std::unique_ptr<QTextDocument> qt(ours.clone());
    // Pictures and input fields take their sizes from the editor's handlers.
    for (const int type :
         {int(QTextFormat::ImageObject), int(qx::platform::TextProperty::EmbeddedObjectType)})
        if (auto *handler = dynamic_cast<QObject *>(ours.documentLayout()->handlerForObject(type)))
            qt->documentLayout()->registerHandler(type, handler);
    qt->setTextWidth(width);
    // Setting the same width again would lay ours out anew and hide what a change left.
    if (ours.textWidth() != width)
        ours.setTextWidth(width);
    QAbstractTextDocumentLayout *qtLayout = qt->documentLayout();
    QAbstractTextDocumentLayout *ourLayout = ours.documentLayout();
    // Without this check, a document still in Qt's layout would be compared with itself and would
    // pass.
    ASSERT_TRUE(qobject_cast<FlowLayout *>(ourLayout));

    // Both documents are walked in step, from the top down. Asking for each block in turn makes a
    // layout that works on demand place the whole text before the sizes are compared below.
    for (QTextBlock a = qt->begin(), b = ours.begin(); a.isValid() && b.isValid();
         a = a.next(), b = b.next())
        expectNear(ourLayout->blockBoundingRect(b),
                   qtLayout->blockBoundingRect(a),
                   QStringLiteral("block %1 \"%2\"").arg(a.blockNumber()).arg(a.text()));
    // Once every block is placed: a long text's size is an estimate until then.
    const QSizeF qtSize = qtLayout->documentSize();
    const QSizeF ourSize = ourLayout->documentSize();
    EXPECT_NEAR(ourSize.width(), qtSize.width(), Tolerance);
    EXPECT_NEAR(ourSize.height(), qtSize.height(), Tolerance);

    QList<QTextFrame *> qtFrames{qt->rootFrame()};
    QList<QTextFrame *> ourFrames{ours.rootFrame()};
    // Goes through the frame trees level by level: each frame appends its children to the list
    // being walked, so the size has to be read anew in each round. Comparing the final counts
    // catches a frame that only one side has.
    for (qsizetype i = 0; i < qtFrames.size() && i < ourFrames.size(); ++i) {
        expectNear(ourLayout->frameBoundingRect(ourFrames[i]),
                   qtLayout->frameBoundingRect(qtFrames[i]),
                   QStringLiteral("frame %1").arg(i));
        qtFrames += qtFrames[i]->childFrames();
        ourFrames += ourFrames[i]->childFrames();
    }
    EXPECT_EQ(ourFrames.size(), qtFrames.size());
}

TEST_P(FlowLayoutPlaces, BlocksAndFramesWhereQtPutsThem)
{
    QTextDocument ours;
    // Set before the text is built, so the layout sees the document grow by edits. The document
    // owns the layout and deletes it.
    ours.setDocumentLayout(new FlowLayout(&ours));
    QTextCursor cursor(&ours);
    GetParam().build(cursor);
    expectPlacedAsQtDoes(ours, GetParam().width);
}

// The case's name replaces the running number that the test would otherwise get.
INSTANTIATE_TEST_SUITE_P(Documents,
                         FlowLayoutPlaces,
                         testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.name);
                         });

// The editor's own documents, made as a user makes them, in the editor that lays them out: a
// large table gives them the own layout.
TEST(FlowLayoutInTheEditor, TheSampleDocumentsWithALargeTableLieWhereQtPutsThem)
{
    // The loop variable hides the helper fill of this file: here it is the function that writes
    // the sample into the control.
    for (auto fill : {qx::test::fillSampleDocument, qx::test::fillFormDocument}) {
        qx::platform::TextControl control;
        control.resize(800, 600);
        control.show();
        fill(control);
        // 1200 cells count as a large table, while the 100 cells in the next test do not.
        ASSERT_TRUE(control.tableInsert(40, 30));
        QCoreApplication::processEvents();
        // A text width of -1 means that none is set, and such a document could not be compared at
        // a common width.
        ASSERT_GT(control.document()->textWidth(), 0);
        expectPlacedAsQtDoes(*control.document(), control.document()->textWidth());
    }
}

TEST(FlowLayoutInTheEditor, AMemoTakesTheOwnLayoutOnceItsTablesGrowAndKeepsItsTextAndUndo)
{
    qx::platform::TextControl control;
    control.resize(800, 600);
    control.show();
    ASSERT_TRUE(control.tableInsert(10, 10));
    QCoreApplication::processEvents();
    EXPECT_FALSE(qobject_cast<FlowLayout *>(control.document()->documentLayout()))
            << "a small table keeps Qt's layout";

    // Typed into the first table, where the cursor stands. It is the text that must survive both
    // the change of layout and the undo.
    QTest::keyClicks(&control, QStringLiteral("typed"));
    ASSERT_TRUE(control.tableInsert(40, 30));
    QCoreApplication::processEvents();
    ASSERT_TRUE(qobject_cast<FlowLayout *>(control.document()->documentLayout()));
    EXPECT_TRUE(control.document()->toPlainText().contains(QStringLiteral("typed")));
    EXPECT_TRUE(control.cursorRect().isValid());
    // Forty rows of at least 10 each: a weak bound, but one that a layout which has not placed the
    // large table misses.
    EXPECT_GT(control.document()->documentLayout()->documentSize().height(), 40 * 10);

    control.document()->undo();
    QCoreApplication::processEvents();
    // One undo takes away the second table alone. If the change of layout had cleared the undo
    // history, two tables would be left here.
    EXPECT_EQ(qx::platform::TablesOf(*control.document()).size(), 1);
    EXPECT_TRUE(control.document()->toPlainText().contains(QStringLiteral("typed")));
}

// A cell's text that fits its column on one line is shaped once, to measure it; its lines at
// the column's width are made when it is drawn, hit or walked through, and must then be what
// Qt's layout makes, alignment included.
TEST(FlowLayoutLateLines, CellTextIsHitWalkedAndDrawnAsQtLaysItOut)
{
    QTextDocument ours;
    ours.setDocumentLayout(new FlowLayout(&ours));
    QTextCursor cursor(&ours);
    editorTable(cursor);
    auto *table = qobject_cast<QTextTable *>(ours.rootFrame()->childFrames().first());
    for (const auto &[row, column, alignment] :
         {std::tuple{0, 0, Qt::AlignHCenter}, {2, 2, Qt::AlignRight}, {3, 0, Qt::AlignRight}}) {
        QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
        // The alignment is set before the first layout, so late lines have to find their place in
        // the column and not merely start at its left edge.
        QTextBlockFormat format = cell.blockFormat();
        format.setAlignment(alignment);
        cell.setBlockFormat(format);
    }
    ours.setTextWidth(600);
    std::unique_ptr<QTextDocument> qt(ours.clone());
    qt->setTextWidth(600);
    QAbstractTextDocumentLayout *qtLayout = qt->documentLayout();
    QAbstractTextDocumentLayout *ourLayout = ours.documentLayout();
    ASSERT_GT(ourLayout->documentSize().height(), 0);
    // Counting lines does not create them, so the blocks that still wait can be told before any is
    // hit. Without such blocks, the rest of the test would not touch late lines at all.
    int waiting = 0;
    for (QTextBlock b = ours.begin(); b.isValid(); b = b.next())
        waiting += b.layout()->lineCount() == 0 ? 1 : 0;
    ASSERT_GT(waiting, 6) << "the cells' short texts wait for their lines";

    // Hit first, before anything asks for a block's place.
    for (QTextBlock a = qt->begin(), b = ours.begin(); a.isValid() && b.isValid();
         a = a.next(), b = b.next()) {
        // The length includes the paragraph's end, so what passes has at least three characters,
        // and position 2 lies inside the text.
        if (a.length() < 4)
            continue;
        const QTextLine line = a.layout()->lineAt(0);
        // Halfway down the first line, between the second and third characters, in document
        // coordinates. The point comes from Qt's layout, so ours has not been asked anything yet.
        const QPointF point = qtLayout->blockBoundingRect(a).topLeft()
                              + QPointF(line.cursorToX(2), line.y() + line.height() / 2);
        EXPECT_EQ(ourLayout->hitTest(point, Qt::FuzzyHit), qtLayout->hitTest(point, Qt::FuzzyHit))
                << a.text().toStdString();
    }

    // Walked through as the keys walk: up, down and to the line's end.
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            // The clone has the same text, so a position means the same place in both documents.
            const int start = table->cellAt(row, column).firstPosition();
            for (const auto move : {QTextCursor::Down, QTextCursor::Up, QTextCursor::EndOfLine}) {
                QTextCursor a(qt.get());
                QTextCursor b(&ours);
                // One character into the cell. In an empty cell this is already the position
                // behind it, so moves that start at a cell's border are compared too.
                a.setPosition(start + 1);
                b.setPosition(start + 1);
                a.movePosition(move);
                b.movePosition(move);
                EXPECT_EQ(b.position(), a.position())
                        << "cell " << row << "," << column << " move " << int(move);
            }
        }
    }

    // Drawn: every block gets its lines at its column's width.
    QTextDocument drawn;
    // A fresh document, because hitting and walking have already made lines in ours. Here drawing
    // alone has to make them.
    drawn.setDocumentLayout(new FlowLayout(&drawn));
    QTextCursor again(&drawn);
    again.insertFragment(QTextDocumentFragment(&ours));
    drawn.setTextWidth(600);
    QImage image(600, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    QAbstractTextDocumentLayout::PaintContext context;
    // The clip covers the whole picture, so no block on it may be left out as invisible.
    context.clip = QRectF(image.rect());
    drawn.documentLayout()->draw(&painter, context);
    for (QTextBlock a = qt->begin(), b = drawn.begin(); a.isValid() && b.isValid();
         a = a.next(), b = b.next()) {
        // Has to be an ASSERT, as the loop below reads the same line numbers from both layouts.
        ASSERT_EQ(b.layout()->lineCount(), a.layout()->lineCount()) << a.text().toStdString();
        for (int i = 0; i < a.layout()->lineCount(); ++i) {
            EXPECT_NEAR(b.layout()->lineAt(i).width(), a.layout()->lineAt(i).width(), Tolerance)
                    << a.text().toStdString();
            EXPECT_NEAR(b.layout()->lineAt(i).cursorToX(1),
                        a.layout()->lineAt(i).cursorToX(1),
                        Tolerance)
                    << a.text().toStdString();
        }
    }
}

// Changes after the first layout: only the frames and cells a change lies in are laid out
// again, and the result is where Qt's layout puts everything after the same change.
struct Change
{
    const char *name;
    std::function<void(QTextDocument &, QTextTable &)> make;
};

const Change changes[] = {
        {"TextTypedIntoACell",
         [](QTextDocument &, QTextTable &table) {
             table.cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral(
                     "a longer text that wraps over more than one line in its cell"));
         }},
        {"ACellEmptied",
         [](QTextDocument &, QTextTable &table) {
             QTextCursor cursor = table.cellAt(1, 1).firstCursorPosition();
             // The selection runs from the first to the last position inside the cell. It does not
             // take in the cell's border, so the cell stays and only its text goes.
             cursor.setPosition(table.cellAt(1, 1).lastPosition(), QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
         }},
        {"RowsInserted",
         [](QTextDocument &, QTextTable &table) {
             // Two rows are put before row 1, so the table grows from four to six and the old rows
             // 1 to 3 move down.
             table.insertRows(1, 2);
         }},
        {"AColumnRemoved",
         [](QTextDocument &, QTextTable &table) {
             table.removeColumns(0, 1);
         }},
        {"CellsMerged",
         [](QTextDocument &, QTextTable &table) {
             table.mergeCells(0, 0, 2, 2);
         }},
        {"ATableInsertedIntoACell",
         [](QTextDocument &, QTextTable &table) {
             QTextCursor cursor = table.cellAt(2, 1).firstCursorPosition();
             cursor.insertTable(2, 2, qx::platform::TableEdges::NewTableFormat(1));
         }},
        {"ACellFormatChanged",
         [](QTextDocument &, QTextTable &table) {
             QTextTableCell cell = table.cellAt(0, 1);
             QTextCharFormat format = cell.format();
             // Two changes in one format: the alignment moves the text within the cell, and the
             // padding of 12 changes the width the text needs.
             format.setVerticalAlignment(QTextCharFormat::AlignBottom);
             format.setProperty(QTextFormat::TableCellLeftPadding, 12.0);
             cell.setFormat(format);
         }},
        {"TextBeforeTheTable",
         [](QTextDocument &document, QTextTable &) {
             // Two line breaks give two more paragraphs above the table. Nothing inside the table
             // changes, yet all of it has to move down.
             QTextCursor(&document).insertText(
                     QStringLiteral("new first line\nand a second one\n"));
         }},
        {"TheWidthChanged",
         [](QTextDocument &document, QTextTable &) {
             document.setTextWidth(350);
         }},
};

class FlowLayoutAfterChanges : public testing::TestWithParam<Change>
{};

TEST_P(FlowLayoutAfterChanges, EverythingIsWhereQtPutsItAfterTheChange)
{
    QTextDocument ours;
    ours.setDocumentLayout(new FlowLayout(&ours));
    QTextCursor cursor(&ours);
    editorTable(cursor);
    ours.setTextWidth(600);
    // Asking for the size completes the first layout. Without it the change would simply be part
    // of that first layout, and laying out again would not be tested.
    ASSERT_GT(ours.documentLayout()->documentSize().height(), 0);
    auto *table = qobject_cast<QTextTable *>(ours.rootFrame()->childFrames().first());
    GetParam().make(ours, *table);
    // Passes the width the document has now, so ours is not laid out anew by setting another one.
    expectPlacedAsQtDoes(ours, ours.textWidth());
}

INSTANTIATE_TEST_SUITE_P(Changes,
                         FlowLayoutAfterChanges,
                         testing::ValuesIn(changes),
                         [](const testing::TestParamInfo<Change> &info) {
                             return std::string(info.param.name);
                         });

// ----- long texts: laid out from the top only as far as they are shown or asked for

// A long text as memos hold it: paragraphs of many lengths, empty lines, indented and centred
// paragraphs, list items and now and then a small table; about 85,000 characters.
void longText(QTextCursor &cursor)
{
    const QString words = QStringLiteral(
            "Ein Satz mit Wörtern verschiedener Länge, der über die Zeile hinaus läuft. ");
    // Margins on some paragraphs only: the place of a block then depends on its neighbour's format
    // as well as on its own.
    QTextBlockFormat indented;
    indented.setLeftMargin(30);
    indented.setTextIndent(20);
    indented.setTopMargin(6);
    indented.setBottomMargin(9);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    // In one edit, as a load makes it: a cursor moved outside of one asks for its place.
    cursor.beginEditBlock();
    for (int i = 0; i < 600; ++i) {
        // The first round uses the paragraph an empty document already has. From then on block i
        // is made in round i, up to the first table in round 75.
        if (i > 0)
            cursor.insertBlock(i % 8 == 2 ? indented : i % 8 == 3 ? centred : QTextBlockFormat());
        switch (i % 8) {
        case 1:
            break; // an empty line
        case 3:
            cursor.insertText(QStringLiteral("Mitte %1").arg(i));
            break;
        case 4:
            // Each item gets a list of its own, because the paragraphs after it are inserted with
            // formats that belong to no list.
            cursor.createList(bullets);
            cursor.insertText(QStringLiteral("Punkt %1").arg(i));
            break;
        default:
            // One to five repetitions of a text of 75 characters, so 75 to 375. As 5 and 8 have no
            // common divisor, each kind of paragraph written here occurs at all five lengths.
            cursor.insertText(words.repeated(1 + i % 5));
            break;
        }
        // True in rounds 75, 225, 375 and 525, which gives four tables.
        if (i % 150 == 75) {
            cursor.insertBlock(QTextBlockFormat());
            QTextTable *table = cursor.insertTable(3,
                                                   3,
                                                   qx::platform::TableEdges::NewTableFormat(1));
            qx::platform::TableEdges::Derive(*table);
            fill(*table);
            // Back out of the table, or the following paragraphs would end up in its first cell.
            cursor.movePosition(QTextCursor::End);
        }
    }
    cursor.endEditBlock();
}

constexpr qreal LongTextWidth = 600;
// As wide as the long text, so a picture of this size misses nothing at its sides.
constexpr QSize Screen(600, 800);

// Everything that a view of the screen's size shows from top down, as the layout draws it.
QImage drawnScreen(QTextDocument &document, qreal top)
{
    QImage image(Screen, QImage::Format_RGB32);
    // A new QImage has undefined content, and the layout does not paint the page behind the text.
    // Without this, comparing two pictures would compare chance.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Shifts the document up, so its height top falls on the first row of the picture. The clip
    // below stays in document coordinates: for a top of 1000 it runs from 1000 to 1800.
    painter.translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, top), QSizeF(Screen));
    document.documentLayout()->draw(&painter, context);
    return image;
}

// Counts the blocks that have lines, which shows how far a layout has come without pushing it
// further.
int blocksWithLines(const QTextDocument &document)
{
    int laid = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        laid += block.layout()->lineCount() > 0 ? 1 : 0;
    return laid;
}

// Holds the long text twice, ours in the own layout with nothing asked of it yet, and a second one
// laid out completely by Qt. Both are built by the same calls, so blocks and positions agree.
class FlowLayoutLongText : public testing::Test
{
protected:
    void SetUp() override
    {
        ours.setDocumentLayout(new FlowLayout(&ours));
        // At its width before the text comes, as the editor gives it. A clone would lay ours
        // out: copying a text moves a cursor to its end, which asks for the end's place.
        for (QTextDocument *document : {&ours, qt.get()}) {
            document->setTextWidth(LongTextWidth);
            QTextCursor cursor(document);
            longText(cursor);
        }
        // Qt's laid out to the end, as its timer steps leave it.
        qt->documentLayout()->blockBoundingRect(qt->lastBlock());
    }

    QTextDocument ours;
    std::unique_ptr<QTextDocument> qt = std::make_unique<QTextDocument>(); // in Qt's layout
};

TEST_F(FlowLayoutLongText, TheFirstScreenAloneIsLaidOutAndTheRestIsEstimatedFromIt)
{
    drawnScreen(ours, 0);
    EXPECT_EQ(ours.lastBlock().layout()->lineCount(), 0);
    // A screen of 800 holds only a small part of the text. The last block alone would not prove
    // it, since a layout could stop just short of the end.
    EXPECT_LT(blocksWithLines(ours), ours.blockCount() / 4);
    const qreal height = qt->documentLayout()->documentSize().height();
    EXPECT_NEAR(ours.documentLayout()->documentSize().height(), height, height / 4)
            << "the scroll bar is about as long as the text";
    // After the estimate, the comparison asks for each block and so has the remaining text laid
    // out: now the size has to be exact.
    expectPlacedAsQtDoes(ours, LongTextWidth);
}

TEST(FlowLayoutShortText, IsMeasuredExactlyBeforeAnythingIsDrawn)
{
    QTextDocument ours;
    ours.setDocumentLayout(new FlowLayout(&ours));
    QTextCursor cursor(&ours);
    // The three builders go on with the same cursor, so one short text holds paragraphs, lists and
    // a table.
    paragraphs(cursor);
    lists(cursor);
    editorTable(cursor);
    std::unique_ptr<QTextDocument> qt(ours.clone());
    qt->setTextWidth(LongTextWidth);
    ours.setTextWidth(LongTextWidth);
    // This is the first thing asked of the layout. The tolerance is the one for exact places and
    // not the quarter allowed to a long text.
    EXPECT_NEAR(ours.documentLayout()->documentSize().height(),
                qt->documentLayout()->documentSize().height(),
                Tolerance);
}

// Each point lies below what was laid out before it, after a first one far down.
TEST_F(FlowLayoutLongText, PointsBelowWhatIsLaidOutAreHitAsQtHitsThem)
{
    QAbstractTextDocumentLayout *qtLayout = qt->documentLayout();
    QAbstractTextDocumentLayout *ourLayout = ours.documentLayout();
    // The points are gathered from Qt's layout beforehand, so ours is not laid out by asking for
    // them. The first, in the middle of the text, forces a jump; those that follow start again at
    // the top.
    std::vector<QPointF> points;
    const QRectF far = qtLayout->blockBoundingRect(qt->findBlockByNumber(qt->blockCount() / 2));
    points.push_back(far.center());
    for (QTextBlock a = qt->begin(); a.isValid(); a = a.next()) {
        // Every seventh block is enough: 7 and 8 have no common divisor, so the sample meets all
        // eight kinds of paragraph in longText.
        if (a.blockNumber() % 7 != 0)
            continue;
        const QRectF rect = qtLayout->blockBoundingRect(a);
        points.push_back(rect.topLeft() + QPointF(5, 3));
        points.push_back({1, rect.center().y()});                 // in the left margin
        points.push_back({LongTextWidth - 2, rect.bottom() - 2}); // right of the last line
        points.push_back({rect.center().x(), rect.bottom() + 1}); // between paragraphs
    }
    points.push_back({10, qtLayout->documentSize().height() + 50}); // below the text
    for (const QPointF &point : points) {
        const int qtHit = qtLayout->hitTest(point, Qt::FuzzyHit);
        EXPECT_EQ(ourLayout->hitTest(point, Qt::FuzzyHit), qtHit)
                << point.x() << "," << point.y() << " \""
                << qt->findBlock(qtHit).text().left(20).toStdString() << "\"";
    }
    // Exactly on a character, as a link under the mouse is found.
    for (QTextBlock a = qt->begin(); a.isValid(); a = a.next()) {
        // Skips blocks without a third character or without lines, because the point is computed
        // from the first line.
        if (a.blockNumber() % 7 != 0 || a.length() < 4 || a.layout()->lineCount() == 0)
            continue;
        const QPointF point = qtLayout->blockBoundingRect(a).topLeft()
                              + QPointF(a.layout()->lineAt(0).cursorToX(2), 3);
        EXPECT_EQ(ourLayout->hitTest(point, Qt::ExactHit), qtLayout->hitTest(point, Qt::ExactHit))
                << point.x() << "," << point.y();
    }
}

TEST_F(FlowLayoutLongText, TheCursorWalksDownAndUpBeyondWhatIsLaidOutAsInQt)
{
    // Lays out the first screen alone, so walking down has to cross the edge of what is laid out.
    drawnScreen(ours, 0);
    QTextCursor a(qt.get());
    QTextCursor b(&ours);
    a.setPosition(3);
    b.setPosition(3);
    // Moves both cursors one step at a time and compares after each, so the first step that
    // differs is named. The ASSERT ends only this lambda, so the later walks still run.
    const auto walk = [&](QTextCursor::MoveOperation move, int steps) {
        for (int i = 0; i < steps; ++i) {
            a.movePosition(move);
            b.movePosition(move);
            ASSERT_EQ(b.position(), a.position()) << "step " << i << " move " << int(move);
        }
    };
    walk(QTextCursor::Down, 600);
    // Going to the end or the start of a line also changes the column that the following moves up
    // and down try to keep.
    walk(QTextCursor::EndOfLine, 1);
    walk(QTextCursor::Up, 150);
    walk(QTextCursor::StartOfLine, 1);
    walk(QTextCursor::Down, 100);
}

TEST_F(FlowLayoutLongText, AScreenFarDownIsDrawnAsQtDrawsIt)
{
    // Rounded to a whole number, so that the shift does not put the letters between pixels; the
    // pictures are compared pixel by pixel.
    const qreal top = std::round(qt->documentLayout()->documentSize().height() * 0.6);
    const QImage drawn = drawnScreen(ours, top);
    EXPECT_TRUE(drawn == drawnScreen(*qt, top));
    // Two blank pictures would be equal as well. That the view 40 further down looks different
    // shows that there is something to compare.
    EXPECT_TRUE(drawn != drawnScreen(*qt, top + 40)) << "the screen shows text";
}

TEST_F(FlowLayoutLongText, ItsPagesBreakWhereTheyBreakInQtsLayout)
{
    const qx::platform::PageSettings page;
    // The document's margin lies on both sides inside its text width, so it is added twice to
    // leave the lines the page's full text width.
    const qreal width = qx::platform::PageLayout::TextWidthOf(page) + 2 * ours.documentMargin();
    ours.setTextWidth(width);
    qt->setTextWidth(width);
    qx::platform::PageLayout ourPages;
    qx::platform::PageLayout qtPages;
    ourPages.update(ours, page);
    qtPages.update(*qt, page);
    // Enough pages for a difference to add up from break to break and become visible.
    ASSERT_GT(qtPages.pageCount(), 5);
    ASSERT_EQ(ourPages.pageCount(), qtPages.pageCount());
    for (int i = 0; i < qtPages.pageCount(); ++i) {
        EXPECT_NEAR(ourPages.slices().at(i).top, qtPages.slices().at(i).top, Tolerance) << i;
        EXPECT_NEAR(ourPages.slices().at(i).bottom, qtPages.slices().at(i).bottom, Tolerance) << i;
    }
}

// What a change asks to be drawn again covers all it changed or moved: a letter that leaves
// its paragraph's height, its paragraph; a paragraph that grew or split, everything below.
TEST_F(FlowLayoutLongText, AChangeAsksToDrawAgainWhatItChangedOrMoved)
{
    drawnScreen(ours, 0);
    QAbstractTextDocumentLayout *layout = ours.documentLayout();
    QSignalSpy updates(layout, &QAbstractTextDocumentLayout::update);
    // Block 8 holds four repetitions of the text, so it has several lines, and one more letter
    // normally fits without another line.
    const QTextBlock block = ours.findBlockByNumber(8);
    const QRectF before = layout->blockBoundingRect(block);
    QTextCursor(block).insertText(QStringLiteral("x"));
    const QRectF after = layout->blockBoundingRect(block);
    // A condition for this step: if the letter had added a line, everything below would have moved
    // and the small area expected here would be wrong.
    ASSERT_EQ(after.height(), before.height());
    ASSERT_FALSE(updates.isEmpty());
    // takeLast gives the most recent request, and its first argument is the rectangle.
    QRectF area = updates.takeLast().at(0).toRectF();
    EXPECT_TRUE(area.contains(QRectF(0, after.top(), LongTextWidth, after.height())));
    EXPECT_LT(area.height(), 3 * after.height()) << "the screen below stays as it is";

    // Taken before the text grows, as the area has to reach down to the old end of the document.
    const qreal below = layout->documentSize().height();
    // 16 characters eight times, so 128 more, which is enough for at least one further line.
    QTextCursor(block).insertText(QStringLiteral("eine neue Zeile ").repeated(8));
    ASSERT_GT(layout->blockBoundingRect(block).height(), after.height());
    area = updates.takeLast().at(0).toRectF();
    EXPECT_LE(area.top(), after.top());
    EXPECT_GE(area.bottom(), below);

    QTextCursor split(block);
    split.movePosition(QTextCursor::NextWord);
    split.insertBlock();
    area = updates.takeLast().at(0).toRectF();
    EXPECT_LE(area.top(), after.top());
    EXPECT_GE(area.bottom(), layout->documentSize().height());
}

// Changes to a long text, after its first screen alone or all of it was laid out: everything is
// where Qt's layout puts it after the same change.
struct LongChange
{
    const char *name;
    std::function<void(QTextDocument &)> make;
};

// Returns a cursor at the given position, which must lie within the document. Changes made through
// the temporary cursor go straight into the document.
QTextCursor at(QTextDocument &document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    return cursor;
}

const LongChange longChanges[] = {
        {"ALetterOnTheFirstScreen",
         [](QTextDocument &document) {
             at(document, 5).insertText(QStringLiteral("x"));
         }},
        {"ALetterFarBelowTheFirstScreen",
         [](QTextDocument &document) {
             at(document, document.characterCount() * 3 / 4).insertText(QStringLiteral("x"));
         }},
        {"ALetterAfterAParagraphWithMargins",
         [](QTextDocument &document) {
             at(document, document.findBlockByNumber(403).position()).insertText(QStringLiteral("x"));
         }},
        {"ALetterBelowATable",
         [](QTextDocument &document) {
             QTextFrame *table = document.rootFrame()->childFrames().at(2);
             // The third of the four tables. One past its last position is the paragraph directly
             // behind it, and next() takes the one after that, which no longer touches the table.
             const QTextBlock after = document.findBlock(table->lastPosition() + 1).next();
             at(document, after.position()).insertText(QStringLiteral("x"));
         }},
        {"AMarginBelowAParagraphOnTheFirstScreen",
         [](QTextDocument &document) {
             QTextCursor cursor = at(document, document.findBlockByNumber(5).position());
             QTextBlockFormat format = cursor.blockFormat();
             // The paragraph itself stays where it is and keeps its lines; only what lies below it
             // moves.
             format.setBottomMargin(14);
             cursor.setBlockFormat(format);
         }},
        {"ALetterAtTheEnd",
         [](QTextDocument &document) {
             // characterCount() includes the end of the last paragraph, so one less is the last
             // position a cursor can take.
             at(document, document.characterCount() - 1).insertText(QStringLiteral("x"));
         }},
        {"AParagraphSplitOnTheFirstScreen",
         [](QTextDocument &document) {
             at(document, 40).insertBlock();
         }},
        {"TwoParagraphsJoinedOnTheFirstScreen",
         [](QTextDocument &document) {
             // At the start of block 3, the character before the cursor is the paragraph break, so
             // deleting it joins the centred paragraph to the indented one.
             at(document, document.findBlockByNumber(3).position()).deletePreviousChar();
         }},
        {"AParagraphRemovedFarBelow",
         [](QTextDocument &document) {
             const QTextBlock block = document.findBlockByNumber(400);
             QTextCursor cursor = at(document, block.position());
             // From the start of the block to the start of the next one, so the paragraph's break
             // is removed with its text and no empty line is left.
             cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
         }},
        {"ATableInsertedFarBelow",
         [](QTextDocument &document) {
             at(document, document.findBlockByNumber(450).position())
                     .insertTable(2, 2, qx::platform::TableEdges::NewTableFormat(1));
         }},
        {"LinesPastedOnTheFirstScreen",
         [](QTextDocument &document) {
             // Position 60 lies in the first paragraph, which has 75 characters. The 300 line
             // breaks push its rest, and all that follows, far below the screen.
             at(document, 60).insertText(QStringLiteral("eingefügt\n").repeated(300));
         }},
        {"EverythingReplacedByAWord",
         [](QTextDocument &document) {
             QTextCursor cursor(&document);
             // The opposite case: a long text shrinks to a single word, and nothing of the old
             // height may remain.
             cursor.select(QTextCursor::Document);
             cursor.insertText(QStringLiteral("kurz"));
         }},
        {"ANarrowerPage",
         [](QTextDocument &document) {
             document.setTextWidth(350);
         }},
};

// The second parameter tells whether the text was laid out to its end before the change or only as
// far as the first screen.
class FlowLayoutLongTextChanges : public testing::TestWithParam<std::tuple<LongChange, bool>>
{};

TEST_P(FlowLayoutLongTextChanges, EverythingIsWhereQtPutsItAfterTheChange)
{
    const auto &[change, laidToEnd] = GetParam();
    QTextDocument ours;
    ours.setDocumentLayout(new FlowLayout(&ours));
    ours.setTextWidth(LongTextWidth);
    QTextCursor cursor(&ours);
    longText(cursor);
    drawnScreen(ours, 0);
    // Asking for the place of the last block makes the layout go through the whole text, so the
    // change then meets finished blocks below it and not estimated ones.
    if (laidToEnd)
        ours.documentLayout()->blockBoundingRect(ours.lastBlock());
    change.make(ours);
    expectPlacedAsQtDoes(ours, ours.textWidth());
}

// Thirteen changes, each in both states, make 26 tests; the suffix of the name tells the state.
INSTANTIATE_TEST_SUITE_P(Changes,
                         FlowLayoutLongTextChanges,
                         testing::Combine(testing::ValuesIn(longChanges), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<LongChange, bool>> &info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "_LaidToTheEnd"
                                                               : "_FirstScreenLaidOut");
                         });

// A long memo in the editor: it takes the own layout when it opens, or once a paste makes it
// long; a word near its end is found and shown, what is typed at its end is there when it is
// saved and read again, and a screen reader finds the characters there.
TEST(FlowLayoutInTheEditor, ALongMemoTakesTheOwnLayoutAndWhatIsTypedAtItsEndIsSaved)
{
    // The text is made in a control of its own and handed over as stored bytes, so that the
    // control under test gets it by a load and not by edits.
    qx::platform::TextControl source;
    qx::test::fillLargeDocument(source, 200 * 1024, /*tableAndPictures*/ false);
    // A cursor made from a block stands at its start, so the word is found at exactly the last
    // block's position.
    QTextCursor(source.document()->lastBlock()).insertText(QStringLiteral("Schlusswort "));
    qx::platform::TextControl control;
    control.resize(800, 600);
    control.show();
    control.loadFromMemory(source.saveToMemory(qx::platform::TextControl::FormatStorageAnsi),
                           qx::platform::TextControl::FormatStorageAnsi);
    QCoreApplication::processEvents();
    ASSERT_TRUE(qobject_cast<FlowLayout *>(control.document()->documentLayout()));
    // Opening and showing the memo must not have laid it out to the end, or the search below would
    // not have to reach beyond what is laid out.
    EXPECT_EQ(control.document()->lastBlock().layout()->lineCount(), 0);

    // Found far below what is laid out, and shown.
    const int found = control.find(QStringLiteral("Schlusswort"), 0, 0);
    EXPECT_EQ(found, control.document()->lastBlock().position());
    QCoreApplication::processEvents();
    // The cursor's rectangle is in the coordinates of the viewport, so lying inside it means that
    // the control has scrolled there.
    EXPECT_TRUE(control.viewport()->rect().contains(control.cursorRect()));

    control.setFocus();
    QTest::keyClick(&control, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&control, QStringLiteral(" Ende"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(control.viewport()->rect().contains(control.cursorRect()));

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&control);
    ASSERT_TRUE(accessible && accessible->textInterface());
    QAccessibleTextInterface &text = *accessible->textInterface();
    // Index of the last character. The end passed to text() is exclusive, so last - 3 to last + 1
    // gives the four letters of "Ende".
    const int last = text.characterCount() - 1;
    EXPECT_EQ(text.text(last - 3, last + 1), QStringLiteral("Ende"));
    const QRect character = text.characterRect(last - 1);
    ASSERT_FALSE(character.isEmpty());
    // There and back: the middle of a character's rectangle must lead to the same character, so
    // both directions use the same places on the screen.
    EXPECT_EQ(text.offsetAtPoint(character.center()), last - 1);

    qx::platform::TextControl reread;
    reread.loadFromMemory(control.saveToMemory(qx::platform::TextControl::FormatStorageAnsi),
                          qx::platform::TextControl::FormatStorageAnsi);
    EXPECT_TRUE(reread.document()->toPlainText().endsWith(QStringLiteral(" Ende")));
    EXPECT_EQ(reread.document()->toPlainText(), control.document()->toPlainText());
}

TEST(FlowLayoutInTheEditor, AShortMemoTakesTheOwnLayoutOnceAPasteMakesItLongAndKeepsItsText)
{
    qx::platform::TextControl control;
    control.resize(800, 600);
    control.show();
    control.setFocus();
    QTest::keyClicks(&control, QStringLiteral("kurz"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(qobject_cast<FlowLayout *>(control.document()->documentLayout()));

    // 4000 lines of 22 characters, 88,000 in all, in a single paste and without any table.
    control.insertPlainText(QStringLiteral("eine eingefügte Zeile\n").repeated(4000));
    QCoreApplication::processEvents();
    ASSERT_TRUE(qobject_cast<FlowLayout *>(control.document()->documentLayout()));
    QTest::keyClicks(&control, QStringLiteral("danach"));
    QCoreApplication::processEvents();
    const QString text = control.document()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("kurzeine eingefügte Zeile\n")));
    // What is typed after the change of layout follows the pasted text directly, so the cursor has
    // kept its place. The last line is "danach" alone because the paste ends with a line break.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Zeile\ndanach")));
    EXPECT_TRUE(control.viewport()->rect().contains(control.cursorRect()));
}

} // namespace
