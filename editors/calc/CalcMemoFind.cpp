/*
 * Reads row count, column count, text and active cell from the grid at each call, keeping no copy,
 * and passes a hit to the editor's GridSuchergebnis.
 */
#include "CalcMemoFind.h"

#include "CalcMemoEditor.h"

#include <platform/grid/SpreadGrid.h>

namespace qx {

int CalcMemoFind::lastRow() const
{
    return m_editor.sprGrid->sheet().dataRowCount();
}

int CalcMemoFind::lastColumn() const
{
    return m_editor.sprGrid->sheet().dataColumnCount();
}

QString CalcMemoFind::cellText(Cell cell) const
{
    return m_editor.sprGrid->sheet().text(cell.column, cell.row);
}

GridCellFind::Cell CalcMemoFind::activeCell() const
{
    return {m_editor.sprGrid->activeCol(), m_editor.sprGrid->activeRow()};
}

void CalcMemoFind::moveTo(Cell cell)
{
    // A hit leaves the grid's defaults unapplied.
    m_editor.GridSuchergebnis(cell.column, cell.row, /*LayoutReset*/ false);
}

} // namespace qx
