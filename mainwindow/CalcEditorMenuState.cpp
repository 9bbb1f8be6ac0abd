/*
 * Answers questions about the calculation grid of one editor, such as page breaks, comments,
 * frozen rows and a marked cut range. The queries on the grid get it through gridOf and give 0,
 * false or an empty text when there is none. The editor pointer is the only state: nothing is
 * cached, so an answer shows the grid as it is at the call.
 */
#include "CalcEditorMenuState.h"

#include <controls/SprSel.h>
#include <editors/calc/CalcCellCommands.h>
#include <editors/calc/CalcMemoEditor.h>
#include <platform/grid/SpreadGrid.h>

namespace qx {

namespace G = platform::grid;

namespace {

constexpr int CutRed = 0xFF; // the frame around cut cells

// The QPointer turns null when the editor is destroyed, so a state that outlives its editor gets a
// null grid here instead of a dangling one.
const G::SpreadGrid *gridOf(const QPointer<CalcMemoEditor> &editor)
{
    return editor ? editor->sprGrid : nullptr;
}

QString commentAt(const G::SpreadGrid *grid, int col, int row)
{
    // Cells count from 1: a column or row of 0 or less names no single cell and so has no comment.
    if (!grid || col < 1 || row < 1)
        return {};
    return CalcCellCommands::CommentOfNote(grid->sheet().note(col, row));
}

} // namespace

CalcEditorMenuState::CalcEditorMenuState(CalcMemoEditor *editor)
    : m_editor(editor)
{}

int CalcEditorMenuState::selectionBlockRow() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    return grid ? grid->selection().row : 0;
}

int CalcEditorMenuState::selectionBlockColumn() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    return grid ? grid->selection().col : 0;
}

bool CalcEditorMenuState::hasPageBreakAtSelectionBlock() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    if (!grid)
        return false;
    const G::CellRange s = grid->selection();
    const G::Sheet &sheet = grid->sheet();
    // Row and column are tested apart: a break at either is enough, and a number below 1 skips its
    // test, so it never reaches the sheet.
    return (s.row > 0 && sheet.rowPageBreak(s.row)) || (s.col > 0 && sheet.columnPageBreak(s.col));
}

QString CalcEditorMenuState::commentAtSelectionBlock() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    return grid ? commentAt(grid, grid->selection().col, grid->selection().row) : QString();
}

QString CalcEditorMenuState::activeCellComment() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    return grid ? commentAt(grid, grid->activeCol(), grid->activeRow()) : QString();
}

QString CalcEditorMenuState::activeCellText() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    if (!grid || grid->activeCol() < 1 || grid->activeRow() < 1)
        return {};
    return grid->sheet().text(grid->activeCol(), grid->activeRow());
}

QString CalcEditorMenuState::cellEditSelection() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    // Text marked inside a cell, asked for only while one is being edited.
    return grid && grid->isEditing() ? grid->editSelectedText() : QString();
}

bool CalcEditorMenuState::showsHorizontalGridLines() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    return grid && grid->sheet().horizontalGridLines();
}

bool CalcEditorMenuState::showsVerticalGridLines() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    return grid && grid->sheet().verticalGridLines();
}

bool CalcEditorMenuState::showsColumnHeaders() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    return grid && grid->sheet().columnHeadersShown();
}

bool CalcEditorMenuState::showsRowHeaders() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    return grid && grid->sheet().rowHeadersShown();
}

int CalcEditorMenuState::frozenRows() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    return grid ? grid->sheet().frozenRows() : 0;
}

int CalcEditorMenuState::frozenColumns() const
{
    const G::SpreadGrid *grid = gridOf(m_editor);
    return grid ? grid->sheet().frozenColumns() : 0;
}

bool CalcEditorMenuState::isCutRangeMarked() const
{
    // A frame in another colour does not count, nor does a red one that is hidden.
    return m_editor && m_editor->SprSel->isVisible() && m_editor->SprSel->Color() == CutRed;
}

} // namespace qx
