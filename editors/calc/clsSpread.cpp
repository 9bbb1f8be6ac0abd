// clsSpread: creation, grid defaults, navigation, formula reference mode, the selection change,
// the function list, page-break lines and the global copy buffer.
#include "clsSpread.h"

#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "FunctionBar.h"
#include "GoToList.h"
#include "PageBreakLines.h"

#include <controls/SprSel.h>
#include <core/FastStringCopyUndReplaceBin.h>
#include <core/Global.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/GridCursors.h>
#include <platform/grid/GridMetrics.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/formula/Formula.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Twips.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;
using G::All;
using G::CellRange;
using G::FormatLayer;

namespace {

constexpr double StandardRowHeight = 12.54;
constexpr G::OleColor SelectionBack = 0xF5ECEA;
constexpr G::OleColor SelectionFore = 0x800000;

} // namespace

// Spr, sprUndo and the journal stay null until start() has run.
clsSpread::clsSpread(CalcMemoEditor &window)
    : m_window(window)
{
    FastStringCopyUndReplaceBin::ClearBuffer();
}

clsSpread::~clsSpread() = default;

// Spr has to be set before connectGrid(), which connects to it. Creating the journal resets the
// undo workbook, so records already in it are lost. Redraw stays off until Spr_SelChange or
// another routine switches it on.
void clsSpread::start(Grid &oSpr, Workbook &osprUndo)
{
    Spr = &oSpr;
    connectGrid();
    sprUndo = &osprUndo;
    m_journal = std::make_unique<UndoJournal>(osprUndo);
    sizeSnapshot();
    Spr->setRedraw(false);
}

// Meant to run once for a grid: connecting the same signals again would run each handler twice.
// The lambdas drop arguments that the handlers do not need and pass on the reference through which
// a handler answers the grid.
void clsSpread::connectGrid()
{
    connect(Spr, &Grid::SelChange, this, &clsSpread::Spr_SelChange);
    connect(Spr, &Grid::EditMode, this, &clsSpread::Spr_EditMode);
    connect(Spr, &Grid::KeyPress, this, &clsSpread::Spr_KeyPress);
    connect(Spr, &Grid::BlockSelected, this, &clsSpread::Spr_BlockSelected);
    connect(Spr, &Grid::LeaveCell, this, [this](int, int, int, int, bool &) { Spr_LeaveCell(); });
    connect(Spr, &Grid::BeforeEditMode, this, [this](int, int, int, int &, QVariant &cancel) {
        Spr_BeforeEditMode(cancel);
    });
    connect(Spr, &Grid::TextTipFetch, this, [this](int, int, int &, int &, QString &, bool &showTip) {
        Spr_TextTipFetch(showTip);
    });
}

G::Sheet &clsSpread::memoSheet()
{
    G::Workbook &book = Spr->workbook();
    // The addressed sheet may have been deleted since it was set; the active sheet then stands in,
    // and m_addressedSheet keeps its old number.
    return book.sheet(book.hasSheet(m_addressedSheet) ? m_addressedSheet : book.activeSheet());
}

void clsSpread::addressShownSheet()
{
    m_addressedSheet = Spr->workbook().activeSheet();
}

void clsSpread::addressSheet(int sheet)
{
    m_addressedSheet = Spr->workbook().hasSheet(sheet) ? sheet : Spr->workbook().activeSheet();
}

// Prepares the grid for a new memo (EmptyGrid) or for content already loaded. A new one is reset
// and ends with 100 rows and 100 columns in the standard font; a loaded one keeps its cells and
// gets its row heights adjusted. In both cases the grid is left hidden with redraw off, so showing
// it is up to the caller.
void clsSpread::InitSpread(bool EmptyGrid)
{
    Spr->setRedraw(false);
    if (EmptyGrid) {
        Spr->workbook().reset();
        // The reset discards the old sheets, so the addressed number must go back with it.
        m_addressedSheet = 1;
        G::Sheet &sheet = Spr->sheet();
        sheet.setMaxRows(0);
        sheet.setMaxColumns(0);
        sheet.setColumnWidth(All, 10);
    }
    Spr->hide();
    G::Sheet &sheet = Spr->sheet();
    // Dates from 1 January 1000 to 1 January 9000 (the texts "01011000" and "01019000").
    sheet.applyFormat({All, All, All, All},
                      FormatLayer()
                              .setDateMin(*G::CellText::dayFromDateText(u"01011000"_s))
                              .setDateMax(*G::CellText::dayFromDateText(u"01019000"_s)));
    Spr->setAllowDragDrop(true);
    Spr->setAllowUserFormulas(true);
    Spr->setFrameVisible(false);
    Spr->setEditEnterAction(Grid::EnterDown);
    Spr->setSelectionColors(SelectionBack, SelectionFore);
    // A scheme colour of 0 counts as not set and leaves the grid's own colour.
    if (Global::SchemeGridColor != 0)
        Spr->setGrayAreaColor(Global::SchemeGridColor);
    Spr->setTextOverflow(true);
    Spr->setActiveCellHighlight(1);
    Spr->pointer() = {All, All, All, All, false};
    if (EmptyGrid) {
        const QString font = Global::StdFontNames[1].isEmpty() ? u"Arial"_s
                                                               : Global::StdFontNames[1];
        const double size = Global::StdFontSizes[1] > 0 ? Global::StdFontSizes[1] : 10;
        sheet.applyFormat({All, All, All, All}, FormatLayer().setFontName(font).setFontSize(size));
        sheet.setMaxRows(100);
        sheet.setMaxColumns(100);
    } else {
        // Rows too low for their text grow to it, every other row gets the standard height.
        for (int r = 1; r <= sheet.maxRows(); ++r) {
            const double textHeight = G::GridMetrics::rowHeightNeeded(sheet, r);
            const double need = textHeight + 0.5;
            const bool oneLine = textHeight <= StandardRowHeight;
            if (oneLine || sheet.rowHeight(r) >= need) {
                if (sheet.rowHeight(r) != StandardRowHeight)
                    sheet.setRowHeight(r, StandardRowHeight);
            } else {
                sheet.setRowHeight(r, need);
            }
        }
    }
    Spr->pointer().blockMode = false;
    sheet.setName(u"Sheet1"_s);
    Spr->setSelectionColors(SelectionBack, SelectionFore);
    Spr->setAllowDragDrop(true);
    Spr->setCursorPicture(Grid::CursorDragArea, G::GridCursors::moveBlock());
    Spr->setCursorPicture(Grid::CursorColumnHeaders, G::GridCursors::columnHeader());
    Spr->setCursorPicture(Grid::CursorRowHeaders, G::GridCursors::rowHeader());
    for (const int kind : {Grid::CursorDragArea, Grid::CursorColumnHeaders, Grid::CursorRowHeaders})
        Spr->setCursorStyle(kind, Grid::CursorPicture);
    m_window.panFunc->clearAll();
    // Redraw stays off: the next selection change switches it on.
}

// Points the cell pointer at the active cell alone, and is false when its column or row is below
// 1. In that case redraw is switched on, so a caller that had turned painting off can simply
// return.
bool clsSpread::OnlyOneValidCell()
{
    G::CellPointer &p = Spr->pointer();
    p.col = Spr->activeCol();
    p.row = Spr->activeRow();
    p.blockMode = false;
    const bool valid = p.col > 0 && p.row > 0;
    if (!valid)
        Spr->setRedraw(true);
    return valid;
}

void clsSpread::CursorToActiveCell()
{
    Spr->pointer().col = Spr->activeCol();
    Spr->pointer().row = Spr->activeRow();
}

void clsSpread::GoToCell(int Col, int Row)
{
    Spr->pointer().col = Col;
    Spr->pointer().row = Row;
    // While all steps are replayed only the pointer moves; the active cell, the selection handling
    // and the toolbar are left alone for each step.
    if (ReplayAll)
        return;
    Spr->setActiveCell(Col, Row);
    // Called directly, so its work is done without relying on a signal from the grid.
    Spr_SelChange(Col, Row, Col, Row, 0, 0);
    m_window.UpdateGridTB(true);
}

// Switches formula reference mode, in which selecting cells writes a function call into the entry.
// Asking for the mode is not enough: it needs a single selected cell, otherwise it ends up off.
// Calling with false while it is already off still hides the markers and gives the grid the focus.
void clsSpread::setSelMode(bool bValue)
{
    FunctionBar &bar = *m_window.panFunc;
    // A step that throws a standard exception is skipped, so the later steps still run and the
    // markers and m_selMode end in agreement.
    const auto step = [](auto body) {
        try {
            body();
        } catch (const std::exception &) {
        }
    };
    const bool wasOn = m_selMode;
    // When the mode is requested again, the entry may hold a generated call. The kept text goes
    // back first, or the call would be kept as the original below.
    if (wasOn && bValue)
        step([&] { bar.txtFunc->setText(bar.txtFuncTag); });
    const G::CellRange s = Spr->selection();
    // Whole columns and rows are excluded by the All tests, since their bounds can be equal too.
    const bool singleCell = s.col == s.col2 && s.row == s.row2 && s.col != All && s.row != All;
    const bool mode = bValue && Spr->activeCol() >= 0 && Spr->activeRow() >= 0 && singleCell;
    if (mode) {
        step([&] {
            bar.txtFuncTag = bar.txtFunc->text();
            bar.txtFunc->setFocus(Qt::OtherFocusReason);
            const int length = int(bar.txtFunc->text().size());
            // The first character stays outside the selection: for "=A1+B1", 6 characters long,
            // the 5 after "=" are selected, and typing replaces only those. At most 255 are
            // selected.
            if (length > 1)
                bar.txtFunc->setSelection(1, std::min(length - 1, 255));
        });
    } else if (!bValue && wasOn) {
        // Back to the cell whose formula is being built, with the mode already off: the move
        // must not write a call of its own into the entry, which then gets its text back.
        m_selMode = false;
        step([&] {
            if (m_window.SprSel->Col > 0 && m_window.SprSel->Row > 0)
                Spr->setActiveCell(m_window.SprSel->Col, m_window.SprSel->Row);
        });
        step([&] { bar.txtFunc->setText(bar.txtFuncTag); });
    }
    bar.hovF[0]->setVisible(mode);
    bar.hovF[1]->setVisible(mode);
    bar.CancelApplyMarker = mode;
    if (!mode)
        step([&] { Spr->setFocus(Qt::OtherFocusReason); });
    m_selMode = mode;
}

bool clsSpread::userMaySelect() const
{
    const MemoSession &s = m_window.host().session();
    return s.rExp || s.rEdit;
}

void clsSpread::Spr_SelChange(int, int, int, int, int, int)
{
    // Setting the active cell below can raise this signal again; the flag stops the nested call.
    // Spr is null before start().
    if (!Spr || m_inSelChange)
        return;
    m_inSelChange = true;
    if (!userMaySelect()) {
        // A reader who may neither edit nor export gets no cell marked; our grid has no cell
        // (0, 0) to park on, so it keeps its cell, and every copy path checks the export right
        // itself. It still paints.
        Spr->setActiveCell(0, 0);
        Spr->setRedraw(true);
    } else if (m_selMode) {
        const CellRange s = Spr->sheet().resolve(Spr->selection());
        // The whole entry is replaced on each change, so dragging a larger block updates the call
        // instead of appending to it. With "SUM" in lblFunc the entry reads "=SUM(", the block's
        // address and ")".
        m_window.panFunc->txtFunc->setText(u"="_s + m_window.panFunc->lblFunc->text() + u"("_s
                                           + CellAddress::blockOf(s.col, s.row, s.col2, s.row2)
                                           + u")"_s);
    } else {
        Spr->setRedraw(true);
    }
    m_inSelChange = false;
}

void clsSpread::Spr_TextTipFetch(bool &showTip)
{
    showTip = false;
}

void clsSpread::ShowPopup(const QString &sWas, platform::CommandBars &Dock)
{
    if (sWas != u"popFuncList")
        return;
    const QWidget *picture = m_window.panFunc->picFunc;
    const QPoint topLeft = picture->mapToGlobal(QPoint(0, 0));
    // 315 twips are 21 pixels at 96 dpi, as an inch has 1440 twips.
    const int below = platform::twipsToPixels(315);
    Dock.ShowPopup(sWas, QPoint(topLeft.x() + 7, topLeft.y() + below));
}

// Works on the addressed sheet, which need not be the shown one. The cell pointer is left at 0, 0,
// so code that uses it afterwards has to set it again.
void clsSpread::ZeigePageBreakLinie(bool YN)
{
    G::RedrawGuard redraw(*Spr);
    G::Sheet &sheet = memoSheet();
    Spr->pointer() = {0, 0, 0, 0, false};
    PageBreakLines::showAll(sheet, YN);
}

// The bounds must be resolved cell numbers, since the size of the copy is calculated from them; -1
// for whole rows or columns would not work here. Note that rows come first in the parameters but
// columns first in CellRange.
void clsSpread::GlobalMerken(int Row, int Col, int Row2, int Col2)
{
    addressShownSheet();
    G::Workbook *copyGrid = m_window.host().SprGU();
    if (!copyGrid)
        return;
    const std::optional<QByteArray> block = saveMemoBlock({Col, Row, Col2, Row2});
    // The block is saved before the copy grid is reset, so a failure leaves the earlier copy and
    // the clipboard as they were.
    if (!block)
        return;
    copyGrid->reset();
    G::Sheet &target = copyGrid->sheet(1);
    // The copy starts at cell 1, 1 whatever its source: rows 3 to 5 and columns 2 to 3 give a
    // sheet of 3 rows and 2 columns.
    target.setMaxRows(Row2 - Row + 1);
    target.setMaxColumns(Col2 - Col + 1);
    const CellRange whole{1, 1, target.maxColumns(), target.maxRows()};
    copyGrid->loadBlock(1, whole, *block);
    // Taken from the copy after loading, so the clipboard text covers the same block as the copy
    // grid.
    QApplication::clipboard()->setText(target.clipText(whole));
}

} // namespace qx
