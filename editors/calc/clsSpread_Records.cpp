// clsSpread: the writers of the journal's record types and the routines that undo and redo them.
#include "clsSpread.h"

#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "FunctionBar.h"
#include "PageBreakLines.h"

#include <controls/SprSel.h>
#include <platform/grid/SpreadGrid.h>

#include <QApplication>
#include <QClipboard>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;
using G::All;
using G::CellRange;
using G::FormatLayer;
using G::Value;

namespace {

// Which axis a record of deleted rows or columns keeps: its record says it; records without
// the mark go by the rule of full-width blocks.
const QString RowsMark = u"R"_s;
const QString ColumnsMark = u"C"_s;

// A page-break record keeps the row's and the column's flag as "1" or "0" in the user text of
// its corner cell: the header row and column of a sheet hold no page breaks of their own.
void setPageBreakMarks(G::Sheet &record, bool row, bool col)
{
    // A row break without a column break gives 10. The row's flag is the first character, and an
    // empty text reads as no break for both.
    record.setUserText(0, 0, QString(row ? u'1' : u'0') + (col ? u'1' : u'0'));
}
bool rowPageBreakMark(const G::Sheet &record)
{
    return record.userText(0, 0).startsWith(u'1');
}
bool columnPageBreakMark(const G::Sheet &record)
{
    return record.userText(0, 0).mid(1, 1) == u"1";
}

QString number(double value)
{
    return QString::number(value, 'g', 15);
}

// The parts of source that lie outside target: clearing a cut source must not clear what was
// just pasted over it.
QList<CellRange> outside(const CellRange &source, const CellRange &target)
{
    // A source of columns 2 to 5 and rows 2 to 6 with a target of columns 4 to 8 and rows 4 to 9
    // gives two parts: rows 2 to 3 over the full width, and rows 4 to 6 of columns 2 to 3. The
    // bands above and below take the full width and the sides lie between them, so the parts do
    // not overlap. A target that covers the source gives an empty list.
    if (!source.intersects(target))
        return {source};
    QList<CellRange> parts;
    if (source.row < target.row)
        parts.append({source.col, source.row, source.col2, target.row - 1});
    if (source.row2 > target.row2)
        parts.append({source.col, target.row2 + 1, source.col2, source.row2});
    const int top = std::max(source.row, target.row), bottom = std::min(source.row2, target.row2);
    if (source.col < target.col)
        parts.append({source.col, top, target.col - 1, bottom});
    if (source.col2 > target.col2)
        parts.append({target.col2 + 1, top, source.col2, bottom});
    return parts;
}

} // namespace

// --- type 1: a clipboard paste ------------------------------------------------------------

void clsSpread::AddUndoBeforeClipboardInsert()
{
    AddUndoBeforeTextInsert(QApplication::clipboard()->text());
}

void clsSpread::AddUndoBeforeTextInsert(const QString &text)
{
    addressShownSheet();
    // A line with n tabs fills n + 1 columns, so widest is added to the first column as it is. A
    // text of a, tab, b, LF, c, LF has 2 lines and a widest of 1: pasted at row 3 and column 2 it
    // needs room to row 4 and column 3.
    int lines = 0, widest = 0, tabs = 0;
    QChar previous;
    for (const QChar c : text) {
        if (c == u'\t')
            ++tabs;
        // A line ends with CR LF, LF or CR, as the paste splits it: text of this system's
        // programs has LF only, and every line of it must come back on Undo.
        if (c == u'\r' || (c == u'\n' && previous != u'\r')) {
            ++lines;
            tabs = 0;
        }
        widest = std::max(widest, tabs);
        previous = c;
    }
    const CellRange s = Spr->selection();
    // A whole selected column or row has no first cell of its own, so the paste begins at 1 there,
    // otherwise at the active cell.
    int row = s.row == All ? 1 : Spr->activeRow();
    int col = s.col == All ? 1 : Spr->activeCol();
    // The last line break ends the last line; it starts no row of its own.
    const bool endsWithBreak = previous == u'\r' || previous == u'\n';
    makeRoomFor(row + lines - (endsWithBreak ? 1 : 0), col + widest);
    int row2 = row + lines, col2 = col + widest;
    AddUndoData(row, col, row2, col2, 1);
}

// --- type 2: rows or columns inserted ---------------------------------------------------------

void clsSpread::AddUndoCellInsert(int Row, int Col, int AnzahlRows, int AnzahlCols)
{
    // No cells are kept: taking inserted rows out again needs their place and number alone. The
    // last two header fields therefore hold counts here, not end bounds, and All in the row count
    // says that columns were inserted.
    m_journal->NewUndoSheet(0, 0);
    m_journal->WriteUndoHeader({2, m_addressedSheet, Row, Col, AnzahlRows, AnzahlCols});
}

void clsSpread::UndoCellInsert(const UndoHeader &h)
{
    G::Sheet &sheet = memoSheet();
    if (h.row2 == All)
        sheet.deleteColumns(h.col, h.col2);
    else
        sheet.deleteRows(h.row, h.row2);
    m_journal->WriteUndoHeader(h);
    GoToCell(h.col, h.row);
}

void clsSpread::RedoCellInsert(const UndoHeader &h)
{
    G::Sheet &sheet = memoSheet();
    if (h.row2 == All)
        sheet.insertColumns(h.col, h.col2);
    else
        sheet.insertRows(h.row, h.row2);
    m_journal->WriteUndoHeader(h);
    GoToCell(h.col, h.row);
}

// --- type 3: rows or columns deleted ----------------------------------------------------------

void clsSpread::AddUndoDelete(bool IsCol, int &Row, int &Col, int &Row2, int &Col2)
{
    addressShownSheet();
    const G::Sheet &sheet = memoSheet();
    if (Row == All) {
        Row = 1;
        Row2 = sheet.maxRows();
    }
    if (Col == All) {
        Col = 1;
        Col2 = sheet.maxColumns();
    }
    if (IsCol) {
        // The record covers the full height, whatever rows the caller named. The bounds are locals
        // because AddUndoData may write to them, and the caller's own are left as they are.
        int r = 1, r2 = sheet.maxRows();
        if (!AddUndoData(r, Col, r2, Col2, 3))
            return;
        G::Sheet &record = m_journal->record();
        for (int c = Col, k = 1; c <= Col2; ++c, ++k)
            record.setColumnWidth(k, sheet.columnWidth(c));
        // The mark cannot be left out: a block that covers the whole sheet looks the same for rows
        // and for columns.
        record.setUserText(0, 0, ColumnsMark);
    } else {
        int c = 1, c2 = sheet.maxColumns();
        if (!AddUndoData(Row, c, Row2, c2, 3))
            return;
        G::Sheet &record = m_journal->record();
        for (int r = Row, k = 1; r <= Row2; ++r, ++k)
            record.setRowHeight(k, sheet.rowHeight(r));
        record.setUserText(0, 0, RowsMark);
    }
}

bool clsSpread::isRowRecord(const UndoHeader &h)
{
    // The mark counts before the bounds, as the number of columns may have changed since the step
    // was written.
    const QString mark = m_journal->record().userText(0, 0);
    if (mark == RowsMark || mark == ColumnsMark)
        return mark == RowsMark;
    return h.col == 1 && h.col2 == memoSheet().maxColumns();
}

void clsSpread::UndoDelete(const UndoHeader &h)
{
    G::Sheet &sheet = memoSheet();
    const G::Sheet &record = m_journal->record();
    const bool rows = isRowRecord(h);
    // A band dropped by a smaller maximum count lies beyond the sheet: the count grows back.
    if (rows && sheet.maxRows() < h.row2)
        sheet.setMaxRows(h.row2);
    else if (!rows && sheet.maxColumns() < h.col2)
        sheet.setMaxColumns(h.col2);
    // The rows come back empty first and push the later ones down; then the cells are loaded into
    // the gap. Loading first would overwrite the rows that moved up after the deletion. Both
    // bounds are included, so rows 3 to 5 are 5 - 3 + 1 = 3 rows.
    if (rows)
        sheet.insertRows(h.row, h.row2 - h.row + 1);
    else
        sheet.insertColumns(h.col, h.col2 - h.col + 1);
    loadRecordBlockInto(h.row, h.col, h.row2, h.col2);
    if (rows) {
        for (int k = 1; k <= record.maxRows(); ++k)
            sheet.setRowHeight(h.row + k - 1, record.rowHeight(k));
    } else {
        for (int k = 1; k <= record.maxColumns(); ++k)
            sheet.setColumnWidth(h.col + k - 1, record.columnWidth(k));
    }
}

// The record is left as it is. It already holds the deleted cells and their sizes, so the next
// Undo can use it again without an exchange.
void clsSpread::RedoDelete(const UndoHeader &h)
{
    G::Sheet &sheet = memoSheet();
    if (isRowRecord(h))
        sheet.deleteRows(h.row, h.row2 - h.row + 1);
    else
        sheet.deleteColumns(h.col, h.col2 - h.col + 1);
}

// --- types 4 and 5: sizes and hidden flags of columns or rows --------------------------------

void clsSpread::newBandRecord(quint8 type, bool IsCol, int &Row, int &Col, int &Row2, int &Col2)
{
    addressShownSheet();
    const G::Sheet &sheet = memoSheet();
    // The whole sheet: every column, or every row with the column-header row.
    if (Row == All && Col == All) {
        // For columns Row stays All, and that goes into the header: RestoreCellSize and
        // RestoreCellHide know a column record by it. For the rows of the whole sheet Row is
        // replaced by 0, so the header no longer says All.
        if (IsCol) {
            Col = 1;
            Col2 = sheet.maxColumns();
        } else {
            Row = 0;
            Row2 = sheet.maxRows();
        }
    }
    m_journal->NewUndoSheet(Row2 - Row + 1, Col2 - Col + 1);
    m_journal->WriteUndoHeader({type, m_addressedSheet, Row, Col, Row2, Col2});
}

void clsSpread::AddUndoCellSize(bool IsCol, int Row, int Col, int Row2, int Col2)
{
    G::Sheet &sheet = memoSheet();
    newBandRecord(4, IsCol, Row, Col, Row2, Col2);
    G::Sheet &record = m_journal->record();
    // The record keeps the size from before the change as the journal last saw it; the header
    // cell's user text remembers the new one with the memo.
    if (IsCol) {
        for (int c = Col, k = 1; c <= Col2; ++c, ++k) {
            // At this point the sheet already has the new width, so the old one must come from the
            // last snapshot. The call therefore has to come after the change but before
            // SetUndoRedoStatus, which takes a fresh snapshot.
            record.setColumnWidth(k, knownWidth(c));
            sheet.setUserText(c, 0, number(sheet.columnWidth(c)));
        }
    } else {
        for (int r = Row, k = 1; r <= Row2; ++r, ++k) {
            record.setRowHeight(k, knownHeight(r));
            sheet.setUserText(0, r, number(sheet.rowHeight(r)));
        }
    }
}

void clsSpread::RestoreCellSize(const UndoHeader &h)
{
    G::Sheet &sheet = memoSheet();
    G::Sheet &record = m_journal->record();
    // Sheet and record trade sizes: with 80 in the record and 120 in the sheet, the sheet gets 80
    // and the record 120, and the next call turns it round. The user text in the header cell
    // follows the sheet.
    if (h.row == All) {
        for (int c = h.col, k = 1; c <= h.col2; ++c, ++k) {
            const double a = record.columnWidth(k);
            record.setColumnWidth(k, sheet.columnWidth(c));
            sheet.setColumnWidth(c, a);
            sheet.setUserText(c, 0, number(a));
        }
    } else {
        for (int r = h.row, k = 1; r <= h.row2; ++r, ++k) {
            const double a = record.rowHeight(k);
            record.setRowHeight(k, sheet.rowHeight(r));
            sheet.setRowHeight(r, a);
            sheet.setUserText(0, r, number(a));
        }
    }
}

// The flags come from the sheet itself, so this must be called before the columns or rows are
// hidden or shown, unlike AddUndoCellSize, which runs after the change.
void clsSpread::AddUndoCellHide(bool IsCol, int Row, int Col, int Row2, int Col2)
{
    const G::Sheet &sheet = memoSheet();
    newBandRecord(5, IsCol, Row, Col, Row2, Col2);
    G::Sheet &record = m_journal->record();
    if (IsCol) {
        for (int c = Col, k = 1; c <= Col2; ++c, ++k)
            record.setColumnHidden(k, sheet.columnHidden(c));
    } else {
        for (int r = Row, k = 1; r <= Row2; ++r, ++k)
            record.setRowHidden(k, sheet.rowHidden(r));
    }
}

void clsSpread::RestoreCellHide(const UndoHeader &h)
{
    G::Sheet &sheet = memoSheet();
    G::Sheet &record = m_journal->record();
    if (h.row == All) {
        for (int c = h.col, k = 1; c <= h.col2; ++c, ++k) {
            const bool a = sheet.columnHidden(c);
            sheet.setColumnHidden(c, record.columnHidden(k));
            record.setColumnHidden(k, a);
        }
    } else {
        for (int r = h.row, k = 1; r <= h.row2; ++r, ++k) {
            const bool a = sheet.rowHidden(r);
            sheet.setRowHidden(r, record.rowHidden(k));
            record.setRowHidden(k, a);
        }
    }
}

// --- types 6 and 8: alignment and colours of each cell ---------------------------------------

namespace {

// The cell properties a record of type 6 or 8 keeps, taken from a format as a layer.
FormatLayer alignmentOf(const G::CellFormat &f)
{
    return FormatLayer().setHAlign(f.hAlign).setVAlign(f.vAlign);
}

FormatLayer coloursOf(const G::CellFormat &f)
{
    return FormatLayer().setBackColor(f.backColor).setForeColor(f.foreColor);
}

} // namespace

// The caller's function picks the properties to keep, and the way back must use the same function:
// alignment for type 6, colours for type 8. Other properties of the cells are not in the layer and
// stay as they are when it is applied.
void clsSpread::addCellFormatRecord(quint8 type, const CellRange &block, FormatOf properties)
{
    Spr->setFocus(Qt::OtherFocusReason);
    addressShownSheet();
    const G::Sheet &sheet = memoSheet();
    // The loops here and in swapCellFormats need real bounds, so the resolved block is the one
    // that is walked through and written to the header.
    const CellRange b = sheet.resolve(block);
    m_journal->NewUndoSheet(b.rowCount(), b.columnCount());
    Spr->pointer().blockMode = false;
    G::Sheet &record = m_journal->record();
    for (int r = b.row, i = 1; r <= b.row2; ++r, ++i)
        for (int c = b.col, j = 1; c <= b.col2; ++c, ++j)
            record.applyFormat(CellRange::cell(j, i), properties(sheet.format(c, r)));
    m_journal->WriteUndoHeader({type, m_addressedSheet, b.row, b.col, b.row2, b.col2});
    // The caller's following write addresses the block.
    Spr->pointer() = {b.col, b.row, b.col2, b.row2, true};
}

void clsSpread::swapCellFormats(const UndoHeader &h, FormatOf properties)
{
    G::Sheet &sheet = memoSheet();
    G::Sheet &record = m_journal->record();
    for (int r = h.row, i = 1; r <= h.row2; ++r, ++i) {
        for (int c = h.col, j = 1; c <= h.col2; ++c, ++j) {
            // A copy of the cell's format, taken before the record's properties go over it; the
            // record gets this old state for the next call.
            const G::CellFormat present = sheet.format(c, r);
            sheet.applyFormat(CellRange::cell(c, r), properties(record.format(j, i)));
            record.applyFormat(CellRange::cell(j, i), properties(present));
        }
    }
}

void clsSpread::AddUndoAlign(int Row, int Col, int Row2, int Col2)
{
    addCellFormatRecord(6, {Col, Row, Col2, Row2}, alignmentOf);
}

void clsSpread::RestoreAlign(const UndoHeader &h)
{
    GoToCell(h.col, h.row);
    swapCellFormats(h, alignmentOf);
}

void clsSpread::AddUndoCellColor(int Row, int Col, int Row2, int Col2)
{
    addCellFormatRecord(8, {Col, Row, Col2, Row2}, coloursOf);
}

void clsSpread::RestoreCellColor(const UndoHeader &h)
{
    swapCellFormats(h, coloursOf); // the cursor stays
}

// --- type 9: multi-line -----------------------------------------------------------------------

void clsSpread::AddUndoMultiline(int Row, int Col, int Row2, int Col2)
{
    addressShownSheet();
    const G::Sheet &sheet = memoSheet();
    // The record has no columns: one flag stands for the whole block, and the row heights are kept
    // beside it because RestoreMultiline puts them back together with the flag.
    m_journal->NewUndoSheet(Row2 - Row + 1, 0);
    G::Sheet &record = m_journal->record();
    // The block's flag as the grid reports it for the block: that of its first cell.
    record.setUserText(0,
                       0,
                       sheet.format(std::max(Col, 1), std::max(Row, 1)).wordWrap ? u"1"_s : u"0"_s);
    for (int r = Row, k = 1; r <= Row2; ++r, ++k)
        record.setRowHeight(k, sheet.rowHeight(r));
    m_journal->WriteUndoHeader({9, m_addressedSheet, Row, Col, Row2, Col2});
}

void clsSpread::RestoreMultiline(const UndoHeader &h)
{
    GoToCell(h.col, h.row);
    G::Sheet &sheet = memoSheet();
    G::Sheet &record = m_journal->record();
    const bool present = sheet.format(std::max(h.col, 1), std::max(h.row, 1)).wordWrap;
    sheet.applyFormat({h.col, h.row, h.col2, h.row2},
                      FormatLayer().setWordWrap(record.userText(0, 0) == u"1"));
    record.setUserText(0, 0, present ? u"1"_s : u"0"_s);
    Spr->pointer().blockMode = false;
    for (int r = h.row, k = 1; r <= h.row2; ++r, ++k) {
        const double a = sheet.rowHeight(r);
        sheet.setRowHeight(r, record.rowHeight(k));
        record.setRowHeight(k, a);
    }
}

// --- type 10: contents deleted ----------------------------------------------------------------

void clsSpread::AddUndoContentDel(int Row, int Col, int Row2, int Col2)
{
    addressShownSheet();
    G::Sheet &sheet = memoSheet();
    if (Row == All) {
        Row = 1;
        Row2 = sheet.maxRows();
    }
    if (Col == All) {
        Col = 1;
        Col2 = sheet.maxColumns();
    }
    // The record is made first, while the formulas are still there. They are then taken out below;
    // clearing the remaining data is not part of this method, whereas a redo does both.
    AddUndoData(Row, Col, Row2, Col2, 10);
    Spr->pointer().blockMode = false;
    QList<std::pair<int, int>> formulas;
    sheet.forEachCell({Col, Row, Col2, Row2}, [&](int c, int r, const G::Cell &cell) {
        if (cell.formula)
            formulas.append({c, r});
    });
    // The cells are collected first and changed afterwards, so the walk through the sheet does not
    // run over cells that change under it.
    for (const auto &[c, r] : formulas)
        sheet.setFormula(c, r, QString());
}

void clsSpread::RestoreContentDel(const UndoHeader &h, bool undo)
{
    if (undo) {
        loadRecordBlockInto(h.row, h.col, h.row2, h.col2);
        return;
    }
    // The record keeps the contents from before the deletion; a redo deletes them again.
    G::Sheet &sheet = memoSheet();
    QList<std::pair<int, int>> formulas;
    sheet.forEachCell({h.col, h.row, h.col2, h.row2}, [&](int c, int r, const G::Cell &cell) {
        if (cell.formula)
            formulas.append({c, r});
    });
    for (const auto &[c, r] : formulas)
        sheet.setFormula(c, r, QString());
    sheet.clearRange({h.col, h.row, h.col2, h.row2}, G::ClearMode::DataOnly);
}

// --- type 11: cells merged or unmerged --------------------------------------------------------

void clsSpread::AddUndoCellSpan(int Row, int Col, int Row2, int Col2)
{
    addressShownSheet();
    // The span is asked for before the change: an existing one means that the step takes it away,
    // written as a minus, and none means that the step merges the cells, written as a plus.
    const bool spanned = memoSheet().spanAt(Col, Row).has_value();
    m_journal->NewUndoSheet(0, 0);
    m_journal->record().setUserText(0, 0, spanned ? u"-"_s : u"+"_s);
    m_journal->WriteUndoHeader({11, m_addressedSheet, Row, Col, Row2, Col2});
}

void clsSpread::RestoreCellSpan(const UndoHeader &h)
{
    GoToCell(h.col, h.row);
    G::Sheet &sheet = memoSheet();
    G::Sheet &record = m_journal->record();
    // The sign tells the last action: after a plus the span is removed, otherwise it is made
    // again, and the sign is turned for the next call. Columns 2 to 4 give a span of 4 - 2 + 1 =
    // 3. The alignment is set by rule, not taken from the record.
    if (record.userText(0, 0) != u"+") {
        record.setUserText(0, 0, u"+"_s);
        sheet.addSpan(h.col, h.row, h.col2 - h.col + 1, h.row2 - h.row + 1);
        sheet.applyFormat(CellRange::cell(h.col, h.row), FormatLayer().setHAlign(G::AlignCenter));
    } else {
        record.setUserText(0, 0, u"-"_s);
        sheet.removeSpan(h.col, h.row);
        sheet.applyFormat({h.col, h.row, h.col2, h.row2}, FormatLayer().setHAlign(G::AlignLeft));
    }
}

// --- type 12: page break ----------------------------------------------------------------------

void clsSpread::AddUndoPageBreak(int Row, int Col)
{
    addressShownSheet();
    const G::Sheet &sheet = memoSheet();
    m_journal->NewUndoSheet(0, 0);
    setPageBreakMarks(m_journal->record(), sheet.rowPageBreak(Row), sheet.columnPageBreak(Col));
    // The end bounds are 0, as row and column each name one break and no block.
    m_journal->WriteUndoHeader({12, m_addressedSheet, Row, Col, 0, 0});
}

void clsSpread::RestorePageBreak(const UndoHeader &h)
{
    GoToCell(h.col, h.row);
    G::Sheet &sheet = memoSheet();
    G::Sheet &record = m_journal->record();
    // Both flags sit in one text, so they are read together, exchanged one by one and written
    // together at the end. For row 1 or column 1 the kept flag goes back unchanged.
    bool rowMark = rowPageBreakMark(record), colMark = columnPageBreakMark(record);
    // Row 1 and column 1 have no edge before them: nothing is changed there.
    if (h.row > 1) {
        const bool a = sheet.rowPageBreak(h.row);
        PageBreakLines::setRowBreak(sheet, h.row, rowMark);
        rowMark = a;
    }
    if (h.col > 1) {
        const bool a = sheet.columnPageBreak(h.col);
        PageBreakLines::setColumnBreak(sheet, h.col, colMark);
        colMark = a;
    }
    setPageBreakMarks(record, rowMark, colMark);
}

// --- type 13: picture put into a cell ---------------------------------------------------------

bool clsSpread::AddUndoInsertImg(int Row, int Col)
{
    int row = Row, col = Col, row2 = Row, col2 = Col;
    if (!AddUndoData(row, col, row2, col2, 13))
        return false;
    const G::Sheet &sheet = memoSheet();
    G::Sheet &record = m_journal->record();
    // AddUndoData has kept the cell; its width and height are added here, and RestoreInsertImg
    // exchanges them with those of the sheet.
    record.setColumnWidth(1, sheet.columnWidth(Col));
    record.setRowHeight(1, sheet.rowHeight(Row));
    return true;
}

void clsSpread::RestoreInsertImg(const UndoHeader &h)
{
    SaveBlockToWorkSheet(h.row, h.col, h.row, h.col, 13);
    loadRecordBlockInto(h.row, h.col, h.row, h.col);
    G::Sheet &sheet = memoSheet();
    // The present sizes are kept in locals until the exchange is done. record() must be asked
    // again after swapRecordWithWorkSheet, because the record is then the sheet that was the work
    // sheet, and that one needs these sizes for the next call.
    const double w = std::round(sheet.columnWidth(h.col));
    sheet.setColumnWidth(h.col, m_journal->record().columnWidth(1));
    const double ht = std::round(sheet.rowHeight(h.row));
    sheet.setRowHeight(h.row, m_journal->record().rowHeight(1));
    m_journal->swapRecordWithWorkSheet();
    m_journal->record().setColumnWidth(1, w);
    m_journal->record().setRowHeight(1, ht);
    GoToCell(h.col, h.row);
}

// --- type 14: drag and drop -------------------------------------------------------------------

bool clsSpread::AddUndoDragDrop(int Row,
                                int Col,
                                int Row2,
                                int Col2,
                                int QuellRow,
                                int QuellCol,
                                int QuellRow2,
                                int QuellCol2)
{
    addressShownSheet();
    const G::Sheet &sheet = memoSheet();
    const auto whole = [](int &first, int &last, int count) {
        if (last == All) {
            first = 1;
            last = count;
        }
    };
    whole(Col, Col2, sheet.maxColumns());
    whole(Row, Row2, sheet.maxRows());
    whole(QuellCol, QuellCol2, sheet.maxColumns());
    whole(QuellRow, QuellRow2, sheet.maxRows());
    // Without the target's cells the drop could not be undone: no record then.
    const std::optional<QByteArray> block = saveMemoBlock({Col, Row, Col2, Row2});
    if (!block)
        return false;
    m_journal->NewUndoSheet(Row2 - Row + 1, Col2 - Col + 1);
    G::Sheet &record = m_journal->record();
    m_journal->workbook().loadBlock(m_journal->pointer(),
                                    {1, 1, record.maxColumns(), record.maxRows()},
                                    *block);
    // The source goes into row 0 of the record, above the copied cells that begin at row 1, so the
    // two do not disturb each other. Rows 2 to 4 of columns 1 to 3 are written as 2|1|4|3, row
    // before column.
    record.setValue(1,
                    0,
                    Value::text(QStringList{QString::number(QuellRow),
                                            QString::number(QuellCol),
                                            QString::number(QuellRow2),
                                            QString::number(QuellCol2)}
                                        .join(u'|')));
    m_journal->WriteUndoHeader({14, m_addressedSheet, Row, Col, Row2, Col2});
    return true;
}

void clsSpread::RestoreDragDrop(const UndoHeader &h, bool undo)
{
    const Value sourceText = m_journal->record().value(1, 0);
    const QStringList f = sourceText.asText().split(u'|');
    const auto field = [&](int i) {
        return i < f.size() ? f.at(i).toInt() : 0;
    };
    // The text has the row first and CellRange the column first: 2|1|4|3 becomes columns 1 to 3
    // and rows 2 to 4. A missing field reads as 0.
    const CellRange source{field(1), field(0), field(3), field(2)};
    SaveBlockToWorkSheet(h.row, h.col, h.row2, h.col2, 14);
    G::Sheet &sheet = memoSheet();
    const CellRange target{h.col, h.row, h.col2, h.row2};
    constexpr int Copied = -6;
    // A first field of -6 stands for a copy, whose source was not emptied, so nothing has to be
    // done to it in either direction.
    if (source.row != Copied) {
        if (undo)
            sheet.moveBlock(target, source.col, source.row); // the moved cells go back
        else
            sheet.clearRange(source, G::ClearMode::All);
    }
    // This must come after the source is dealt with. Where source and target overlap, moving or
    // clearing afterwards would take away cells that were just loaded.
    loadRecordBlockInto(h.row, h.col, h.row2, h.col2);
    m_journal->swapRecordWithWorkSheet();
    // The exchange has put another sheet in the record's place, one without the source text, so
    // the text read at the start is written again.
    m_journal->record().setValue(1, 0, sourceText);
    GoToCell(h.col, h.row);
}

// --- type 15: paste of the global copy buffer -------------------------------------------------

void clsSpread::InsertGlobalBlock(int row, int col, int row2, int col2)
{
    G::Workbook *copyGrid = m_window.host().SprGU();
    if (!copyGrid)
        return;
    const G::Sheet &buffer = copyGrid->sheet(1);
    QByteArray block;
    try {
        // The whole of sheet 1 is taken as the buffer. When it cannot be saved, the memo stays as
        // it is.
        block = copyGrid->saveBlock(1, {1, 1, buffer.maxColumns(), buffer.maxRows()});
    } catch (const std::exception &) {
        return;
    }
    addressShownSheet();
    Spr->workbook().loadBlock(m_addressedSheet, {col, row, col2, row2}, block);
}

void clsSpread::makeRoomFor(int row2, int col2)
{
    G::Sheet &sheet = memoSheet();
    if (row2 > sheet.maxRows())
        sheet.setMaxRows(std::min(row2, G::MaxRowCount));
    if (col2 > sheet.maxColumns())
        sheet.setMaxColumns(std::min(col2, G::MaxColumnCount));
}

void clsSpread::AddUndoBeforeGlobalInsert(bool MitClearRange)
{
    addressShownSheet();
    G::Workbook *copyGrid = m_window.host().SprGU();
    if (!copyGrid)
        return;
    const G::Sheet &buffer = copyGrid->sheet(1);
    const CellRange s = Spr->selection();
    int row = s.row == All ? 1 : Spr->activeRow();
    int col = s.col == All ? 1 : Spr->activeCol();
    int row2 = row + buffer.maxRows() - 1;
    int col2 = col + buffer.maxColumns() - 1;
    makeRoomFor(row2, col2);
    // A cut needs a type of its own, 15, since its source must be filled or emptied again too; a
    // plain paste is an exchange of type 1. If no record can be made, nothing is cleared or
    // pasted.
    if (!AddUndoData(row, col, row2, col2, MitClearRange ? 15 : 1))
        return;
    const SprSel &frame = *m_window.SprSel;
    // The source's first row and column are enough: the block has the target's size, from which
    // RedoGlobalInsert works out the end.
    m_journal->record().setValue(1,
                                 0,
                                 Value::text(QString::number(frame.Row) + u'|'
                                             + QString::number(frame.Col)));
    const CellRange target{col, row, col2, row2};
    if (MitClearRange) {
        for (const CellRange &part : outside({frame.Col, frame.Row, frame.Col2, frame.Row2}, target))
            memoSheet().clearRange(part, G::ClearMode::All);
    }
    InsertGlobalBlock(row, col, row2, col2);
}

void clsSpread::CopyMarkedBlockToSelection()
{
    const SprSel &frame = *m_window.SprSel;
    const std::optional<QByteArray> block = saveMemoBlock(
            {frame.Col, frame.Row, frame.Col2, frame.Row2});
    if (!block)
        return;
    // The size comes from the frame and the place from the selection's first cell: a frame of
    // columns 2 to 4 with the selection at column 6 fills columns 6 to 8.
    const CellRange s = Spr->selection();
    const CellRange target{s.col,
                           s.row,
                           s.col + (frame.Col2 - frame.Col),
                           s.row + (frame.Row2 - frame.Row)};
    Spr->workbook().loadBlock(m_addressedSheet, target, *block);
    Spr->setSelection(target);
}

void clsSpread::UndoGlobalInsert(const UndoHeader &h)
{
    const Value sourceText = m_journal->record().value(1, 0);
    const QStringList f = sourceText.asText().split(u'|');
    const int sourceRow = f.value(0).toInt(), sourceCol = f.value(1).toInt();
    // The frame is set to the pasted block and the selection to the source, because
    // CopyMarkedBlockToSelection reads both: it then carries the pasted cells back to where they
    // came from.
    SprSel &frame = *m_window.SprSel;
    frame.Col = h.col;
    frame.Row = h.row;
    frame.Col2 = h.col2;
    frame.Row2 = h.row2;
    Spr->pointer().col = sourceCol;
    Spr->pointer().row = sourceRow;
    Spr->setActiveCell(sourceCol, sourceRow);
    Spr->setSelection(CellRange::cell(sourceCol, sourceRow));
    // The exchange, with the pasted cells kept before they go back to their source: a source
    // that overlaps the target must not leave half of them in the record.
    SaveBlockToWorkSheet(h.row, h.col, h.row2, h.col2, 15);
    CopyMarkedBlockToSelection();
    // The old target cells come last. Where source and target overlap, the record has the cells as
    // they were before the cut, and they must win over those just copied back.
    loadRecordBlockInto(h.row, h.col, h.row2, h.col2);
    m_journal->swapRecordWithWorkSheet();
    m_journal->record().setValue(1, 0, sourceText);
    GoToCell(h.col, h.row);
    memoSheet().recalculate();
}

void clsSpread::RedoGlobalInsert(const UndoHeader &h)
{
    // Read before the exchange and written after it, as RestoreCellData puts another sheet in the
    // record's place.
    const Value sourceText = m_journal->record().value(1, 0);
    RestoreCellData(h.row, h.col, h.row2, h.col2, 15);
    m_journal->record().setValue(1, 0, sourceText);
    const QStringList f = sourceText.asText().split(u'|');
    const int sourceRow = f.value(0).toInt(), sourceCol = f.value(1).toInt();
    // With a target of rows 5 to 7 and a source row of 2, the source ends at 2 + (7 - 5) = 4. The
    // pasted cells are back by now, so the parts under them are left out of the clearing.
    const CellRange source{sourceCol,
                           sourceRow,
                           sourceCol + (h.col2 - h.col),
                           sourceRow + (h.row2 - h.row)};
    for (const CellRange &part : outside(source, {h.col, h.row, h.col2, h.row2}))
        memoSheet().clearRange(part, G::ClearMode::All);
}

// --- types 16 to 19: grid lines, frozen panes, the go-to list, headers ----------------------

namespace {

// Two flags of a sheet that a record of type 16 or 19 keeps.
struct SheetFlags
{
    // Pointers to the getter and setter of two switches. A record is a sheet too, so it keeps the
    // flags in its own switches of the same kind and needs no text for them.
    bool (G::Sheet::*first)() const;
    void (G::Sheet::*setFirst)(bool);
    bool (G::Sheet::*second)() const;
    void (G::Sheet::*setSecond)(bool);
};

const SheetFlags GridLines{&G::Sheet::horizontalGridLines,
                           &G::Sheet::setHorizontalGridLines,
                           &G::Sheet::verticalGridLines,
                           &G::Sheet::setVerticalGridLines};
const SheetFlags Headers{&G::Sheet::columnHeadersShown,
                         &G::Sheet::setColumnHeadersShown,
                         &G::Sheet::rowHeadersShown,
                         &G::Sheet::setRowHeadersShown};

void keepFlags(const G::Sheet &sheet, G::Sheet &record, const SheetFlags &f)
{
    (record.*f.setFirst)((sheet.*f.first)());
    (record.*f.setSecond)((sheet.*f.second)());
}

void swapFlags(G::Sheet &sheet, G::Sheet &record, const SheetFlags &f)
{
    // Both flags are read before keepFlags writes the record's pair into the sheet. The arguments
    // there are turned round, since the first sheet is the one read from.
    const bool first = (sheet.*f.first)(), second = (sheet.*f.second)();
    keepFlags(record, sheet, f);
    (record.*f.setFirst)(first);
    (record.*f.setSecond)(second);
}

// One step that keeps a pair of the sheet's switches under its record type.
void writeFlagStep(UndoJournal &journal,
                   const G::Sheet &sheet,
                   const SheetFlags &f,
                   quint8 type,
                   int sheetIndex)
{
    journal.NewUndoSheet(0, 0);
    keepFlags(sheet, journal.record(), f);
    journal.WriteUndoHeader({type, sheetIndex, 0, 0, 0, 0});
}

} // namespace

void clsSpread::AddUndoGridShow()
{
    addressShownSheet();
    writeFlagStep(*m_journal, memoSheet(), GridLines, 16, m_addressedSheet);
}

void clsSpread::RestoreGridShow()
{
    swapFlags(memoSheet(), m_journal->record(), GridLines);
}

void clsSpread::AddUndoFrozenRowsCols()
{
    addressShownSheet();
    const G::Sheet &sheet = memoSheet();
    // One row is asked for because the count of frozen columns is kept in row 1 of the header
    // column, below the count of frozen rows in row 0.
    m_journal->NewUndoSheet(1, 0);
    G::Sheet &record = m_journal->record();
    record.setUserText(0, 0, QString::number(sheet.frozenRows()));
    record.setUserText(0, 1, QString::number(sheet.frozenColumns()));
    m_journal->WriteUndoHeader({17, m_addressedSheet, 0, 0, 0, 0});
}

void clsSpread::RestoreFrozenRowsCols()
{
    G::Sheet &sheet = memoSheet();
    G::Sheet &record = m_journal->record();
    const int rows = record.userText(0, 0).toInt();
    if (rows != sheet.frozenRows()) {
        record.setUserText(0, 0, QString::number(sheet.frozenRows()));
        sheet.setFrozenRows(rows);
    }
    const int cols = record.userText(0, 1).toInt();
    if (cols != sheet.frozenColumns()) {
        record.setUserText(0, 1, QString::number(sheet.frozenColumns()));
        sheet.setFrozenColumns(cols);
    }
}

void clsSpread::AddUndoGoToBox(const QString &sStringkette)
{
    m_journal->NewUndoSheet(0, 0);
    m_journal->record().setUserText(0, 0, sStringkette);
    m_journal->WriteUndoHeader({18, Spr->workbook().activeSheet(), 0, 0, 0, 0});
}

void clsSpread::RestoreGoToBox()
{
    G::Sheet &record = m_journal->record();
    const QString kept = record.userText(0, 0).section(u'~', 0, 0);
    FunctionBar &bar = *m_window.panFunc;
    // The bar's present list must go into the record before loadList replaces it; kept was read
    // out earlier for the same reason.
    record.setUserText(0, 0, bar.listText());
    bar.loadList(kept);
}

void clsSpread::AddUndoHeaderShow()
{
    addressShownSheet();
    writeFlagStep(*m_journal, memoSheet(), Headers, 19, m_addressedSheet);
}

void clsSpread::RestoreHeaderShow()
{
    swapFlags(memoSheet(), m_journal->record(), Headers);
}

} // namespace qx
