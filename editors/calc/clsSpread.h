// clsSpread: the logic of the calculation memo in a memo window's grid: its defaults, the tests
// of typed input, navigation, formula reference mode, the undo and redo journal with its record
// types, and the handling of cell input. One per memo window, bound to the window's grid and
// hidden undo grid by start().
#pragma once

#include "UndoJournal.h"

#include <QObject>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>

class QVariant;

namespace qx::platform {
class CommandBars;
namespace grid {
class FormatLayer;
class Sheet;
struct CellFormat;
class SpreadGrid;
class Workbook;
struct CellRange;
} // namespace grid
} // namespace qx::platform

namespace qx {

class CalcMemoEditor;

class clsSpread final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(clsSpread)

public:
    using Grid = platform::grid::SpreadGrid;
    using Workbook = platform::grid::Workbook;

    explicit clsSpread(CalcMemoEditor &window);
    ~clsSpread() override;

    // Binds the memo grid (its events arrive here) and the hidden undo grid; redraw off.
    void start(Grid &oSpr, Workbook &osprUndo);
    Grid *Spr = nullptr;
    Workbook *sprUndo = nullptr;
    // True while the journal undoes or redoes all steps at once.
    bool ReplayAll = false;

    static const std::array<QString, 8> OperatorPrefixes;
    // English name and "(", "|", German name and "("; only the English half is read.
    static const std::array<QString, 99> FunctionNamePairs;

    // --- grid defaults, formulas, typed input (clsSpread.cpp, clsSpread_Input.cpp) ----------
    void InitSpread(bool EmptyGrid);
    static bool IsThisFormula(const QString &FormulaFieldValue, const QString &US_Formelname);
    static bool IsTextFormula(const QString &US_Formelname);
    // The formula without its "=", function names after an operator in the table's upper-case
    // English form; Convert2English changes nothing.
    static QString CellFormelDeuEngl(const QString &CellFormel, bool Convert2English);
    static bool IsTimeText(const QString &text);
    // True for a date with two "." or two ","; the text becomes the regional short date.
    static bool IsDateText(QString &text);
    static void DecimalPlaces(const QString &text, quint8 &places);

    // --- navigation and formula reference mode --------------------------------------------
    bool OnlyOneValidCell();
    void CursorToActiveCell();
    void GoToCell(int Col, int Row);
    bool SelMode() const { return m_selMode; }
    void setSelMode(bool bValue);
    // The grid's selection change; also called directly. Reads the grid, not its arguments.
    void Spr_SelChange(
            int BlockCol, int BlockRow, int BlockCol2, int BlockRow2, int CurCol, int CurRow);
    void ShowPopup(const QString &sWas, platform::CommandBars &Dock);
    void ZeigePageBreakLinie(bool YN);
    // The main window's status pane "StatMsg".
    void setStatusMessage(const QString &text);
    // The block with its formats into the main window's copy grid and as text on the clipboard.
    void GlobalMerken(int Row, int Col, int Row2, int Col2);
    void ZuletztGemerktesAnCellPosEinfuegen() {}

    // --- the journal (clsSpread_Journal.cpp) ------------------------------------------------
    bool CanUndo() const;
    bool CanRedo() const;
    void DoUndo(bool Alle);
    void DoRedo(bool Alle);
    void ResetUndo();
    // Undo and Redo from the journal; Save while the user may edit and a step is there (or the
    // journal is full).
    void SetUndoRedoStatus();
    // Keeps a block of the memo grid as a record of type Aktion; Col2 -1 whole rows, Row2 -1
    // whole columns (resolved into the caller's variables).
    // False when the block could not be kept: no record was made.
    bool AddUndoData(int &Row, int &Col, int &Row2, int &Col2, quint8 Aktion);
    void AddUndoGemerkteCell();
    // A block of the memo grid onto the work sheet, with a header of the type.
    void SaveBlockToWorkSheet(int row, int col, int row2, int col2, quint8 type);
    UndoJournal &journal() { return *m_journal; }

    // --- record writers (clsSpread_Records.cpp) ---------------------------------------------
    void AddUndoBeforeClipboardInsert();
    // The record of the block that pasting the text at the active cell fills.
    void AddUndoBeforeTextInsert(const QString &text);
    void AddUndoCellInsert(int Row, int Col, int AnzahlRows, int AnzahlCols);
    void AddUndoDelete(bool IsCol, int &Row, int &Col, int &Row2, int &Col2);
    void AddUndoCellSize(bool IsCol, int Row, int Col, int Row2, int Col2);
    void AddUndoCellHide(bool IsCol, int Row, int Col, int Row2, int Col2);
    void AddUndoAlign(int Row, int Col, int Row2, int Col2);
    void AddUndoCellColor(int Row, int Col, int Row2, int Col2);
    void AddUndoMultiline(int Row, int Col, int Row2, int Col2);
    void AddUndoContentDel(int Row, int Col, int Row2, int Col2);
    void AddUndoCellSpan(int Row, int Col, int Row2, int Col2);
    void AddUndoPageBreak(int Row, int Col);
    // False when the cell could not be kept: no record was made.
    bool AddUndoInsertImg(int Row, int Col);
    bool AddUndoDragDrop(int Row,
                         int Col,
                         int Row2,
                         int Col2,
                         int QuellRow,
                         int QuellCol,
                         int QuellRow2,
                         int QuellCol2);
    // The paste from the global copy buffer, with its record; MitClearRange after a cut.
    void AddUndoBeforeGlobalInsert(bool MitClearRange);
    void AddUndoGridShow();
    void AddUndoHeaderShow();
    void AddUndoFrozenRowsCols();
    void AddUndoGoToBox(const QString &sStringkette);

    // --- cell input (clsSpread_Edit.cpp) ----------------------------------------------------
    void Spr_EditMode(int Col, int Row, int Mode, bool ChangeMade);
    // The status text of a selected block: mean, count and total of its numbers, or the help
    // hint when it holds none.
    static QString StatisticsText(const platform::grid::Sheet &sheet,
                                  const platform::grid::CellRange &block);

private:
    platform::grid::Sheet &memoSheet();
    // A paste that runs past the sheet's last row or column grows the sheet, as an insertion
    // does, so that nothing pasted or moved is cut off.
    void makeRoomFor(int row2, int col2);
    bool userMaySelect() const;
    void connectGrid();
    void Spr_TextTipFetch(bool &showTip);
    void Spr_KeyPress(int &KeyAscii);
    void Spr_BlockSelected(int BlockCol, int BlockRow, int BlockCol2, int BlockRow2);
    void Spr_LeaveCell();
    void Spr_BeforeEditMode(QVariant &cancel);
    void setSortCommandsEnabled(bool enabled);

    // Journal helpers.
    std::optional<QByteArray> saveMemoBlock(const platform::grid::CellRange &block);
    // The block of the record at the pointer into the memo grid's block.
    void loadRecordBlockInto(int row, int col, int row2, int col2);
    void runUndo(const UndoHeader &h);
    void runRedo(const UndoHeader &h);
    void setHourglass(bool on);
    void addressShownSheet();
    void addressSheet(int sheet);
    void sizeSnapshot();
    double knownWidth(int col) const;
    double knownHeight(int row) const;

    // Restore routines; the same routine serves undo and redo unless named otherwise.
    void RestoreCellData(int row, int col, int row2, int col2, quint8 type = 1);
    void UndoCellInsert(const UndoHeader &h);
    void RedoCellInsert(const UndoHeader &h);
    bool isRowRecord(const UndoHeader &h);
    void UndoDelete(const UndoHeader &h);
    void RedoDelete(const UndoHeader &h);
    // The record of type 4 or 5 for columns or rows, with the whole sheet's bounds resolved.
    void newBandRecord(quint8 type, bool IsCol, int &Row, int &Col, int &Row2, int &Col2);
    void RestoreCellSize(const UndoHeader &h);
    void RestoreCellHide(const UndoHeader &h);
    // Types 6 and 8 keep some properties of each cell of the block.
    using FormatOf = platform::grid::FormatLayer (*)(const platform::grid::CellFormat &);
    void addCellFormatRecord(quint8 type,
                             const platform::grid::CellRange &block,
                             FormatOf properties);
    void swapCellFormats(const UndoHeader &h, FormatOf properties);
    void RestoreAlign(const UndoHeader &h);
    void RestoreCellColor(const UndoHeader &h);
    void RestoreMultiline(const UndoHeader &h);
    void RestoreContentDel(const UndoHeader &h, bool undo);
    void RestoreCellSpan(const UndoHeader &h);
    void RestorePageBreak(const UndoHeader &h);
    void RestoreInsertImg(const UndoHeader &h);
    void RestoreDragDrop(const UndoHeader &h, bool undo);
    void UndoGlobalInsert(const UndoHeader &h);
    void RedoGlobalInsert(const UndoHeader &h);
    void RestoreGridShow();
    void RestoreFrozenRowsCols();
    void RestoreGoToBox();
    void RestoreHeaderShow();
    void InsertGlobalBlock(int row, int col, int row2, int col2);
    void CopyMarkedBlockToSelection();

    // Cell input helpers.
    void takeEditSnapshot(int col, int row);
    // The number format of the snapshot: decimals and the thousands separator.
    platform::grid::FormatLayer startNumberFormat() const;
    void classifyTypedText(int col, int row);
    void classifyFormula(int col, int row, const QString &typed);
    void classifyNumberLike(int col, int row, const QString &typed);
    void classifyText(int col, int row, const QString &typed);
    void restoreTypeOfFormulaCell(int col, int row, const QString &typed);

    CalcMemoEditor &m_window;
    std::unique_ptr<UndoJournal> m_journal;
    bool m_selMode = false;
    int m_addressedSheet = 1; // the memo grid's sheet for property access
    bool m_inSelChange = false;

    // The column widths and row heights as the journal last saw them: a size change is recorded
    // after it happened, and its old size comes from here.
    struct Sizes
    {
        std::map<int, double> widths;
        std::map<int, double> heights;
        double defaultWidth = 10;
        double defaultHeight = 12.54;
    };
    Sizes m_sizes;

    // The snapshot of the cell whose editor opened last.
    int EditStartType = 1;
    QString EditStartThousandsSep;
    int EditStartDecimals = 0;
    bool EditStartShowSep = false;
    QString EditStartText;
    QString EditFormula;
    // The editor opened on a formula: the cell was made a plain cell for it.
    bool m_editOnFormula = false;
};

} // namespace qx
