/*
 * Turns the table cell at the caret into a text selection by working out positions from row and
 * column numbers. The public functions first ask for the table at the input position, where id 0
 * means there is none, and then pick the first and last cell to cover. They hand both to
 * selectCells, which sets the editor's selection.
 */
#include "TableSelection.h"

#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

namespace qx::TableSelection {

namespace {

using platform::TextControl;

// Cell starts are 1-based, selection starts 0-based.
void selectCells(TextControl &editor, int id, int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    const platform::TextTables &tables = editor.tables();
    const int start = tables.cellStart(id, firstRow, firstColumn) - 1;
    // One position behind the end mark: a cell starting at 11 with length 3 gives start 10 and end
    // 14, so four positions are selected.
    const int end = tables.cellStart(id, lastRow, lastColumn)
                    + tables.cellLength(id, lastRow, lastColumn);
    editor.setSelStart(start);
    editor.setSelLength(end - start);
}

} // namespace

void TableSelectRow(TextControl &editor)
{
    const platform::TextTables &tables = editor.tables();
    const int id = tables.atInputPos();
    if (id == 0)
        return;
    const int row = tables.rowAtInputPos();
    selectCells(editor, id, row, 1, row, tables.columns(id));
}

void TableSelectCell(TextControl &editor)
{
    const platform::TextTables &tables = editor.tables();
    const int id = tables.atInputPos();
    if (id == 0)
        return;
    const int row = tables.rowAtInputPos();
    const int column = tables.columnAtInputPos();
    selectCells(editor, id, row, column, row, column);
}

void TableSelectAll(TextControl &editor)
{
    const platform::TextTables &tables = editor.tables();
    const int id = tables.atInputPos();
    if (id == 0)
        return;
    selectCells(editor, id, 1, 1, tables.rows(id), tables.columns(id));
}

} // namespace qx::TableSelection
