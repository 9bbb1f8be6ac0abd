/*
 * Carries out the calculation memo's grid commands, each chosen by its key. EditGRD stores a text
 * still being typed, stops the grid's redraw for the time of the command and hands the key to run,
 * which takes the first branch that matches and calls a method here or one of the neighbouring
 * command modules. The methods that change cells test the edit right, write a journal step through
 * clsSpread and work on the sheet. The outcome that run returns decides whether the closing steps
 * follow. A selection may hold All instead of a number, so code that loops over rows or columns
 * resolves it first.
 */
#include "CalcCommands.h"

#include "CalcCellCommands.h"
#include "CalcExport.h"
#include "CalcInsertions.h"
#include "CalcLinkCommands.h"
#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "CalcPrinting.h"
#include "CellFormatCommands.h"
#include "frmDlgRowColIns.h"
#include "frmDlgRowColSize.h"
#include "frmReplaceGrd.h"
#include "clsSpread.h"

#include <controls/SprSel.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/MSubclass.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/GridMetrics.h>
#include <platform/grid/SpreadGrid.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;
using G::All;
using G::CellRange;
using platform::CommandTool;

namespace {

// The frame colour is also a state: copy draws the frame in one of these two colours, and
// pasteSource later reads the colour to tell a copied block from a cut one.
constexpr int CopyGreen = 0x6400;
constexpr int CutRed = 0xFF;

// Compares the whole key, not a part of it, and ignores letter case: "rowsdel" matches "RowsDel",
// "Rows" does not.
bool is(const QString &key, std::initializer_list<QStringView> keys)
{
    for (QStringView k : keys)
        if (key.compare(k, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Block mode and redraw come back whatever a command leaves behind, also after a failure.
class CommandFrame final
{
public:
    // Holds a reference, so the grid must outlive the frame. Frames do not nest: the destructor
    // sets fixed values and does not put back what it found here.
    explicit CommandFrame(G::SpreadGrid &grid)
        : m_grid(grid)
    {
        m_grid.pointer().blockMode = true;
        m_grid.setRedraw(false);
    }
    ~CommandFrame()
    {
        m_grid.pointer().blockMode = false;
        m_grid.setRedraw(true);
    }
    // A copy would have a destructor of its own and would end block mode and turn redraw on while
    // the command is still running.
    CommandFrame(const CommandFrame &) = delete;
    CommandFrame &operator=(const CommandFrame &) = delete;

private:
    G::SpreadGrid &m_grid;
};

} // namespace

CalcCommands::CalcCommands(CalcMemoEditor &editor)
    : m_editor(editor)
{}

void CalcCommands::EditGRD(CommandTool &Command)
{
    G::SpreadGrid &grid = *m_editor.sprGrid;
    // Stays Done when the command fails before run returns, so the closing steps still follow
    // after a failure.
    Outcome outcome = Outcome::Done;
    {
        // The braces end the frame before close is reached, so the toolbars and the focus are
        // handled with redraw already on.
        const CommandFrame frame(grid);
        const bool completed = Global::Trap(u"frmMemo.EditGRD"_s, [&] {
            // The look-ups and synonyms work on the open cell editor's selection; every other
            // command works on the cells, so a text still being typed goes into its cell first.
            if (!grid.isEditing() || !CalcCellCommands::ReadsCellEditor(Command.key())) {
                m_editor.commitEdit();
                grid.setFocus(Qt::OtherFocusReason);
            }
            outcome = run(Command.key(), Command);
        });
        // A command that broke off halfway may have left the wait cursor on; it is taken back here
        // for all of them.
        if (!completed)
            MSubclass::Hourglass(false);
    }
    if (outcome == Outcome::Direct)
        return;
    close();
}

// Must run after the command, as the toolbars and the undo state are to show its result. The focus
// goes back to the grid last.
void CalcCommands::close()
{
    m_editor.UpdateGridTB(true);
    m_editor.spread().SetUndoRedoStatus();
    m_editor.sprGrid->setFocus(Qt::OtherFocusReason);
}

// Read from the session at each call and not kept, so a changed right counts from the next command
// on.
bool CalcCommands::mayEdit() const
{
    return m_editor.host().session().rEdit;
}

// The order of the branches matters: the keys named here are tested before the modules are asked,
// so a key known to both goes to the branch above. The private methods return nothing, and a
// command refused for lack of the edit right therefore ends as Done, with the closing steps.
CalcCommands::Outcome CalcCommands::run(const QString &key, CommandTool &Command)
{
    clsSpread &spread = m_editor.spread();
    if (is(key, {u"Insert", u"HotKeyEinfügen", u"InsertText"}))
        paste(key);
    else if (is(key, {u"Copy"}))
        copy(false);
    else if (is(key, {u"Cut"}))
        copy(true);
    else if (is(key, {u"RowsDel"}))
        deleteRowsOrColumns(false);
    else if (is(key, {u"ColsDel"}))
        deleteRowsOrColumns(true);
    else if (is(key, {u"CellContentDel", u"CellFormatDel", u"CellFullDel", u"DeleteSplit"}))
        clearCells(key);
    else if (is(key, {u"RowsInsOben", u"ColsInsLinks"})) {
        if (!mayEdit())
            return Outcome::Done;
        // The new row or column goes in at the start of the selection, and it is one, however many
        // are selected. With rows 4 to 6 and column 2 selected, "RowsInsOben" passes (4, 2, 1,
        // All) and "ColsInsLinks" passes (4, 2, All, 1).
        const CellRange s = m_editor.sprGrid->selection();
        if (is(key, {u"RowsInsOben"}))
            m_editor.SprRowsOrColsInsert(s.row, s.col, 1, All);
        else
            m_editor.SprRowsOrColsInsert(s.row, s.col, All, 1);
    } else if (is(key, {u"RowHide", u"RowShow"}))
        hideOrShow(false, is(key, {u"RowHide"}));
    else if (is(key, {u"ColHide", u"ColShow"}))
        hideOrShow(true, is(key, {u"ColHide"}));
    else if (is(key, {u"RowHeightIdeal"}))
        fitSizes(false);
    else if (is(key, {u"ColWidthIdeal"}))
        fitSizes(true);
    else if (is(key, {u"Undo", u"Rueckg", u"RueckgAlle"})) {
        // Three keys share the branch; "RueckgAlle" alone passes true. Redo below works the same
        // way with "WdhlngAlle".
        if (mayEdit())
            spread.DoUndo(is(key, {u"RueckgAlle"}));
    } else if (is(key, {u"Redo", u"Wdhlng", u"WdhlngAlle"})) {
        if (mayEdit())
            spread.DoRedo(is(key, {u"WdhlngAlle"}));
    } else if (is(key, {u"TSortUp", u"TSortDown"}))
        sort(is(key, {u"TSortUp"}));
    else if (is(key, {u"GridH", u"GridV", u"GridHeadH", u"GridHeadV"}))
        toggleView(key);
    else if (is(key, {u"RowFix", u"ColFix"}))
        freeze(key);
    else if (is(key, {u"RowOrColInsert", u"RowHeight", u"ColWidth", u"RowMax", u"ColMax"}))
        rowColDialog(key);
    else if (is(key, {u"TextReplace"}))
        showReplace();
    else if (is(key, {u"Chars"}))
        m_editor.formatCommands().DockClick(Command);
    else if (is(key, {u"TimeStamp", u"InsertDate", u"InsertTime"})) {
        // Not a real cell: the command ends at once, without the closing steps.
        if (mayEdit() && !CalcInsertions::Insert(m_editor, key, QDateTime::currentDateTime()))
            return Outcome::Direct;
    } else if (CalcExport::IsExportKey(key)) {
        // The grid paints while the export's dialogs are open; an export changes nothing, so
        // the toolbars, the undo state and the focus stay as they were.
        m_editor.sprGrid->pointer().blockMode = false;
        // CommandFrame sets the same two values again when it ends, so changing them early does
        // not upset it.
        m_editor.sprGrid->setRedraw(true);
        CalcExport::SpreadExport(m_editor, key);
        return Outcome::Direct;
    } else if (CalcLinkCommands::IsLinkKey(key))
        return CalcLinkCommands::Run(m_editor, Command) ? Outcome::Done : Outcome::Direct;
    else if (is(key, {u"Printing", u"PrintPreview"}))
        CalcPrinting::Run(m_editor, is(key, {u"Printing"}));
    else if (CalcCellCommands::IsCellKey(key)) {
        // As with the insertions and links above, false from the module means that the closing
        // steps are left out.
        if (!CalcCellCommands::Run(m_editor, key, Command))
            return Outcome::Direct;
    } else
        return Outcome::Unknown;
    return Outcome::Done;
}

// --- the clipboard ---------------------------------------------------------------------------

CalcCommands::PasteSource CalcCommands::pasteSource(const QString &key) const
{
    // Without text on the clipboard nothing is pasted, even if a copy or cut frame is still
    // visible.
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    if (!clip || !clip->hasText())
        return PasteSource::Nothing;
    // Plain text was asked for by name, so this test has to stand before those that would choose
    // the global copy.
    if (is(key, {u"InsertText"}))
        return PasteSource::Clipboard;
    // While a green or red frame is visible, its colour decides alone. Another colour, such as
    // that of the drop frame in CalcGridDrops, leads on to the comparison of the texts.
    const SprSel &frame = *m_editor.SprSel;
    if (frame.isVisible() && frame.Color() == CopyGreen)
        return PasteSource::GlobalCopy;
    if (frame.isVisible() && frame.Color() == CutRed)
        return PasteSource::GlobalCut;
    // The clipboard still holds the block copied inside the program when its text is that of
    // the copy grid; the clipboard is only read, so nothing else on it is lost.
    G::Workbook *copyGrid = m_editor.host().SprGU();
    if (copyGrid) {
        const G::Sheet &buffer = copyGrid->sheet(1);
        if (buffer.maxRows() > 0 && buffer.maxColumns() > 0) {
            // A CellRange takes the column before the row: a copy grid of 3 columns and 5 rows
            // gives {1, 1, 3, 5}. The whole sheet is compared, so its size has to be that of the
            // copied block.
            const QString copied = buffer.clipText({1, 1, buffer.maxColumns(), buffer.maxRows()});
            // The text cannot tell a cut from a copy, so a block whose red frame has gone is
            // pasted as a copy.
            if (copied.compare(clip->text(), Qt::CaseInsensitive) == 0)
                return PasteSource::GlobalCopy;
        }
    }
    return PasteSource::Clipboard;
}

// For the two global sources the call to clsSpread is the only insertion step here; for the
// clipboard's text the journal step and the paste are separate calls.
void CalcCommands::paste(const QString &key)
{
    if (!mayEdit())
        return;
    clsSpread &spread = m_editor.spread();
    G::SpreadGrid &grid = *m_editor.sprGrid;
    switch (pasteSource(key)) {
    case PasteSource::Nothing:
        return;
    case PasteSource::GlobalCopy:
        spread.AddUndoBeforeGlobalInsert(false);
        break;
    case PasteSource::GlobalCut:
        spread.AddUndoBeforeGlobalInsert(true);
        // Takes the red frame away, so that the next "Insert" does not find it and treat the same
        // block as cut again. After a copy the green frame stays, and the block can be pasted
        // repeatedly.
        m_editor.GridSelBorder(-1);
        break;
    case PasteSource::Clipboard:
        // Has to come before the paste, while the cells still hold their old contents.
        spread.AddUndoBeforeClipboardInsert();
        grid.clipboardPaste();
        break;
    }
    grid.sheet().recalculate();
}

void CalcCommands::copy(bool cut)
{
    if (m_editor.host().activeControlName() == u"treMemo")
        return;
    // The edit right alone allows both commands. With the read and export rights but no edit
    // right, a copy passes and a cut is refused.
    const MemoSession &s = m_editor.host().session();
    // A cut moves the cells at the paste; a copy hands them out, which needs the export right.
    if (cut ? !s.rEdit : !(s.rEdit || (s.rRead && s.rExp)))
        return;
    // The frame has to be drawn first: the block handed to GlobalMerken is read from the frame,
    // not from the selection.
    m_editor.GridSelBorder(cut ? CutRed : CopyGreen);
    const SprSel &f = *m_editor.SprSel;
    m_editor.spread().GlobalMerken(f.Row, f.Col, f.Row2, f.Col2);
}

// --- rows, columns and cells -----------------------------------------------------------------

void CalcCommands::deleteRowsOrColumns(bool columns)
{
    if (!mayEdit())
        return;
    G::Sheet &sheet = m_editor.sprGrid->sheet();
    const CellRange s = m_editor.sprGrid->selection();
    int r = s.row, c = s.col, r2 = s.row2, c2 = s.col2;
    if (columns) {
        // Whole columns go, whichever rows are selected, so the journal gets All as the end row.
        // Deleting rows does the same with the end column.
        int noRow2 = All;
        m_editor.spread().AddUndoDelete(true, r, c, noRow2, c2);
        // Both ends belong to the selection: columns 3 to 5 give 5 - 3 + 1 = 3 columns. The
        // journal step stands before this call because the contents are gone afterwards.
        sheet.deleteColumns(c, c2 - c + 1);
    } else {
        int noCol2 = All;
        m_editor.spread().AddUndoDelete(false, r, c, r2, noCol2);
        sheet.deleteRows(r, r2 - r + 1);
    }
    m_editor.GridSelBorder(-1);
}

void CalcCommands::clearCells(const QString &key)
{
    if (!mayEdit())
        return;
    G::Sheet &sheet = m_editor.sprGrid->sheet();
    clsSpread &spread = m_editor.spread();
    // Replaces All by real row and column numbers, which the journal step and the clearing then
    // share.
    const CellRange b = sheet.resolve(m_editor.sprGrid->selection());
    if (is(key, {u"CellContentDel"})) {
        spread.AddUndoContentDel(b.row, b.col, b.row2, b.col2);
        sheet.clearRange(b, G::ClearMode::DataOnly);
    } else {
        // "CellFullDel" and "DeleteSplit" both end in ClearMode::All; "CellFormatDel" leaves the
        // data in place.
        int r = b.row, c = b.col, r2 = b.row2, c2 = b.col2;
        spread.AddUndoData(r, c, r2, c2, 1);
        sheet.clearRange(b,
                         is(key, {u"CellFormatDel"}) ? G::ClearMode::FormatsOnly
                                                     : G::ClearMode::All);
    }
    m_editor.GridSelBorder(-1);
}

void CalcCommands::hideOrShow(bool columns, bool hide)
{
    if (!mayEdit())
        return;
    G::Sheet &sheet = m_editor.sprGrid->sheet();
    const CellRange s = m_editor.sprGrid->selection();
    // The journal gets the selection as it was made, the loops the resolved numbers, since they
    // could not count from or to All.
    const CellRange b = sheet.resolve(s);
    if (columns) {
        m_editor.spread().AddUndoCellHide(true, All, s.col, All, s.col2);
        m_editor.sprGrid->pointer().blockMode = false;
        // Each column in the range gets the same state. Hidden columns are brought back by
        // selecting across them: with 2 to 5 selected, 3 and 4 are shown again.
        for (int c = b.col; c <= b.col2; ++c)
            sheet.setColumnHidden(c, hide);
    } else {
        m_editor.spread().AddUndoCellHide(false, s.row, All, s.row2, All);
        m_editor.sprGrid->pointer().blockMode = false;
        for (int r = b.row; r <= b.row2; ++r)
            sheet.setRowHidden(r, hide);
    }
    m_editor.GridSelBorder(-1);
}

void CalcCommands::fitSizes(bool columns)
{
    if (!mayEdit())
        return;
    G::Sheet &sheet = m_editor.sprGrid->sheet();
    const CellRange s = m_editor.sprGrid->selection();
    const CellRange b = sheet.resolve(s);
    m_editor.sprGrid->pointer().blockMode = false;
    // A column or row without content keeps a size that shows it, not none at all.
    if (columns) {
        for (int c = b.col; c <= b.col2; ++c) {
            // Measured from the sheet and the column number alone, so the selected rows do not
            // limit which cells count.
            const double need = G::GridMetrics::columnWidthNeeded(sheet, c);
            sheet.setColumnWidth(c, need > 0 ? need : sheet.defaultColumnWidth());
        }
        m_editor.spread().AddUndoCellSize(true, All, b.col, All, b.col2);
    } else {
        for (int r = b.row; r <= b.row2; ++r) {
            const double need = G::GridMetrics::rowHeightNeeded(sheet, r);
            sheet.setRowHeight(r, need > 0 ? need : sheet.defaultRowHeight());
        }
        m_editor.spread().AddUndoCellSize(false, b.row, All, b.row2, All);
    }
}

void CalcCommands::sort(bool ascending)
{
    if (!mayEdit())
        return;
    G::Sheet &sheet = m_editor.sprGrid->sheet();
    const CellRange b = sheet.resolve(m_editor.sprGrid->selection());
    int r = b.row, c = b.col, r2 = b.row2, c2 = b.col2;
    // Without a journal step the sort is not done, as it could not be taken back.
    if (!m_editor.spread().AddUndoData(r, c, r2, c2, 1))
        return;
    // The rows are ordered by the first selected column, given as its number in the sheet: for
    // columns 3 to 5 the key is 3.
    sheet.sort(b, G::Axis::Rows, {{b.col, ascending}});
}

void CalcCommands::rowColDialog(const QString &key)
{
    if (!mayEdit())
        return;
    G::SpreadGrid &grid = *m_editor.sprGrid;
    grid.pointer().blockMode = false;
    QWidget *owner = grid.window();
    if (is(key, {u"RowOrColInsert"})) {
        frmDlgRowColIns::Run(m_editor, owner);
        return;
    }
    // "ColMax" is what remains when no test matches. A further key added to this branch in run
    // needs its own test here, or it opens the dialog in that mode.
    const quint8 mode = is(key, {u"RowHeight"})  ? frmDlgRowColSize::RowHeight
                        : is(key, {u"ColWidth"}) ? frmDlgRowColSize::ColWidth
                        : is(key, {u"RowMax"})   ? frmDlgRowColSize::RowMax
                                                 : frmDlgRowColSize::ColMax;
    // The dialog is destroyed when the method ends, so all its work has to happen inside Init.
    frmDlgRowColSize dialog(m_editor, owner);
    dialog.Init(mode);
}

// The QPointer becomes null when the window is deleted, and the next call then makes a new one.
void CalcCommands::showReplace()
{
    // One window per memo window, hidden between uses, and bound to this grid.
    if (!m_replaceWindow)
        m_replaceWindow = new frmReplaceGrd(m_editor, m_editor.page());
    // Showing a window that is already open does not bring it to the front, hence the two calls
    // that follow.
    m_replaceWindow->show();
    m_replaceWindow->raise();
    m_replaceWindow->activateWindow();
}

// --- the view ------------------------------------------------------------------------------

void CalcCommands::toggleView(const QString &key)
{
    if (!mayEdit())
        return;
    platform::CommandBars *dock = m_editor.host().mainDock();
    CommandTool *tool = dock ? dock->tool(key) : nullptr;
    G::Sheet &sheet = m_editor.sprGrid->sheet();
    const bool lines = is(key, {u"GridH", u"GridV"});
    const bool shown = is(key, {u"GridH"})       ? sheet.horizontalGridLines()
                       : is(key, {u"GridV"})     ? sheet.verticalGridLines()
                       : is(key, {u"GridHeadH"}) ? sheet.columnHeadersShown()
                                                 : sheet.rowHeadersShown();
    // The new state is the opposite of the tool's check mark (of the grid without a tool).
    const bool on = tool ? tool->Checked() == 0 : !shown;
    // The check mark is moved here together with the grid. A tool with Checked() 0 gives on = true
    // and is set to 1.
    if (tool)
        tool->setChecked(on ? 1 : 0);
    // Grid lines and headers have separate journal steps, both written before the sheet changes.
    if (lines)
        m_editor.spread().AddUndoGridShow();
    else
        m_editor.spread().AddUndoHeaderShow();
    if (is(key, {u"GridH"}))
        sheet.setHorizontalGridLines(on);
    else if (is(key, {u"GridV"}))
        sheet.setVerticalGridLines(on);
    else if (is(key, {u"GridHeadH"}))
        sheet.setColumnHeadersShown(on);
    else
        sheet.setRowHeadersShown(on);
}

void CalcCommands::freeze(const QString &key)
{
    if (!mayEdit())
        return;
    platform::CommandBars *dock = m_editor.host().mainDock();
    const CommandTool *tool = dock ? dock->tool(key) : nullptr;
    // The tool's caption decides, not the sheet: "Freeze Panes" freezes, while another caption or
    // a missing tool releases.
    const bool on = tool && tool->Caption().compare(u"Freeze Panes"_s, Qt::CaseInsensitive) == 0;
    m_editor.spread().AddUndoFrozenRowsCols();
    G::Sheet &sheet = m_editor.sprGrid->sheet();
    // The number of the active row serves as the count: with row 3 active, rows 1 to 3 are frozen,
    // the active one included. 0 releases them.
    if (is(key, {u"RowFix"}))
        sheet.setFrozenRows(on ? m_editor.sprGrid->activeRow() : 0);
    else
        sheet.setFrozenColumns(on ? m_editor.sprGrid->activeCol() : 0);
}

} // namespace qx
