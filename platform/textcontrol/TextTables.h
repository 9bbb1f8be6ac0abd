// The tables of a text control: ids, cells addressed 1-based, cell attributes, inserting,
// splitting and deleting rows and columns, and the questions whether an edit can be done.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QTextTable;
class QTextTableCell;
class QTextDocument;
QT_END_NAMESPACE

namespace qx::platform {

class TextControl;
struct DocumentAddition;

// A table id is positive and stays with its table through saving and loading; 0 means none.
// Rows and columns count from 1; row 0 or column 0 of a cell attribute addresses every row or
// column. Lengths are twips. Every edit is one undo step and is refused (false) while the
// control is not editable.
class TextTables final
{
public:
    // Cell attributes by number. Width is the distance from a cell's left edge to the next
    // cell's: text, text distances, border and spacing.
    enum CellAttribute {
        CellPosition = 0, // read only: left edge from the left of the text
        CellWidth = 1,
        CellBorders = 2, // 1 lines around the cell, 0 none
        CellBorderWidth = 3,
        CellBackColor = 4,         // Windows colour; -1 none
        CellVerticalAlignment = 5, // 0 top, 1 centred, 2 bottom
        CellTextDistanceLeft = 9,
        CellTextDistanceTop = 10,
        CellTextDistanceRight = 11,
        CellTextDistanceBottom = 12,
    };
    enum InsertPosition { Before = 1, After = 2 };

    explicit TextTables(TextControl &control);

    // A table of rows x columns at the position (-1: the caret, which goes into its first
    // cell); its id, or 0 when the document could not be stored with it.
    int insert(int rows, int columns, int position = -1);

    int atInputPos() const; // the table at the caret
    int rowAtInputPos() const;
    int columnAtInputPos() const;
    QList<int> ids() const; // in text order
    int rows(int tableId) const;
    int columns(int tableId) const;

    // First text position of the cell, 1-based; 0 for no such cell.
    int cellStart(int tableId, int row, int column) const;
    int cellLength(int tableId, int row, int column) const;
    QString cellText(int tableId, int row, int column) const;
    bool setCellText(int tableId, int row, int column, const QString &text);

    // Of the first addressed cell when row or column is 0; null for no such cell.
    QVariant cellAttribute(int tableId, int row, int column, int attribute) const;
    bool setCellAttribute(int tableId, int row, int column, int attribute, const QVariant &value);

    // At the caret's table, row or column.
    bool insertRows(int count, int position);
    bool insertColumn(int position);
    // Before: the caret's row starts the second table; After: the row behind it does. A
    // paragraph stands between the two. Before on the first row puts a paragraph in front.
    bool split(int position);
    bool deleteColumn();
    bool deleteRows(); // of the caret or of the selected cells; all rows remove the table

    bool canInsert() const;
    bool canInsertRows() const;
    bool canInsertColumn() const;
    bool canSplit() const;
    bool canDeleteColumn() const;
    bool canDeleteRows() const;

    // The space a table keeps on each side of a cell's text besides the cell's own text
    // distances: half its cell spacing and its border, left (1) and right (2); of the caret's
    // table, or of a new table when the caret is in none.
    int cellSpacing(int index) const;

    // Gives the tables of the document ids: new ones for all (a pasted document), or only
    // where one is missing or taken twice (a loaded one).
    void renumber(QTextDocument &document, bool allNew);

private:
    QTextTable *table(int tableId) const;
    QTextTable *caretTable() const;
    bool editable() const;
    // The cells the table at the caret gains, and the columns it then has.
    DocumentAddition growth(int extraCells, int width) const;
    bool holds(int extraCells, int width = 0) const;
    // As holds; a refusal is said through the control's Error.
    bool admitsGrowth(int extraCells, int width = 0);
    void setColumnWidth(QTextTable *table, int column, double twips);
    void applyCellAttribute(const QTextTable &table,
                            QTextTableCell &cell,
                            int attribute,
                            const QVariant &value);

    TextControl &m_control;
    int m_nextId = 1;
};

} // namespace qx::platform
