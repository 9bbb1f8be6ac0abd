// The grid of a memo window's calculation memo editor as the main window's menus read it.
#pragma once

#include "EditorMenuState.h"

#include <QPointer>

namespace qx {

class CalcMemoEditor;

// Gives the menus their view of one calculation memo grid through the GridMenuState interface, so
// code reading it needs no knowledge of the editor's class.
class CalcEditorMenuState final : public GridMenuState
{
public:
    // explicit, so that an editor pointer never turns into a menu state unasked.
    explicit CalcEditorMenuState(CalcMemoEditor *editor);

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
    // Not owned: the pointer turns null when the editor is destroyed, so it must be tested before
    // use.
    QPointer<CalcMemoEditor> m_editor;
};

} // namespace qx
