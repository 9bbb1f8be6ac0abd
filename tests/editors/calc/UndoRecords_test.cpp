// Every record type of the journal: undo brings back the grid as it was before the step, redo
// the grid after it, and a second undo the first state again.
#include "CalcMemoFixture.h"

#include <QBuffer>
#include <QImage>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;
using G::CellRange;
using G::FormatLayer;

namespace {

// A case has to make its change to contents or formats within the first 12 rows and columns, as
// cells beyond them are not read. The spans and the row and column counts are taken from the whole
// sheet.
constexpr int Seen = 12; // the corner of the sheet that the description covers

// What a user sees of the sheet's corner: contents, formats, sizes, flags, spans, panes, lines,
// headers and the go-to list. The sizes the journal remembers in header cells are left out.
QString describe(test::StandInCalcWindow &w)
{
    const G::Sheet &s = w.sheet();
    QStringList d;
    d << u"counts %1 %2"_s.arg(s.maxColumns()).arg(s.maxRows());
    for (int r = 1; r <= Seen; ++r) {
        for (int c = 1; c <= Seen; ++c) {
            const G::CellFormat f = s.format(c, r);
            // Each arg call fills the lowest marker still present, so cell texts in the cases must
            // not contain a percent sign followed by a digit. A picture enters by the size of its
            // data, not by its content.
            const QString cell = u"%1 %2 t%3 b%4 fs%5 h%6 v%7 bc%8 fc%9 w%10 u%11 p%12"_s
                                         .arg(s.text(c, r))
                                         .arg(s.formula(c, r))
                                         .arg(int(f.type))
                                         .arg(f.bold)
                                         .arg(f.fontSize)
                                         .arg(f.hAlign)
                                         .arg(f.vAlign)
                                         .arg(f.backColor)
                                         .arg(f.foreColor)
                                         .arg(f.wordWrap)
                                         .arg(f.underline)
                                         .arg(s.picture(c, r).size());
            d << u"(%1,%2) %3"_s.arg(c).arg(r).arg(cell);
        }
    }
    // The count starts at 0 to take in the header column and header row. One cell in row 0 or
    // column 0 stands for the page break line of its column or row; borders of other cells are not
    // part of the description.
    for (int i = 0; i <= Seen; ++i) {
        d << u"col %1: %2 %3 %4 top%5"_s.arg(i)
                        .arg(s.columnWidth(i))
                        .arg(s.columnHidden(i))
                        .arg(s.columnPageBreak(i))
                        .arg(s.border(i, 0, G::SideLeft).style);
        d << u"row %1: %2 %3 %4 left%5"_s.arg(i)
                        .arg(s.rowHeight(i))
                        .arg(s.rowHidden(i))
                        .arg(s.rowPageBreak(i))
                        .arg(s.border(0, i, G::SideTop).style);
    }
    // Spans are listed in the order the sheet gives them, so a different order counts as a
    // difference too.
    for (const CellRange &span : s.spans())
        d << u"span %1 %2 %3 %4"_s.arg(span.col).arg(span.row).arg(span.col2).arg(span.row2);
    d << u"frozen %1 %2 lines %3 %4 headers %5 %6"_s.arg(s.frozenRows())
                    .arg(s.frozenColumns())
                    .arg(s.horizontalGridLines())
                    .arg(s.verticalGridLines())
                    .arg(s.columnHeadersShown())
                    .arg(s.rowHeadersShown());
    d << u"names "_s + w.bar().listText();
    return d.join(u'\n');
}

QByteArray pngBytes()
{
    // The image is encoded in memory, so the test needs no picture file. The buffer writes
    // straight into the byte array and has to be open for writing before the image is saved.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void record(test::StandInCalcWindow &w, int row, int col, int row2, int col2, quint8 type)
{
    // The bounds come in by value so that the cases can pass plain numbers; what the writer
    // resolves them to is dropped. A failed assertion leaves just this helper, and the calling
    // case runs on.
    ASSERT_TRUE(w.spread().AddUndoData(row, col, row2, col2, type));
}

void drawPageBreakLines(G::Sheet &s, int col, int row)
{
    // The row's line lies on its top edge and the column's on its left edge, the same sides the
    // description reads. Column comes before row here, unlike in AddUndoPageBreak.
    s.setBorder({G::All, row, G::All, row}, G::SideTop, 0xFF0000, 12);
    s.setBorder({col, G::All, col, G::All}, G::SideLeft, 0xFF0000, 12);
}

// Cuts or copies the block B2:C3 into the copy buffer, as "Cut" and "Copy" do.
void markAndKeep(test::StandInCalcWindow &w, int colour)
{
    w.grid().setSelection({2, 2, 3, 3});
    w.editor->GridSelBorder(colour);
    // The block is taken from the editor's SprSel and not written out again, so the selection has
    // to be made before this point.
    const SprSel &f = *w.editor->SprSel;
    w.spread().GlobalMerken(f.Row, f.Col, f.Row2, f.Col2);
}

// The lines in which two descriptions differ, for a readable failure.
QString difference(const QString &actual, const QString &expected)
{
    const QStringList a = actual.split(u'\n'), e = expected.split(u'\n');
    QStringList out;
    // Each differing line adds two entries, so the output stops after six differences. Reading
    // past the end of the shorter list gives an empty string, which lets a missing line show up as
    // a difference instead of failing.
    for (qsizetype i = 0; i < std::max(a.size(), e.size()) && out.size() < 12; ++i)
        if (a.value(i) != e.value(i))
            out << u"  is:        "_s + a.value(i) << u"  should be: "_s + e.value(i);
    return out.join(u'\n');
}

// Equal descriptions give an empty difference. As a macro it reports a failure at the line of the
// check that uses it, which tells the first undo from the second.
#define EXPECT_SAME(actual, expected) EXPECT_EQ(difference(actual, expected), QString())

struct RecordCase
{
    // The number at the start of a name is the record type, and the name goes into the trace of a
    // failure. What prepare does is not a step: the journal is reset after it.
    const char *name;
    std::function<void(test::StandInCalcWindow &)> prepare;
    // The step's writer and the change it records.
    std::function<void(test::StandInCalcWindow &)> act;
};

// Mind the two argument orders. Journal writers take row, column, last row, last column, while the
// sheet takes column first: rows 2 to 3 of column 2 are 2, 2, 3, 2 for the writer and 2, 2, 2, 3
// for the sheet.
const RecordCase Cases[] = {
        {"1 cell data",
         [](auto &w) {
             w.sheet().setText(2, 2, u"alt"_s);
             w.sheet().setFormula(3, 3, u"B2&\"?\""_s);
         },
         [](auto &w) {
             record(w, 2, 2, 3, 3, 1);
             w.sheet().setText(2, 2, u"neu"_s);
             w.sheet().setText(3, 3, u"Straße"_s);
         }},
        {"2 rows inserted",
         [](auto &w) {
             w.sheet().setText(1, 3, u"drei"_s);
             w.sheet().setText(1, 4, u"vier"_s);
         },
         [](auto &w) {
             // No writer is called here, because inserting through the editor makes its own step;
             // the test fails at CanUndo if it does not. G::All stands last for rows and third for
             // columns.
             w.editor->SprRowsOrColsInsert(3, 1, 2, G::All);
         }},
        {"2 columns inserted",
         [](auto &w) { w.sheet().setText(2, 1, u"B"_s); },
         [](auto &w) {
             w.editor->SprRowsOrColsInsert(1, 2, G::All, 3);
         }},
        {"3 rows deleted",
         [](auto &w) {
             for (int r = 2; r <= 5; ++r)
                 w.sheet().setText(1, r, QString::number(r));
             // Row 3 is among the deleted rows, so undo has to bring back its height along with
             // its text.
             w.sheet().setRowHeight(3, 30);
         },
         [](auto &w) {
             // The record names the first and last row, the sheet wants a start and a count: rows
             // 3 to 4 become deleteRows(3, 2). The text of row 5 moves up to row 3 until the undo.
             int r = 3, c = G::All, r2 = 4, c2 = G::All;
             w.spread().AddUndoDelete(false, r, c, r2, c2);
             w.sheet().deleteRows(3, 2);
         }},
        {"3 columns deleted",
         [](auto &w) {
             for (int c = 1; c <= 4; ++c)
                 w.sheet().setText(c, 1, QString::number(c));
             w.sheet().setColumnWidth(3, 22);
         },
         [](auto &w) {
             int r = G::All, c = 2, r2 = G::All, c2 = 3;
             w.spread().AddUndoDelete(true, r, c, r2, c2);
             w.sheet().deleteColumns(2, 2);
         }},
        {"3 every column of a square sheet deleted",
         [](auto &w) {
             w.sheet().setText(5, 5, u"Mitte"_s);
             w.sheet().setColumnWidth(5, 18);
         },
         [](auto &w) {
             // The block covers all 100 columns, so the one record must bring back the whole
             // sheet, here the text in E5 and the width of column 5. The first argument is true
             // for columns and false for rows.
             int r = G::All, c = 1, r2 = G::All, c2 = 100;
             w.spread().AddUndoDelete(true, r, c, r2, c2);
             w.sheet().deleteColumns(1, 100);
         }},
        {"4 column width set before",
         [](auto &w) {
             w.sheet().setColumnWidth(2, 15);
             w.spread().SetUndoRedoStatus(); // the journal has seen the memo so far
         },
         [](auto &w) {
             // In contrast to most cases the change comes before the record. The old width can no
             // longer be read from the column then and has to come from what the journal
             // remembered: undo must give 15, not 25.
             w.sheet().setColumnWidth(2, 25);
             w.spread().AddUndoCellSize(true, G::All, 2, G::All, 2);
         }},
        {"4 row height never recorded",
         [](auto &) {},
         [](auto &w) {
             // Again the change comes first, but no height was ever set for this row, so undo has
             // to find the height it had by default.
             w.sheet().setRowHeight(4, 40);
             w.spread().AddUndoCellSize(false, 4, G::All, 4, G::All);
         }},
        {"5 rows hidden",
         [](auto &) {},
         [](auto &w) {
             w.spread().AddUndoCellHide(false, 2, G::All, 3, G::All);
             w.sheet().setRowHidden(2, true);
             w.sheet().setRowHidden(3, true);
         }},
        {"5 columns hidden",
         [](auto &w) { w.sheet().setColumnHidden(3, true); },
         [](auto &w) {
             // Column 2 is shown and column 3 hidden, and the step swaps both. One flag for the
             // whole block could not undo this; each column needs its own.
             w.spread().AddUndoCellHide(true, G::All, 2, G::All, 3);
             w.sheet().setColumnHidden(2, true);
             w.sheet().setColumnHidden(3, false);
         }},
        {"6 alignment",
         [](auto &w) {
             w.sheet().applyFormat(CellRange::cell(2, 2), FormatLayer().setHAlign(G::AlignRight));
         },
         [](auto &w) {
             // Just B2 was aligned to the right. After the undo it must be so again while the
             // other three cells go back to the alignment they had.
             w.spread().AddUndoAlign(2, 2, 3, 3);
             w.sheet().applyFormat({2, 2, 3, 3},
                                   FormatLayer().setHAlign(G::AlignCenter).setVAlign(G::AlignTop));
         }},
        {"7 font",
         [](auto &w) { w.sheet().setText(2, 2, u"fett"_s); },
         [](auto &w) {
             record(w, 2, 2, 3, 3, 7);
             w.sheet().applyFormat({2, 2, 3, 3}, FormatLayer().setBold(true).setFontSize(14));
         }},
        {"8 colours",
         [](auto &) {},
         [](auto &w) {
             w.spread().AddUndoCellColor(2, 2, 3, 2);
             w.sheet().applyFormat({2, 2, 2, 3},
                                   FormatLayer().setBackColor(0xFF).setForeColor(0xFF00));
         }},
        {"9 multi-line",
         [](auto &w) { w.sheet().setText(2, 2, u"eine lange Zeile"_s); },
         [](auto &w) {
             w.spread().AddUndoMultiline(2, 2, 3, 2);
             w.sheet().applyFormat({2, 2, 2, 3}, FormatLayer().setWordWrap(true));
             // Wrapping the text also makes the row higher, and one undo has to take back both the
             // flag and the height.
             w.sheet().setRowHeight(2, 30);
         }},
        {"10 contents deleted, and deleted again by the redo",
         [](auto &w) {
             w.sheet().setText(2, 2, u"x"_s);
             w.sheet().setFormula(2, 3, u"B2&1"_s);
             // The bold flag is set so that the description also shows whether the format of the
             // cleared cell is the same in each state.
             w.sheet().applyFormat(CellRange::cell(2, 2), FormatLayer().setBold(true));
         },
         [](auto &w) {
             w.spread().AddUndoContentDel(2, 2, 3, 2);
             w.sheet().clearRange({2, 2, 2, 3}, G::ClearMode::DataOnly);
         }},
        {"11 cells merged",
         [](auto &w) { w.sheet().setText(2, 2, u"über"_s); },
         [](auto &w) {
             w.spread().AddUndoCellSpan(2, 2, 3, 3);
             // The last two arguments are counts, so this span is B2:C3, the same block the record
             // names by its corners 2, 2 and 3, 3.
             w.sheet().addSpan(2, 2, 2, 2);
             w.sheet().applyFormat(CellRange::cell(2, 2), FormatLayer().setHAlign(G::AlignCenter));
         }},
        {"11 cells unmerged",
         [](auto &w) {
             w.sheet().addSpan(2, 2, 2, 2);
             // The merged cell has to start out centred, because the undo centres a merge that
             // comes back; any other alignment would not match the state before.
             w.sheet().applyFormat(CellRange::cell(2, 2), FormatLayer().setHAlign(G::AlignCenter));
         },
         [](auto &w) {
             w.spread().AddUndoCellSpan(2, 2, 3, 3);
             w.sheet().removeSpan(2, 2);
             w.sheet().applyFormat({2, 2, 3, 3}, FormatLayer().setHAlign(G::AlignLeft));
         }},
        {"12 page break",
         [](auto &) {},
         [](auto &w) {
             // One record holds the break before row 5 and the one before column 3, so a single
             // undo removes both flags and both lines.
             w.spread().AddUndoPageBreak(5, 3);
             w.sheet().setRowPageBreak(5, true);
             w.sheet().setColumnPageBreak(3, true);
             drawPageBreakLines(w.sheet(), 3, 5);
         }},
        {"13 picture",
         [](auto &w) {
             // Sizes of its own for the column and row make sure the undo returns 12 and 15 and
             // does not fall back on defaults.
             w.sheet().setColumnWidth(2, 12);
             w.sheet().setRowHeight(2, 15);
         },
         [](auto &w) {
             w.spread().AddUndoInsertImg(2, 2);
             w.sheet().applyFormat(CellRange::cell(2, 2),
                                   FormatLayer().setType(G::CellType::Picture));
             w.sheet().setPicture(2, 2, pngBytes());
             w.sheet().setColumnWidth(2, 30);
             w.sheet().setRowHeight(2, 40);
         }},
        {"14 dragged block moved",
         [](auto &w) {
             w.sheet().setText(2, 2, u"a"_s);
             w.sheet().setFormula(3, 3, u"B2&\"b\""_s);
             w.sheet().setText(4, 4, u"alt"_s);
         },
         [](auto &w) {
             // The target block comes first, then the source. Both change in a move: D4 loses
             // "alt" to the "a" from B2, and B2:C3 is emptied, so the record needs both blocks.
             w.spread().AddUndoDragDrop(4, 4, 5, 5, 2, 2, 3, 3);
             w.sheet().moveBlock({2, 2, 3, 3}, 4, 4);
         }},
        {"14 dragged block copied",
         [](auto &w) {
             w.sheet().setText(2, 2, u"a"_s);
             w.sheet().setText(5, 5, u"alt"_s);
         },
         [](auto &w) {
             // A copy leaves its source as it was, so the four source places get -6 here. E5 is
             // the target of the empty C3, which makes the lost "alt" the thing to bring back.
             w.spread().AddUndoDragDrop(4, 4, 5, 5, -6, -6, -6, -6);
             w.sheet().copyBlock({2, 2, 3, 3}, 4, 4);
         }},
        {"15 cut block pasted",
         [](auto &w) {
             w.sheet().setText(2, 2, u"a"_s);
             w.sheet().applyFormat(CellRange::cell(3, 3), FormatLayer().setBold(true));
             w.sheet().setText(3, 3, u"b"_s);
             w.sheet().setText(6, 6, u"alt"_s);
         },
         [](auto &w) {
             markAndKeep(w, 0xFF);
             w.grid().setActiveCell(5, 5);
             // The step makes no sheet change of its own after this call; the paste is left to it.
             // With E5 active, C3 lands on F6, where "alt" stood.
             w.spread().AddUndoBeforeGlobalInsert(true);
         }},
        {"15 cut block pasted over its own corner",
         [](auto &w) {
             w.sheet().setText(2, 2, u"a"_s);
             w.sheet().setText(3, 2, u"b"_s);
             w.sheet().setText(2, 3, u"c"_s);
             w.sheet().setText(3, 3, u"d"_s);
         },
         [](auto &w) {
             markAndKeep(w, 0xFF);
             // The target C3:D4 shares C3 with the source B2:C3. That cell gives its "d" to D4 and
             // receives "a" from B2, so the undo must end with "d" there, not with an empty cell
             // or "a".
             w.grid().setActiveCell(3, 3);
             w.spread().AddUndoBeforeGlobalInsert(true);
         }},
        {"1 copied block pasted",
         [](auto &w) { w.sheet().setText(2, 2, u"a"_s); },
         [](auto &w) {
             markAndKeep(w, 0x6400);
             w.grid().setActiveCell(5, 5);
             w.spread().AddUndoBeforeGlobalInsert(false);
         }},
        {"16 grid lines",
         [](auto &) {},
         [](auto &w) {
             w.spread().AddUndoGridShow();
             // Just the horizontal lines are switched, so the undo must also leave the vertical
             // ones as they were.
             w.sheet().setHorizontalGridLines(false);
         }},
        {"17 frozen rows and columns",
         [](auto &w) { w.sheet().setFrozenColumns(1); },
         [](auto &w) {
             w.spread().AddUndoFrozenRowsCols();
             w.sheet().setFrozenRows(3);
             // The columns go from 1 to 2, not from 0, which shows that the undo restores the
             // earlier number instead of unfreezing everything.
             w.sheet().setFrozenColumns(2);
         }},
        {"18 go-to list",
         [](auto &w) { w.bar().loadList(u"B3|Total|~"_s); },
         [](auto &w) {
             // The writer is handed the list's text, so it has to be called while the bar still
             // holds the old list.
             w.spread().AddUndoGoToBox(w.bar().listText());
             w.bar().loadList(u"B3|Total|C4|Größe|~"_s);
         }},
        {"19 headers",
         [](auto &) {},
         [](auto &w) {
             w.spread().AddUndoHeaderShow();
             w.sheet().setColumnHeadersShown(false);
             w.sheet().setRowHeadersShown(false);
         }},
};

} // namespace

TEST(UndoRecords, UndoAndRedoOfEachTypeExchangeTheStatesBeforeAndAfterTheStep)
{
    for (const RecordCase &c : Cases) {
        SCOPED_TRACE(c.name);
        test::StandInCalcWindow w;
        w.show();
        c.prepare(w);
        // This drops whatever the preparation left in the journal, so the first undo can reach no
        // further back than the step itself.
        w.spread().ResetUndo();
        const QString before = describe(w);
        c.act(w);
        w.spread().SetUndoRedoStatus();
        const QString after = describe(w);
        // Without this check a case whose change the description cannot see would pass with an
        // undo that does nothing.
        ASSERT_NE(before, after) << "the step changes nothing the description sees";
        ASSERT_TRUE(w.spread().CanUndo());
        w.edit(u"Undo"_s);
        EXPECT_SAME(describe(w), before);
        w.edit(u"Redo"_s);
        EXPECT_SAME(describe(w), after);
        // The second undo shows that the redo left the record filled with the old state again.
        w.edit(u"Undo"_s);
        EXPECT_SAME(describe(w), before);
    }
}

TEST(UndoRecords, APageBreakInTheFirstRowOrColumnIsRecordedButItsUndoLeavesThemAlone)
{
    test::StandInCalcWindow w;
    w.spread().AddUndoPageBreak(1, 1);
    w.sheet().setRowPageBreak(1, true);
    w.sheet().setColumnPageBreak(1, true);
    // The record exists and can be undone; what differs from a break at row 5 and column 3 is that
    // both flags stay set afterwards.
    ASSERT_TRUE(w.spread().CanUndo());
    w.edit(u"Undo"_s);
    EXPECT_TRUE(w.sheet().rowPageBreak(1));
    EXPECT_TRUE(w.sheet().columnPageBreak(1));
}

TEST(UndoRecords, AMergeRecordAlternatesItsMarkAndCentresAMergeThatComesBack)
{
    test::StandInCalcWindow w;
    w.sheet().addSpan(2, 2, 2, 2);
    w.spread().AddUndoCellSpan(2, 2, 3, 3);
    // The mark is "-" when the record is written while the block is still merged.
    EXPECT_EQ(w.spread().journal().record().userText(0, 0), u"-"_s);
    w.sheet().removeSpan(2, 2);
    w.edit(u"Undo"_s);
    EXPECT_TRUE(w.sheet().spanAt(3, 3).has_value());
    // No alignment was set in this test, so the centring comes from the undo and not from a
    // remembered format.
    EXPECT_EQ(w.sheet().format(2, 2).hAlign, G::AlignCenter);
    // The undo stepped on: the record it used is the one before the pointer.
    w.edit(u"Redo"_s);
    EXPECT_FALSE(w.sheet().spanAt(3, 3).has_value());
    // Undo and redo each turn the mark over, so after the pair it is "-" again, ready for the next
    // undo.
    EXPECT_EQ(w.spread().journal().record().userText(0, 0), u"-"_s);
}

TEST(UndoRecords, TwoMultiLineStepsEachGiveTheirBlockItsOwnFlagBack)
{
    test::StandInCalcWindow w;
    w.sheet().applyFormat(CellRange::cell(2, 2), FormatLayer().setWordWrap(true));
    w.spread().AddUndoMultiline(2, 2, 2, 2);
    w.sheet().applyFormat(CellRange::cell(2, 2), FormatLayer().setWordWrap(false));
    // The two steps go in opposite directions: B2 loses its wrapping, E5 gains it. A flag kept
    // once for the whole journal would give one of the two blocks the wrong value back.
    w.spread().AddUndoMultiline(5, 5, 5, 5);
    w.sheet().applyFormat(CellRange::cell(5, 5), FormatLayer().setWordWrap(true));
    w.edit(u"Undo"_s);
    w.edit(u"Undo"_s);
    EXPECT_TRUE(w.sheet().format(2, 2).wordWrap);
    EXPECT_FALSE(w.sheet().format(5, 5).wordWrap);
}
