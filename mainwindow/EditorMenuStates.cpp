#include "EditorMenuStates.h"

#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/SelectionFrame.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

namespace qx {

TextControlMenuState::TextControlMenuState(platform::TextControl *editor)
    : m_editor(editor)
{}

bool TextControlMenuState::isShown() const
{
    return m_editor && m_editor->isVisible();
}

int TextControlMenuState::selLength() const
{
    return m_editor ? m_editor->selLength() : 0;
}

QString TextControlMenuState::selText() const
{
    return m_editor ? m_editor->selText() : QString();
}

int TextControlMenuState::editMode() const
{
    return m_editor ? m_editor->editMode() : platform::TextControl::ReadOnly;
}

int TextControlMenuState::nextUndoAction() const
{
    return m_editor && m_editor->canUndo() ? UnknownAction : 0;
}

int TextControlMenuState::nextRedoAction() const
{
    return m_editor && m_editor->canRedo() ? UnknownAction : 0;
}

bool TextControlMenuState::canChangeTableAttributes() const
{
    return isInTable();
}

bool TextControlMenuState::canInsertTable() const
{
    return m_editor && m_editor->tables().canInsert();
}

bool TextControlMenuState::isInTable() const
{
    return m_editor && m_editor->tables().atInputPos() != 0;
}

bool TextControlMenuState::canInsertTableRow() const
{
    return m_editor && m_editor->tables().canInsertRows();
}

bool TextControlMenuState::canInsertTableColumn() const
{
    return m_editor && m_editor->tables().canInsertColumn();
}

bool TextControlMenuState::canDeleteTableRows() const
{
    return m_editor && m_editor->tables().canDeleteRows();
}

bool TextControlMenuState::canDeleteTableColumns() const
{
    return m_editor && m_editor->tables().canDeleteColumn();
}

SyntaxEditMenuState::SyntaxEditMenuState(platform::SyntaxEdit *editor)
    : m_editor(editor)
{}

bool SyntaxEditMenuState::isSelectionEmpty() const
{
    return !m_editor || !m_editor->hasSelectionRange();
}

QString SyntaxEditMenuState::selText() const
{
    return m_editor ? m_editor->selectedText() : QString();
}

namespace {

// The red frame of cut cells.
constexpr int CutRed = 0xFF;

} // namespace

GridEditorMenuState::GridEditorMenuState(CalcMemoEditor *editor)
    : m_editor(editor)
{}

int GridEditorMenuState::selectionBlockRow() const
{
    return m_editor ? m_editor->sprGrid->selection().row : 0;
}

int GridEditorMenuState::selectionBlockColumn() const
{
    return m_editor ? m_editor->sprGrid->selection().col : 0;
}

bool GridEditorMenuState::hasPageBreakAtSelectionBlock() const
{
    if (!m_editor)
        return false;
    const platform::grid::CellRange s = m_editor->sprGrid->selection();
    const platform::grid::Sheet &sheet = m_editor->sprGrid->sheet();
    return (s.row > 0 && sheet.rowPageBreak(s.row)) || (s.col > 0 && sheet.columnPageBreak(s.col));
}

QString GridEditorMenuState::commentAtSelectionBlock() const
{
    if (!m_editor)
        return {};
    const platform::grid::CellRange s = m_editor->sprGrid->selection();
    return s.col > 0 && s.row > 0 ? m_editor->sprGrid->sheet().note(s.col, s.row) : QString();
}

QString GridEditorMenuState::activeCellComment() const
{
    if (!m_editor)
        return {};
    const platform::grid::SpreadGrid &grid = *m_editor->sprGrid;
    return grid.activeCol() > 0 && grid.activeRow() > 0
                   ? grid.sheet().note(grid.activeCol(), grid.activeRow())
                   : QString();
}

QString GridEditorMenuState::activeCellText() const
{
    if (!m_editor)
        return {};
    const platform::grid::SpreadGrid &grid = *m_editor->sprGrid;
    return grid.activeCol() > 0 && grid.activeRow() > 0
                   ? grid.sheet().text(grid.activeCol(), grid.activeRow())
                   : QString();
}

QString GridEditorMenuState::cellEditSelection() const
{
    return m_editor ? m_editor->sprGrid->editSelectedText() : QString();
}

bool GridEditorMenuState::showsHorizontalGridLines() const
{
    return m_editor && m_editor->sprGrid->sheet().horizontalGridLines();
}

bool GridEditorMenuState::showsVerticalGridLines() const
{
    return m_editor && m_editor->sprGrid->sheet().verticalGridLines();
}

bool GridEditorMenuState::showsColumnHeaders() const
{
    return m_editor && m_editor->sprGrid->sheet().columnHeadersShown();
}

bool GridEditorMenuState::showsRowHeaders() const
{
    return m_editor && m_editor->sprGrid->sheet().rowHeadersShown();
}

int GridEditorMenuState::frozenRows() const
{
    return m_editor ? m_editor->sprGrid->sheet().frozenRows() : 0;
}

int GridEditorMenuState::frozenColumns() const
{
    return m_editor ? m_editor->sprGrid->sheet().frozenColumns() : 0;
}

bool GridEditorMenuState::isCutRangeMarked() const
{
    return m_editor && m_editor->SprSel->isVisible() && m_editor->SprSel->Color() == CutRed;
}

} // namespace qx
