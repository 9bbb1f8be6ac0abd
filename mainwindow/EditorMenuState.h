// What the main window's menus read of a memo window's editors and panes when they open: one
// small interface per editor, implemented over each editor. A memo window hands out only the
// ones it has; a missing one hides or disables the items that need it.
#pragma once

#include <QString>

namespace qx {

// The rich-text editor, at its caret and selection.
class TextMenuState
{
public:
    virtual ~TextMenuState() = default;

    // The editor shows (it is hidden while another element kind is open).
    virtual bool isShown() const = 0;
    virtual int selLength() const = 0;
    virtual QString selText() const = 0;
    // 0 editable, 1 read-only with selection allowed, 2 read-only.
    virtual int editMode() const = 0;
    // The kind of the step that Undo or Redo would take: a code that the main window names
    // (0 when there is none); UnknownAction when the editor does not know its kind.
    static constexpr int UnknownAction = -1;
    virtual int nextUndoAction() const = 0;
    virtual int nextRedoAction() const = 0;

    // The table state at the caret.
    virtual bool canChangeTableAttributes() const = 0;
    virtual bool canInsertTable() const = 0;
    virtual bool isInTable() const = 0;
    virtual bool canInsertTableRow() const = 0;
    virtual bool canInsertTableColumn() const = 0;
    virtual bool canDeleteTableRows() const = 0;
    virtual bool canDeleteTableColumns() const = 0;
};

// The code editor's selection.
class CodeMenuState
{
public:
    virtual ~CodeMenuState() = default;

    // The selection starts and ends at the same line and column.
    virtual bool isSelectionEmpty() const = 0;
    virtual QString selText() const = 0;
};

// The calculation grid. Rows and columns count from 1; the selection block's first row is -1
// while whole columns are selected, its first column -1 while whole rows are.
class GridMenuState
{
public:
    virtual ~GridMenuState() = default;

    virtual int selectionBlockRow() const = 0;
    virtual int selectionBlockColumn() const = 0;
    // A row page break at the block's first row, or a column page break at its first column.
    virtual bool hasPageBreakAtSelectionBlock() const = 0;
    virtual QString commentAtSelectionBlock() const = 0;
    virtual QString activeCellComment() const = 0;
    virtual QString activeCellText() const = 0;
    // The selected text of the cell being edited; empty outside cell editing.
    virtual QString cellEditSelection() const = 0;
    virtual bool showsHorizontalGridLines() const = 0;
    virtual bool showsVerticalGridLines() const = 0;
    virtual bool showsColumnHeaders() const = 0;
    virtual bool showsRowHeaders() const = 0;
    virtual int frozenRows() const = 0;
    virtual int frozenColumns() const = 0;
    // The red frame that marks cut cells is shown.
    virtual bool isCutRangeMarked() const = 0;
};

// The attachment pane's list, at its focused row.
class AttachmentMenuState
{
public:
    virtual ~AttachmentMenuState() = default;

    // Enables the attachment commands for the focused row.
    virtual void CheckAnhangGridRow() = 0;
    // Enables the archive commands by the focused document's check-in state; false when that
    // document no longer exists.
    virtual bool CheckArchivGridRow() = 0;
};

} // namespace qx
