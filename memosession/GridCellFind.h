// The find of a calculation memo over the cells of its grid: a cell whose text contains the
// search text (in any case) is a hit and becomes the active cell. Find Next goes rightwards from
// the active cell and then down the rows; Find Previous goes leftwards and then up the rows,
// each row from its right end. A miss leaves the active cell where it is.
//
// The calculation editor derives from it and supplies the cells of the shown sheet: the last
// used row and column are the sheet's data row and column counts, a cell's text is the text it
// shows, and moveTo is the memo window's GridSuchergebnis (active cell, selection, grid toolbar).
// The grid's current and active cell are one cell here.
#pragma once

#include "MemoFind.h"

namespace qx {

class GridCellFind : public IMemoFind
{
public:
    // Columns and rows from 1 (0 is the header).
    struct Cell
    {
        int column = 1;
        int row = 1;
        friend bool operator==(const Cell &, const Cell &) = default;
    };

    bool find(const QString &text, FindMode mode) final;
    bool selectionMatches(const QString &text) const final;
    void removeSelection() final {}
    void dropSelection() final {}
    // The active cell's text, when it has one.
    std::optional<QString> selectionForBox() final;

protected:
    // The last used row and column of the sheet.
    virtual int lastRow() const = 0;
    virtual int lastColumn() const = 0;
    virtual QString cellText(Cell cell) const = 0;
    virtual Cell activeCell() const = 0;
    // Makes the cell the active one, with its selection, and scrolls it into view.
    virtual void moveTo(Cell cell) = 0;

private:
    bool contains(Cell cell, const QString &text) const;
    bool findInRows(const QString &text, int fromRow, int toRow, int step);
    bool findInRow(const QString &text, int row, int fromColumn, int toColumn, int step);
};

} // namespace qx
