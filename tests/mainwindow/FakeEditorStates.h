// Editors and the attachment pane of a fake memo window as the menus read them: plain state.
#pragma once

#include <mainwindow/EditorMenuState.h>

#include <QStringList>

namespace qx::test {

// Each answer is worked out from the fields at the moment of the call, so a test can change a
// field between two menu updates and tell no one. inTable alone drives the row, column and
// attribute answers, so they always agree with one another.
struct FakeTextState final : TextMenuState
{
    bool shown = true;
    QString selected;
    int mode = 0;
    int undoAction = 0;
    int redoAction = 0;
    bool inTable = false;
    bool tableInsertable = true;

    bool isShown() const override { return shown; }
    // Taken from selected, so length and text cannot disagree: "abc" gives 3, an empty string 0.
    // The count is in UTF-16 units, and size() is wider than int, hence the cast.
    int selLength() const override { return int(selected.size()); }
    QString selText() const override { return selected; }
    int editMode() const override { return mode; }
    int nextUndoAction() const override { return undoAction; }
    int nextRedoAction() const override { return redoAction; }
    bool canChangeTableAttributes() const override { return inTable; }
    // Being inside a table wins: the defaults give true && !false = true, and inTable = true gives
    // false whatever tableInsertable says.
    bool canInsertTable() const override { return tableInsertable && !inTable; }
    bool isInTable() const override { return inTable; }
    bool canInsertTableRow() const override { return inTable; }
    bool canInsertTableColumn() const override { return inTable; }
    bool canDeleteTableRows() const override { return inTable; }
    bool canDeleteTableColumns() const override { return inTable; }
};

struct FakeCodeState final : CodeMenuState
{
    QString selected;

    // A null and an empty QString both count as empty, so a fresh state reports no selection.
    bool isSelectionEmpty() const override { return selected.isEmpty(); }
    QString selText() const override { return selected; }
};

struct FakeGridState final : GridMenuState
{
    int blockRow = 1;
    int blockColumn = 1;
    bool pageBreak = false;
    // Independent of activeComment: a test whose block starts at the active cell has to set both.
    QString blockComment;
    QString activeComment;
    QString activeText;
    QString editSelection;
    bool horizontalLines = true;
    bool verticalLines = false;
    bool columnHeaders = true;
    bool rowHeaders = false;
    int rowsFrozen = 0;
    int columnsFrozen = 0;
    bool cutMarked = false;

    int selectionBlockRow() const override { return blockRow; }
    int selectionBlockColumn() const override { return blockColumn; }
    bool hasPageBreakAtSelectionBlock() const override { return pageBreak; }
    QString commentAtSelectionBlock() const override { return blockComment; }
    QString activeCellComment() const override { return activeComment; }
    QString activeCellText() const override { return activeText; }
    QString cellEditSelection() const override { return editSelection; }
    bool showsHorizontalGridLines() const override { return horizontalLines; }
    bool showsVerticalGridLines() const override { return verticalLines; }
    bool showsColumnHeaders() const override { return columnHeaders; }
    bool showsRowHeaders() const override { return rowHeaders; }
    int frozenRows() const override { return rowsFrozen; }
    int frozenColumns() const override { return columnsFrozen; }
    bool isCutRangeMarked() const override { return cutMarked; }
};

struct FakeAttachmentPane final : AttachmentMenuState
{
    bool documentExists = true;
    QStringList calls;

    void CheckAnhangGridRow() override { calls << QStringLiteral("CheckAnhangGridRow"); }
    // The call is recorded before the answer is given, so a false answer leaves its entry too.
    bool CheckArchivGridRow() override
    {
        calls << QStringLiteral("CheckArchivGridRow");
        return documentExists;
    }
};

} // namespace qx::test
