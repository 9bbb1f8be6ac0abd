/*
 * Answers the main window's menu queries by passing each one to the live text or code control. The
 * controls are held through QPointer, which turns null when the control is destroyed, so a state
 * object may outlive its editor. Each query therefore tests the pointer first and falls back to
 * the answer that offers least: hidden, no selection, read-only, nothing to undo, no table action.
 */
#include "EditorMenuStates.h"

#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

namespace qx {

TextControlMenuState::TextControlMenuState(platform::TextControl *editor)
    : m_editor(editor)
{}

bool TextControlMenuState::isShown() const
{
    // isVisible is also false when a parent widget is hidden, not just the editor itself.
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
    // A missing editor and an empty undo history both give 0; otherwise UnknownAction says that a
    // step exists without naming its kind.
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

} // namespace qx
