// The calculation memo editor of one memo window: the grid sprGrid with the function bar
// panFunc above it and the selection frame SprSel over it, the hidden undo grid SprU, the logic
// clsSpread and the command handler, and the memo window's routines for them.
#pragma once

#include <memosession/MemoStorage.h>
#include <platform/grid/GridTypes.h>

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace qx::platform {
class CommandBars;
class CommandTool;
namespace grid {
class SpreadGrid;
class Workbook;
} // namespace grid
} // namespace qx::platform

namespace qx {

class CalcCommands;
class CalcGridDrops;
class CellFormatCommands;
class CalcMemoFind;
class CalcMemoHost;
class CellMouse;
class FunctionBar;
class SprSel;
class clsSpread;

// Where the user was in a calculation memo.
struct GridViewPosition
{
    int Sheet = 1;
    int Col = 1;
    int Row = 1;
    int Col2 = 1;
    int Row2 = 1;
    int Top = 1;
    int LeftCol = 1;
};

class CalcMemoEditor final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CalcMemoEditor)

public:
    CalcMemoEditor(CalcMemoHost &host, QWidget *pageParent);
    ~CalcMemoEditor() override;

    CalcMemoHost &host() { return m_host; }
    // The editor's page: the function bar over the grid.
    QWidget *page() const { return m_page; }
    platform::grid::SpreadGrid *sprGrid = nullptr;
    FunctionBar *panFunc = nullptr;
    qx::SprSel *SprSel = nullptr;
    platform::grid::Workbook &SprU() { return *m_undoGrid; }
    clsSpread &spread() { return *m_spread; }
    CalcCommands &commands() { return *m_commands; }
    // clsSpread.DockClick: the format commands on the selected block.
    CellFormatCommands &formatCommands() { return *m_format; }
    // The quick search's find in the grid's cells.
    CalcMemoFind &find() { return *m_find; }
    // The mouse on the cells: link clicks, tips, pointer, context menus, the link test.
    CellMouse &cellMouse() { return *m_mouse; }

    // frmMemo.EditGRD: the main window's commands while a calculation memo is open.
    void EditGRD(platform::CommandTool &Command);
    // frmMemo.GridDockClick: the calculation memo's format bar (its Save aside, which the memo
    // window runs itself).
    void GridDockClick(platform::CommandTool &Command);
    // The main window's edit commands, the format bar and the function bar for the active cell
    // (SetActiveCell) or the cell the grid's pointer names.
    void UpdateGridTB(bool SetActiveCell);
    // Shows the frame in the colour around the selected block; -1 hides it.
    void GridSelBorder(int Farbe);
    // The format painter's pick-up of the selected block (switches it off when it was on).
    void FormatPainterPick();
    void GridSelBorderRefresh();
    void SprRowsOrColsInsert(int Row, int Col, int AnzahlRows, int AnzahlCols);
    // False when the insertion would move cells that hold data past the sheet's last possible
    // row or column: they would be lost, and Undo could not bring them back.
    bool insertionKeepsCells(int Row, int Col, int AnzahlRows, int AnzahlCols) const;
    // sprGrid.ColWidthChange and sprGrid.RowHeightChange: the journal's step for sizes that
    // changed, by the user's drag or by the size dialog.
    void sprGrid_ColWidthChange(int Col1, int Col2);
    void sprGrid_RowHeightChange(int Row1, int Row2);
    // Jumps to a cell of a search hit; LayoutReset applies the grid's defaults again first.
    void GridSuchergebnis(int C, int R, bool LayoutReset);
    // Formula reference mode, which any main window command ends first.
    bool isPickingCellReferences() const;
    void endCellReferencePicking();

    // The load of a calculation memo: null content opens a new memo with the user's defaults
    // (pageDefaults: the calculation page settings). The journal is empty afterwards.
    void LoadCalcMemo(const std::optional<QByteArray> &content,
                      bool memoVisible,
                      const QStringList &pageDefaults);
    // Shows nothing of the memo before (another kind of element opens).
    void hideEditor();
    // What a save writes: the grid with the go-to list in its corner cell, and "|a|b|".
    MemoStorage::ContentRows contentRows();
    // After a save: journal emptied, the selection as before, the new-memo marker gone.
    void afterSave();
    // An open cell editor ends with its text, and so does a formula entry typed into, so that
    // their change counts.
    void commitEdit();
    bool isEditing() const;
    GridViewPosition viewPosition() const;
    void restoreViewPosition(const GridViewPosition &position, bool withSelection);

private:
    void createWidgets(QWidget *pageParent);
    void connectGridEvents();
    void applyRights();
    void showPosition(platform::CommandBars &dock);
    void showBlockCommands();
    void showViewState(platform::CommandBars &dock);
    // The format bar shows the type, font and alignment of the cell at the grid's pointer.
    void showCellFormat(platform::CommandBars &bar);
    void sprGrid_SheetChanged(int oldSheet, int newSheet);
    // The memo window's handlers of the grid's events.
    void sprGrid_KeyDown(int &KeyCode, int Shift);
    void sprGrid_KeyUp(int &KeyCode, int Shift);
    void sprGrid_LeaveCell(int Col, int Row, int NewCol, int NewRow);
    void sprGrid_BlockSelected();
    void sprGrid_RightClick(int Col, int Row, int MouseX, int MouseY);
    // The format painter's paint over the block just selected, one undo step.
    void sprGrid_MouseUp(int Button);
    // A block dragged inside the grid: asks before cells are overwritten, records the target
    // (and a move's source) for Undo; cancels the drop when it could not be recorded.
    void sprGrid_DragDropBlock(const platform::grid::CellRange &source,
                               const platform::grid::CellRange &target,
                               bool Overwrite,
                               int Action,
                               bool &Cancel);

    CalcMemoHost &m_host;
    QWidget *m_page = nullptr;
    std::unique_ptr<platform::grid::Workbook> m_undoGrid;
    std::unique_ptr<clsSpread> m_spread;
    std::unique_ptr<CalcCommands> m_commands;
    std::unique_ptr<CellFormatCommands> m_format;
    std::unique_ptr<CalcMemoFind> m_find;
    std::unique_ptr<CellMouse> m_mouse;
    std::unique_ptr<CalcGridDrops> m_drops;
};

} // namespace qx
