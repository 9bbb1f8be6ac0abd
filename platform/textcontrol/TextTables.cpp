/*
 * Creates, edits and queries the tables of a text control's document. Cell queries and settings
 * find a table by the id kept in its format and count rows and columns from one, while adding rows
 * or columns, splitting and deleting work on the table at the caret. Changes that add cells first
 * ask the control whether the document may grow. A change of structure or lines then runs in one
 * edit block together with TableEdges::Derive(), so a single undo takes back both. Callers deal in
 * twips and Qt's own format values are pixels, so sizes are converted on the way in and out.
 */
#include "TextTables.h"

#include "DocumentContainer.h"
#include "DocumentTables.h"
#include "DocumentLimits.h"
#include "OleColor.h"
#include "TableEdges.h"
#include "TableGeometry.h"
#include "TextControl.h"
#include "TextProperties.h"

#include <platform/runtime/Twips.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <cmath>

namespace qx::platform {

namespace {

constexpr double TwipsPerPixelF = TwipsPerPixel;

// Qt's column width covers a cell's text and text distances; ours also the border and spacing
// that the cell takes, so that the widths of a row add up to the table's width.
double outerExtra(const QTextTableFormat &format)
{
    // A spacing of 2 and a border of 1 pixel give 4 pixels; collapsed borders add nothing.
    return format.borderCollapse() ? 0 : format.cellSpacing() + 2 * format.border();
}

QTextTableFormat newTableFormat()
{
    return TableEdges::NewTableFormat(1);
}

// The cells an address names: one, a row, a column or all.
QList<QTextTableCell> addressed(QTextTable &table, int row, int column)
{
    // Zero stands for every row or column. Qt answers a place covered by a merged cell with that
    // merged cell, so a cell is taken only at its own top-left place: one merged over columns 1
    // and 2 appears once when its row is addressed, and column 2 alone finds nothing in that row.
    // Callers treat an empty list as failure.
    QList<QTextTableCell> cells;
    if (row < 0 || column < 0 || row > table.rows() || column > table.columns())
        return cells;
    for (int r = 0; r < table.rows(); ++r) {
        if (row != 0 && r != row - 1)
            continue;
        for (int c = 0; c < table.columns(); ++c) {
            if (column != 0 && c != column - 1)
                continue;
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                cells.append(cell);
        }
    }
    return cells;
}

int twips(double pixels)
{
    // Halves round away from zero: 0.5 pixel is 7.5 twips and gives 8.
    return int(std::lround(pixels * TwipsPerPixelF));
}

double pixels(const QVariant &twipsValue)
{
    return twipsValue.toDouble() / TwipsPerPixelF;
}

} // namespace

TextTables::TextTables(TextControl &control)
    : m_control(control)
{}

// An id must be positive. A format without the property reads as zero, so asking for zero must not
// find a table that has no id.
QTextTable *TextTables::table(int tableId) const
{
    if (tableId <= 0)
        return nullptr;
    for (QTextTable *t : TablesOf(*m_control.document())) {
        if (t->format().intProperty(TextProperty::TableId) == tableId)
            return t;
    }
    return nullptr;
}

// Gives the innermost table when tables are nested, and null when the caret is outside a table.
QTextTable *TextTables::caretTable() const
{
    return m_control.textCursor().currentTable();
}

bool TextTables::editable() const
{
    return m_control.editMode() == TextControl::Editable;
}

// Describes the added cells to the control's size check as one row of extraCells columns, at least
// one. Three more rows in a table of 4 columns are 12 cells. When a column is added, width is the
// number of columns the table will then have.
DocumentAddition TextTables::growth(int extraCells, int width) const
{
    DocumentAddition cells;
    cells.tableRows = 1;
    cells.tableColumns = std::max(extraCells, 1);
    cells.tableWidth = width;
    cells.growsTable = true;
    return cells;
}

// An empty refusal means that the cells fit. The queries for what can be done use this; the edits
// themselves go through admitsGrowth().
bool TextTables::holds(int extraCells, int width) const
{
    return m_control.budgetRefusal(m_control.textCursor(), growth(extraCells, width)).isEmpty();
}

bool TextTables::admitsGrowth(int extraCells, int width)
{
    return m_control.admits(m_control.textCursor(), growth(extraCells, width));
}

// Gives a new id to tables that have none or repeat one. With ids 3, 3 and none the counter goes
// to 4, the first table keeps 3, the others get 4 and 5, and 6 is next. With allNew every table
// gets a fresh id and the counter is not reset, so these ids do not repeat ones it gave out
// before.
void TextTables::renumber(QTextDocument &document, bool allNew)
{
    QSet<int> seen;
    const QList<QTextTable *> tables = TablesOf(document);
    if (!allNew) {
        m_nextId = 1;
        for (QTextTable *t : std::as_const(tables))
            m_nextId = std::max(m_nextId, t->format().intProperty(TextProperty::TableId) + 1);
    }
    for (QTextTable *t : std::as_const(tables)) {
        int id = t->format().intProperty(TextProperty::TableId);
        if (!allNew && id > 0 && !seen.contains(id)) {
            seen.insert(id);
            continue;
        }
        id = m_nextId++;
        seen.insert(id);
        QTextTableFormat format = t->format();
        format.setProperty(TextProperty::TableId, id);
        t->setFormat(format);
    }
}

// Returns the new table's id, or zero when nothing was inserted. A negative position means the
// caret. One past the end is brought back to the end, because QTextCursor::setPosition() ignores a
// position outside the document.
int TextTables::insert(int rows, int columns, int position)
{
    if (rows < 1 || columns < 1 || !editable())
        return 0;
    QTextCursor cursor = m_control.textCursor();
    if (position >= 0)
        cursor.setPosition(std::min(position, m_control.textLength()));
    // A table the memo could not be stored with is not made at all.
    DocumentAddition table;
    table.tableRows = rows;
    table.tableColumns = columns;
    if (!m_control.admits(cursor, table))
        return 0;
    QTextTableFormat format = newTableFormat();
    const int id = m_nextId++;
    format.setProperty(TextProperty::TableId, id);
    cursor.beginEditBlock();
    QTextTable *made = cursor.insertTable(rows, columns, format);
    if (made)
        TableEdges::Derive(*made);
    cursor.endEditBlock();
    if (!made)
        return 0;
    if (position < 0)
        m_control.setTextCursor(cursor); // the caret goes into the first cell
    return id;
}

int TextTables::atInputPos() const
{
    const QTextTable *t = caretTable();
    return t ? t->format().intProperty(TextProperty::TableId) : 0;
}

// Counts from one and names the first row of a merged cell; zero means the caret is in no table.
int TextTables::rowAtInputPos() const
{
    const QTextTable *t = caretTable();
    return t ? t->cellAt(m_control.textCursor()).row() + 1 : 0;
}

int TextTables::columnAtInputPos() const
{
    const QTextTable *t = caretTable();
    return t ? t->cellAt(m_control.textCursor()).column() + 1 : 0;
}

// Lists the ids in the order in which the tables first appear in the text. A table turns up again
// for each further block whose innermost table it is, and contains() drops those repeats.
QList<int> TextTables::ids() const
{
    QList<int> result;
    for (QTextBlock block = m_control.document()->begin(); block.isValid(); block = block.next()) {
        if (const QTextTable *t = QTextCursor(block).currentTable()) {
            const int id = t->format().intProperty(TextProperty::TableId);
            if (!result.contains(id))
                result.append(id);
        }
    }
    return result;
}

int TextTables::rows(int tableId) const
{
    const QTextTable *t = table(tableId);
    return t ? t->rows() : 0;
}

int TextTables::columns(int tableId) const
{
    const QTextTable *t = table(tableId);
    return t ? t->columns() : 0;
}

// Positions given out count from one, so that zero can mean no such cell; Qt's own start at zero,
// hence the + 1. Unlike in addressed(), a place covered by a merged cell gives that cell's start.
int TextTables::cellStart(int tableId, int row, int column) const
{
    const QTextTable *t = table(tableId);
    if (!t || row < 1 || column < 1 || row > t->rows() || column > t->columns())
        return 0;
    return t->cellAt(row - 1, column - 1).firstPosition() + 1;
}

// Counts the characters without the cell's closing separator, a paragraph break being one: "ab"
// and "cd" in two paragraphs make 5. Zero is also the length of an empty cell, so cellStart() is
// what tells whether the cell exists.
int TextTables::cellLength(int tableId, int row, int column) const
{
    const QTextTable *t = table(tableId);
    if (!t || row < 1 || column < 1 || row > t->rows() || column > t->columns())
        return 0;
    const QTextTableCell cell = t->cellAt(row - 1, column - 1);
    return cell.lastPosition() - cell.firstPosition();
}

QString TextTables::cellText(int tableId, int row, int column) const
{
    const int start = cellStart(tableId, row, column);
    if (start == 0)
        return {};
    QTextCursor cursor(m_control.document());
    cursor.setPosition(start - 1);
    cursor.setPosition(start - 1 + cellLength(tableId, row, column), QTextCursor::KeepAnchor);
    // selectedText() gives paragraph breaks as U+2029; callers get them as line feeds.
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

bool TextTables::setCellText(int tableId, int row, int column, const QString &text)
{
    const int start = cellStart(tableId, row, column);
    if (start == 0 || !editable())
        return false;
    QTextCursor cursor(m_control.document());
    cursor.setPosition(start - 1);
    cursor.setPosition(start - 1 + cellLength(tableId, row, column), QTextCursor::KeepAnchor);
    // Inserting over a selection replaces it, and a line feed in text starts a new paragraph
    // inside the cell.
    cursor.insertText(text);
    return true;
}

// When the address names several cells, the first in row order answers for them. An unknown table,
// cell or attribute gives an invalid QVariant.
QVariant TextTables::cellAttribute(int tableId, int row, int column, int attribute) const
{
    QTextTable *t = table(tableId);
    if (!t)
        return {};
    const QList<QTextTableCell> cells = addressed(*t, row, column);
    if (cells.isEmpty())
        return {};
    const QTextTableCell &cell = cells.first();
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    const QTextTableFormat tableFormat = t->format();
    // A distance that the cell does not set itself is the table's cell padding.
    const auto padding = [&](int property) {
        return twips(format.hasProperty(property) ? format.doubleProperty(property)
                                                  : tableFormat.cellPadding());
    };
    switch (attribute) {
    case CellPosition:
    case CellWidth: {
        // A width that was set is returned as stored, even where the column is shown at another
        // width.
        if (attribute == CellWidth && format.hasProperty(TextProperty::CellWidth))
            return format.doubleProperty(TextProperty::CellWidth);
        // The grid is measured from the layout, which has to be up to date first.
        m_control.ensureLaidOut();
        // The cell's row tells where it starts and how wide it is.
        const TableGeometry::Grid grid = TableGeometry::Measure(*t, cell.row(), cell.row());
        if (grid.isEmpty())
            return 0;
        const qreal left = grid.columnEdges.at(cell.column());
        if (attribute == CellPosition)
            return twips(left - m_control.document()->documentMargin());
        // A merged cell's right edge lies columnSpan() entries further on, so its width covers all
        // its columns.
        return double(twips(grid.columnEdges.at(cell.column() + cell.columnSpan()) - left));
    }
    case CellBorders:
        return int(TableEdges::CellLine(*t, cell) > 0);
    case CellBorderWidth:
        return twips(TableEdges::CellLine(*t, cell));
    case CellBackColor:
        // -1 stands for no background; applyCellAttribute() clears it for a negative value in
        // turn.
        return format.background().style() == Qt::NoBrush
                       ? -1
                       : oleFromColor(format.background().color());
    case CellVerticalAlignment:
        switch (format.verticalAlignment()) {
        case QTextCharFormat::AlignMiddle:
            return 1;
        case QTextCharFormat::AlignBottom:
            return 2;
        default:
            return 0;
        }
    case CellTextDistanceLeft:
        return padding(QTextFormat::TableCellLeftPadding);
    case CellTextDistanceTop:
        return padding(QTextFormat::TableCellTopPadding);
    case CellTextDistanceRight:
        return padding(QTextFormat::TableCellRightPadding);
    case CellTextDistanceBottom:
        return padding(QTextFormat::TableCellBottomPadding);
    default:
        return {};
    }
}

// Sets the outer width of one column, counted from zero. 1500 twips are 100 pixels, and with 4
// pixels of spacing and border the constraint becomes 96. Qt keeps the constraints in a list by
// column index, so the list is filled up to the full number of columns before one of them is
// replaced.
void TextTables::setColumnWidth(QTextTable *t, int column, double twipsWidth)
{
    QTextTableFormat format = t->format();
    QList<QTextLength> constraints = format.columnWidthConstraints();
    m_control.ensureLaidOut();
    const TableGeometry::Grid grid = TableGeometry::Measure(*t);
    // Columns without a width of their own keep the one they are shown with.
    while (constraints.size() < t->columns()) {
        const int c = int(constraints.size());
        const qreal shown = grid.isEmpty() ? 0
                                           : grid.columnEdges.at(c + 1) - grid.columnEdges.at(c);
        constraints.append(
                QTextLength(QTextLength::FixedLength, std::max(1.0, shown - outerExtra(format))));
    }
    for (QTextLength &length : constraints) {
        if (length.type() != QTextLength::FixedLength)
            length = QTextLength(QTextLength::FixedLength, std::max(1.0, length.rawValue()));
    }
    constraints[column]
            = QTextLength(QTextLength::FixedLength,
                          DocumentLimits::ClampedLength(
                                  std::max(1.0, twipsWidth / TwipsPerPixelF - outerExtra(format))));
    format.setColumnWidthConstraints(constraints);
    format.setWidth(QTextLength()); // the columns make the width
    t->setFormat(format);
}

void TextTables::applyCellAttribute(const QTextTable &table,
                                    QTextTableCell &cell,
                                    int attribute,
                                    const QVariant &value)
{
    // Starts from the cell's whole format, so the attributes not being changed are kept.
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    switch (attribute) {
    case CellBorders:
    case CellBorderWidth: {
        // Switching borders on means a line of 1 pixel, while a border width arrives in twips.
        const double width = attribute == CellBorders ? (value.toInt() != 0 ? 1.0 : 0.0)
                                                      : pixels(value);
        TableEdges::SetOwnLine(table, format, DocumentLimits::ClampedLength(width));
        break;
    }
    case CellBackColor:
        if (value.toInt() < 0)
            format.clearBackground();
        else
            format.setBackground(colorFromOle(value.toInt()));
        break;
    case CellVerticalAlignment: {
        const int v = value.toInt();
        format.setVerticalAlignment(v == 1   ? QTextCharFormat::AlignMiddle
                                    : v == 2 ? QTextCharFormat::AlignBottom
                                             : QTextCharFormat::AlignTop);
        break;
    }
    case CellTextDistanceLeft:
        format.setLeftPadding(DocumentLimits::ClampedLength(pixels(value)));
        break;
    case CellTextDistanceTop:
        format.setTopPadding(DocumentLimits::ClampedLength(pixels(value)));
        break;
    case CellTextDistanceRight:
        format.setRightPadding(DocumentLimits::ClampedLength(pixels(value)));
        break;
    case CellTextDistanceBottom:
        format.setBottomPadding(DocumentLimits::ClampedLength(pixels(value)));
        break;
    default:
        // Leaves before setFormat(), so an unknown attribute does not touch the cell.
        return;
    }
    cell.setFormat(format);
}

bool TextTables::setCellAttribute(
        int tableId, int row, int column, int attribute, const QVariant &value)
{
    QTextTable *t = table(tableId);
    if (!t || !editable() || attribute == CellPosition)
        return false;
    QList<QTextTableCell> cells = addressed(*t, row, column);
    if (cells.isEmpty())
        return false;
    QTextCursor edit(m_control.document());
    edit.beginEditBlock();
    if (attribute == CellWidth) {
        const double width = std::clamp(value.toDouble(),
                                        15.0,
                                        double(DocumentLimits::MaxPageTwips));
        // Qt gives all rows of a column one width: a width set for one row is kept with its
        // cells and read back, and the first row's widths lay the table out.
        QSet<int> columnsOfFirstRow;
        for (QTextTableCell &cell : cells) {
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            format.setProperty(TextProperty::CellWidth, width);
            cell.setFormat(format);
            // A merged cell's width does not say how its columns share it, so it resizes none of
            // them.
            if (cell.row() == 0 && cell.columnSpan() == 1)
                columnsOfFirstRow.insert(cell.column());
        }
        for (const int c : std::as_const(columnsOfFirstRow))
            setColumnWidth(t, c, width);
    } else {
        for (QTextTableCell &cell : cells)
            applyCellAttribute(*t, cell, attribute, value);
        // Comes after the loop, because the table's line is read back from the first cell, which
        // must have its new one by then.
        if (attribute == CellBorders || attribute == CellBorderWidth) {
            // Lines around the whole table follow its cells.
            if (row == 0 && column == 0)
                TableEdges::SetTableLine(*t, TableEdges::CellLine(*t, cells.first()));
            TableEdges::Derive(*t);
        }
    }
    edit.endEditBlock();
    return true;
}

// A position other than Before means behind the caret's cell, and behind a merged cell means past
// all of it: a cell at row index 1 spanning 2 rows puts the new rows at index 3.
bool TextTables::insertRows(int count, int position)
{
    QTextTable *t = caretTable();
    if (!t || count < 1 || !editable() || !admitsGrowth(t->columns() * count))
        return false;
    const QTextTableCell cell = t->cellAt(m_control.textCursor());
    const int at = position == Before ? cell.row() : cell.row() + cell.rowSpan();
    QTextCursor edit(m_control.document());
    edit.beginEditBlock();
    t->insertRows(at, count);
    TableEdges::Derive(*t);
    edit.endEditBlock();
    return true;
}

bool TextTables::insertColumn(int position)
{
    QTextTable *t = caretTable();
    if (!t || !editable() || !admitsGrowth(t->rows(), t->columns() + 1))
        return false;
    const QTextTableCell cell = t->cellAt(m_control.textCursor());
    const int at = position == Before ? cell.column() : cell.column() + cell.columnSpan();
    QTextCursor edit(m_control.document());
    edit.beginEditBlock();
    QTextTableFormat format = t->format();
    QList<QTextLength> constraints = format.columnWidthConstraints();
    t->insertColumns(at, 1);
    // The list was copied before the insertion and is used if each old column had a width in it.
    // Behind the last of three columns, at is 3 and the width at index 2 is repeated; with at 1 it
    // is that of the old column 1, now to the right of the new one.
    if (!constraints.isEmpty() && constraints.size() + 1 == t->columns()) {
        // The new column is as wide as the one beside it.
        constraints.insert(at, constraints.at(std::min(int(constraints.size()) - 1, at)));
        // Read again because the format also holds the column count; writing back the earlier copy
        // would restore the old count.
        format = t->format();
        format.setColumnWidthConstraints(constraints);
        t->setFormat(format);
    }
    TableEdges::Derive(*t);
    edit.endEditBlock();
    return true;
}

// Moves the rows from the caret's row on, or from the one behind its cell, into a second table
// below. The second table is made with the first one's format and a new id and filled cell by
// cell; then the moved rows are deleted from the first.
bool TextTables::split(int position)
{
    QTextTable *t = caretTable();
    if (!t || !editable() || !admitsGrowth(t->columns()))
        return false;
    const QTextTableCell caretCell = t->cellAt(m_control.textCursor());
    const int caretRow = caretCell.row();
    const int caretColumn = caretCell.column();
    // The first row to move. Behind the last row there is nothing to move and the split fails;
    // zero comes about with Before and the caret in the first row.
    const int first = position == Before ? caretRow : caretRow + caretCell.rowSpan();
    if (first >= t->rows())
        return false;
    QTextDocument *document = m_control.document();
    QTextCursor edit(document);
    edit.beginEditBlock();
    if (first == 0) {
        // Nothing stays above: the table gets a paragraph in front of it.
        edit.setPosition(t->firstPosition() - 1);
        edit.insertBlock();
        edit.endEditBlock();
        return true;
    }
    // Cells reaching across the split end at it.
    for (int row = 0; row < first; ++row) {
        // The upper part keeps the rows above the split: with first at 2, a cell from row 1 over 3
        // rows is cut to row 1, and rows 2 and 3 get cells of their own. The copying below takes
        // cells that start at or after first, so it would pass over one still reaching across.
        for (int column = 0; column < t->columns(); ++column) {
            const QTextTableCell cell = t->cellAt(row, column);
            if (cell.row() == row && cell.column() == column && row + cell.rowSpan() > first)
                t->splitCell(row, column, first - row, cell.columnSpan());
        }
    }
    const int moved = t->rows() - first;
    const int columns = t->columns();
    QTextTableFormat format = t->format();
    format.setProperty(TextProperty::TableId, m_nextId++);
    // The object index ties a format to the first table's object, and the second table needs its
    // own.
    format.clearProperty(QTextFormat::ObjectIndex);

    QTextCursor behind(document);
    // This position is just behind the table. insertBlock() leaves the cursor after the new
    // paragraph, so it has to step back into it before the second table is inserted.
    behind.setPosition(t->lastPosition() + 1);
    behind.insertBlock(); // the paragraph between the two tables
    behind.movePosition(QTextCursor::PreviousBlock);
    QTextTable *second = behind.insertTable(moved, columns, format);
    int caretRowThere = -1;
    for (int row = first; row < first + moved; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QTextTableCell cell = t->cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            // The span is set before target is fetched, so that format and text go into the merged
            // cell.
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                second->mergeCells(row - first, column, cell.rowSpan(), cell.columnSpan());
            QTextTableCell target = second->cellAt(row - first, column);
            target.setFormat(cell.format());
            QTextCursor source(document);
            source.setPosition(cell.firstPosition());
            source.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
            if (source.hasSelection())
                target.firstCursorPosition().insertFragment(source.selection());
            // True when the caret's own cell is among the moved ones, which happens with Before.
            // Otherwise caretRowThere stays -1 and the caret is left where it is.
            if (row <= caretRow && caretRow < row + cell.rowSpan() && column == caretColumn)
                caretRowThere = row - first;
        }
    }
    // Has to wait until the loop is done, as the contents are copied straight from these rows.
    t->removeRows(first, moved);
    TableEdges::Derive(*t);
    TableEdges::Derive(*second);
    edit.endEditBlock();
    if (caretRowThere >= 0)
        m_control.setTextCursor(second->cellAt(caretRowThere, caretColumn).firstCursorPosition());
    return true;
}

bool TextTables::deleteColumn()
{
    QTextTable *t = caretTable();
    if (!t || !canDeleteColumn())
        return false;
    const QTextTableCell cell = t->cellAt(m_control.textCursor());
    QTextCursor edit(m_control.document());
    edit.beginEditBlock();
    QTextTableFormat format = t->format();
    QList<QTextLength> constraints = format.columnWidthConstraints();
    const int column = cell.column();
    // Removing the last remaining column removes the whole table, after which t must not be used;
    // widths and lines are therefore left to the other branch.
    if (t->columns() == 1) {
        t->removeRows(0, t->rows());
    } else {
        t->removeColumns(column, 1);
        // The copy from before the removal loses exactly the deleted column's entry, so the other
        // widths stay with their columns.
        if (column < constraints.size()) {
            constraints.removeAt(column);
            format = t->format();
            format.setColumnWidthConstraints(constraints);
            t->setFormat(format);
        }
        TableEdges::Derive(*t);
    }
    edit.endEditBlock();
    return true;
}

bool TextTables::deleteRows()
{
    QTextTable *t = caretTable();
    if (!t || !canDeleteRows())
        return false;
    const QTextCursor caret = m_control.textCursor();
    int firstRow = 0;
    int rowCount = 0;
    int firstColumn = 0;
    int columnCount = 0;
    // Without a selection across cells Qt reports a count below one. The caret's cell then
    // decides, with all the rows it spans if it is merged.
    caret.selectedTableCells(&firstRow, &rowCount, &firstColumn, &columnCount);
    if (rowCount <= 0) {
        const QTextTableCell cell = t->cellAt(caret);
        firstRow = cell.row();
        rowCount = cell.rowSpan();
    }
    QTextCursor edit(m_control.document());
    edit.beginEditBlock();
    // Worked out before the removal, because a table that loses all its rows is destroyed and t
    // could no longer be asked.
    const bool whole = firstRow == 0 && rowCount >= t->rows(); // which removes the table
    t->removeRows(firstRow, rowCount);
    if (!whole)
        TableEdges::Derive(*t);
    edit.endEditBlock();
    return true;
}

bool TextTables::canInsert() const
{
    // Asks for the smallest addition, a single cell; insert() asks again with the real size and
    // can still refuse.
    return editable() && holds(1);
}

bool TextTables::canInsertRows() const
{
    const QTextTable *t = caretTable();
    // Tests for one more row, while insertRows() tests for the number it is given.
    return t && editable() && holds(t->columns());
}

bool TextTables::canInsertColumn() const
{
    const QTextTable *t = caretTable();
    return t && editable() && holds(t->rows(), t->columns() + 1);
}

bool TextTables::canSplit() const
{
    const QTextTable *t = caretTable();
    // Also true in the last row, where a split behind the caret returns false.
    return t && editable() && holds(t->columns());
}

bool TextTables::canDeleteColumn() const
{
    return caretTable() && editable();
}

bool TextTables::canDeleteRows() const
{
    return caretTable() && editable();
}

// Indexes 1 and 2 give the same value, taken from the caret's table or, outside a table, from the
// format a new one would get. A shared line counts half to each side: 1 pixel gives 0.5 pixel,
// rounded to 8 twips. With separate borders, a spacing of 2 and a border of 1 give 2 pixels, 30
// twips.
int TextTables::cellSpacing(int index) const
{
    if (index != 1 && index != 2)
        return 0;
    const QTextTable *t = caretTable();
    const QTextTableFormat format = t ? t->format() : newTableFormat();
    // A line between cells is shared by the cells on both of its sides.
    const double side = TableEdges::Drawn(format) || format.borderCollapse()
                                ? TableEdges::TableLine(format) / 2
                                : format.cellSpacing() / 2 + format.border();
    return twips(side);
}

} // namespace qx::platform
