/*
 * Walks the used cells one by one in reading order or against it. find chooses the start and
 * direction, findInRow searches one row and findInRows strings rows together; the first hit goes
 * to moveTo and ends the search, which does not wrap round.
 */
#include "GridCellFind.h"

namespace qx {

bool GridCellFind::find(const QString &text, FindMode mode)
{
    const Cell active = activeCell();
    switch (mode) {
    case FindMode::FromStart:
        return findInRows(text, 1, lastRow(), +1);
    case FindMode::Next:
        // The active cell is left out, so repeating the search moves on. From column 3 of row 2
        // with five used columns, columns 4 and 5 are tried, then row 3 from column 1.
        return findInRow(text, active.row, active.column + 1, lastColumn(), +1)
               || findInRows(text, active.row + 1, lastRow(), +1);
    case FindMode::Previous:
        return findInRow(text, active.row, active.column - 1, 1, -1)
               || findInRows(text, active.row - 1, 1, -1);
    }
    return false;
}

bool GridCellFind::findInRows(const QString &text, int fromRow, int toRow, int step)
{
    const int columns = lastColumn();
    for (int row = fromRow; step > 0 ? row <= toRow : row >= toRow; row += step) {
        if (step > 0 ? findInRow(text, row, 1, columns, +1) : findInRow(text, row, columns, 1, -1))
            return true;
    }
    return false;
}

bool GridCellFind::findInRow(const QString &text, int row, int fromColumn, int toColumn, int step)
{
    // An active cell in the header row has nothing to search; Next then goes on with row 1.
    if (row < 1)
        return false;
    for (int column = fromColumn; step > 0 ? column <= toColumn : column >= toColumn;
         column += step) {
        if (column >= 1 && contains({column, row}, text)) {
            moveTo({column, row});
            return true;
        }
    }
    return false;
}

bool GridCellFind::contains(Cell cell, const QString &text) const
{
    return cellText(cell).contains(text, Qt::CaseInsensitive);
}

bool GridCellFind::selectionMatches(const QString &text) const
{
    return contains(activeCell(), text);
}

std::optional<QString> GridCellFind::selectionForBox()
{
    const QString text = cellText(activeCell());
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace qx
