// The menu states of the editors that memo windows have now: the rich-text editor, the code
// editor and the calculation grid, read through their controls.
#pragma once

#include "EditorMenuState.h"

#include <QPointer>

namespace qx::platform {
class SyntaxEdit;
class TextControl;
} // namespace qx::platform

namespace qx {

class CalcMemoEditor;

class TextControlMenuState final : public TextMenuState
{
public:
    explicit TextControlMenuState(platform::TextControl *editor);

    bool isShown() const override;
    int selLength() const override;
    QString selText() const override;
    int editMode() const override;
    // The control keeps no kind of its steps: there is one or none.
    int nextUndoAction() const override;
    int nextRedoAction() const override;
    bool canChangeTableAttributes() const override;
    bool canInsertTable() const override;
    bool isInTable() const override;
    bool canInsertTableRow() const override;
    bool canInsertTableColumn() const override;
    bool canDeleteTableRows() const override;
    bool canDeleteTableColumns() const override;

private:
    QPointer<platform::TextControl> m_editor;
};

class SyntaxEditMenuState final : public CodeMenuState
{
public:
    explicit SyntaxEditMenuState(platform::SyntaxEdit *editor);

    bool isSelectionEmpty() const override;
    QString selText() const override;

private:
    QPointer<platform::SyntaxEdit> m_editor;
};

class GridEditorMenuState final : public GridMenuState
{
public:
    explicit GridEditorMenuState(CalcMemoEditor *editor);

    int selectionBlockRow() const override;
    int selectionBlockColumn() const override;
    bool hasPageBreakAtSelectionBlock() const override;
    QString commentAtSelectionBlock() const override;
    QString activeCellComment() const override;
    QString activeCellText() const override;
    QString cellEditSelection() const override;
    bool showsHorizontalGridLines() const override;
    bool showsVerticalGridLines() const override;
    bool showsColumnHeaders() const override;
    bool showsRowHeaders() const override;
    int frozenRows() const override;
    int frozenColumns() const override;
    bool isCutRangeMarked() const override;

private:
    QPointer<CalcMemoEditor> m_editor;
};

} // namespace qx
