/*
 * Runs the grid of a calculation memo: it builds the widgets, passes the grid's events to helper
 * objects, keeps the toolbars in step with the current cell, and loads and saves the content. The
 * toolbars are filled from the grid's pointer, so handlers set the pointer before they call
 * UpdateGridTB. Undo steps go through clsSpread, and the session's rEdit decides what the user may
 * change. For saving, contentRows delivers the data and afterSave then starts a fresh undo history
 * and drops the mark of a new memo.
 */
#include "CalcMemoEditor.h"

#include "CalcCellCommands.h"
#include "CalcCommands.h"
#include "CalcGridDrops.h"
#include "CalcMemoContent.h"
#include "CalcMemoFind.h"
#include "CalcMemoHost.h"
#include "CellFormatCommands.h"
#include "CellMouse.h"
#include "FunctionBar.h"
#include "GoToList.h"
#include "clsSpread.h"
#include "frmSprFormatVorlage.h"

#include <controls/SprSel.h>
#include <core/FormatPainterData.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalStyling.h>
#include <core/MSubclass.h>
#include <memosession/GridFormatPainter.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoPageSetup.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/GridError.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBConvert.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;
using G::CellRange;
using platform::CommandTool;
using platform::IgnoreErrors;

namespace {

enum : int { KeyEnter = 13, KeyDelete = 46, ShiftOnly = 1 };

} // namespace

CalcMemoEditor::CalcMemoEditor(CalcMemoHost &host, QWidget *pageParent)
    : m_host(host)
    , m_undoGrid(std::make_unique<G::Workbook>())
{
    // The order matters: the helpers take this editor by reference and need its widgets, and the
    // events are connected last so that no handler runs before the helper it calls exists.
    createWidgets(pageParent);
    m_spread = std::make_unique<clsSpread>(*this);
    m_spread->start(*sprGrid, *m_undoGrid);
    m_commands = std::make_unique<CalcCommands>(*this);
    m_format = std::make_unique<CellFormatCommands>(*this);
    m_find = std::make_unique<CalcMemoFind>(*this);
    m_mouse = std::make_unique<CellMouse>(*this);
    m_drops = std::make_unique<CalcGridDrops>(*this);
    connectGridEvents();
}

CalcMemoEditor::~CalcMemoEditor()
{
    // The grid goes with its page; its last events must not reach the logic any more.
    if (sprGrid)
        sprGrid->disconnect(this);
    if (sprGrid && m_spread)
        sprGrid->disconnect(m_spread.get());
}

void CalcMemoEditor::createWidgets(QWidget *pageParent)
{
    // The page is the Qt parent of the bar, the grid and the frame, so they are deleted along with
    // it.
    m_page = new QWidget(pageParent);
    m_page->setObjectName(u"fraGrid"_s);
    auto *layout = new QVBoxLayout(m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panFunc = new FunctionBar(*this, m_page);
    layout->addWidget(panFunc);
    sprGrid = new G::SpreadGrid(m_page);
    sprGrid->setObjectName(u"sprGrid"_s);
    layout->addWidget(sprGrid, 1);
    // The frame stays out of the layout because it lies over the grid; GridSelBorderRefresh gives
    // it its geometry.
    SprSel = new qx::SprSel(m_page);
    SprSel->hide(); // until a block is marked
}

void CalcMemoEditor::connectGridEvents()
{
    using Grid = G::SpreadGrid;
    connect(sprGrid, &Grid::KeyDown, this, &CalcMemoEditor::sprGrid_KeyDown);
    connect(sprGrid, &Grid::KeyUp, this, &CalcMemoEditor::sprGrid_KeyUp);
    connect(sprGrid, &Grid::LeaveCell, this, [this](int c, int r, int nc, int nr, bool &) {
        sprGrid_LeaveCell(c, r, nc, nr);
    });
    connect(sprGrid, &Grid::BlockSelected, this, [this](int, int, int, int) {
        sprGrid_BlockSelected();
    });
    // A click or a key after a block: the box names the one cell now selected.
    connect(sprGrid, &Grid::SelChange, this, [this](int, int, int, int, int, int) {
        // While references are being picked for a formula, the box is left alone.
        if (!m_spread->SelMode())
            panFunc->refreshGoToText(sprGrid->activeCol(), sprGrid->activeRow());
        IgnoreErrors([&] { showBlockCommands(); });
    });
    connect(sprGrid, &Grid::RightClick, this, [this](int, int c, int r, int x, int y) {
        sprGrid_RightClick(c, r, x, y);
    });
    // A failing step of the click or the move leaves the rest of it to run.
    connect(sprGrid, &Grid::Click, this, [this](int c, int r) {
        IgnoreErrors([&] { m_mouse->Click(c, r); });
    });
    connect(sprGrid, &Grid::MouseMove, this, [this](int, int, double x, double y) {
        IgnoreErrors([&] { m_mouse->MouseMove(x, y); });
    });
    connect(sprGrid, &Grid::DblClick, this, [this](int c, int r) {
        Global::Trap(u"clsSpread.Spr_DblClick"_s, [&] { CalcCellCommands::ShowPicture(*this, c, r); });
    });
    connect(sprGrid, &Grid::MouseUp, this, [this](int button, int, double, double) {
        Global::Trap(u"frmMemo.sprGrid_MouseUp"_s, [&] { sprGrid_MouseUp(button); });
    });
    connect(sprGrid, &Grid::DragDropBlock, this,
            [this](int c, int r, int c2, int r2, int nc, int nr, int nc2, int nr2, bool overwrite,
                   int &action, bool, bool &cancel) {
                // The left side runs first and may set cancel itself through the reference. A
                // handler that fails makes Trap return false, which cancels the drop as well, so
                // cells are not moved without a recorded step.
                cancel = !Global::Trap(u"frmMemo.sprGrid_DragDropBlock"_s, [&] {
                    sprGrid_DragDropBlock({c, r, c2, r2}, {nc, nr, nc2, nr2}, overwrite, action,
                                          cancel);
                }) || cancel;
            });
    connect(sprGrid, &Grid::ColWidthChange, this, &CalcMemoEditor::sprGrid_ColWidthChange);
    connect(sprGrid, &Grid::RowHeightChange, this, &CalcMemoEditor::sprGrid_RowHeightChange);
    connect(sprGrid, &Grid::SheetChanged, this, &CalcMemoEditor::sprGrid_SheetChanged);
    connect(sprGrid, &Grid::GotFocus, this, [this] { sprGrid->setActiveCellHighlight(2); });
    connect(sprGrid, &Grid::LostFocus, this, [this] { sprGrid->setActiveCellHighlight(1); });
    connect(sprGrid, &Grid::TopLeftChange, this, [this](int, int, int, int) {
        // Scrolling moves the cells under the frame, so its edges have to be worked out again.
        sprGrid->setRedraw(true);
        if (SprSel->isVisible())
            GridSelBorderRefresh();
    });
}

void CalcMemoEditor::FormatPainterPick()
{
    // GridSelBorder is handed over as a callback, so Pick chooses the frame's colour while the
    // editor keeps control of the frame.
    GridFormatPainter::Pick(*sprGrid, [this](int Farbe) { GridSelBorder(Farbe); });
}

void CalcMemoEditor::sprGrid_MouseUp(int Button)
{
    platform::CommandTool *painter = Global::FormatPainterTool;
    // A release of the mouse paints only while the painter tool is checked; otherwise this handler
    // does nothing and the frame stays.
    if (Button != 1 || !painter || painter->Checked() != 1 || !m_host.session().rEdit)
        return;
    GridSelBorder(-1);
    {
        // The guard lives just for this block, so it has ended by the time the toolbars are
        // refreshed below.
        const G::RedrawGuard redraw(*sprGrid);
        const G::CellRange target = GridFormatPainter::PaintTarget(*sprGrid,
                                                                   Global::FormatPainterData);
        int r = target.row, c = target.col, r2 = target.row2, c2 = target.col2;
        // The undo call comes before Paint, because afterwards the old formats of the target are
        // gone from the sheet.
        m_format->SetFontWithUndo(u"Chars"_s, 0, r, c, r2, c2);
        GridFormatPainter::Paint(sprGrid->sheet(), target, Global::FormatPainterData);
        // A double click on the button set it for more than one use.
        if (painter->Parameter().toString().compare(u"ALWAYS"_s, Qt::CaseInsensitive) != 0) {
            painter->setChecked(0);
            sprGrid->setCursorStyle(G::SpreadGrid::CursorCells, G::SpreadGrid::CursorDefault);
        }
    }
    UpdateGridTB(true);
    m_spread->SetUndoRedoStatus();
}

// Decides whether a block dragged inside the grid may be dropped; no cell is moved here. The tests
// run in the order edit right, overwrite question, undo step, and failing one of them sets Cancel
// and ends the handler. The undo step is therefore recorded only for a drop the user has agreed
// to.
void CalcMemoEditor::sprGrid_DragDropBlock(const G::CellRange &source,
                                           const G::CellRange &target,
                                           bool Overwrite,
                                           int Action,
                                           bool &Cancel)
{
    enum : int { OkCancelExclamation = 1 + 48, AnswerOk = 1 };
    if (!m_host.session().rEdit) {
        Cancel = true;
        return;
    }
    if (Overwrite
        && Global::ShowMsg(u"Do wish to over-write the contents of the cells in the destination "
                           u"area?"_s,
                           OkCancelExclamation,
                           QApplication::applicationDisplayName())
                   != AnswerOk) {
        Cancel = true;
        return;
    }
    // The grid keeps the keys after the question.
    if (Overwrite)
        sprGrid->setFocus(Qt::OtherFocusReason);
    // A copy leaves its source alone: only the target comes back on Undo.
    constexpr int NoSource = -6;
    // Only a move empties its source, so only then does the undo step need the source range as
    // well as the target.
    const bool move = Action == G::SpreadGrid::BlockMove;
    if (!m_spread->AddUndoDragDrop(target.row, target.col, target.row2, target.col2,
                                   move ? source.row : NoSource, move ? source.col : NoSource,
                                   move ? source.row2 : NoSource,
                                   move ? source.col2 : NoSource)) {
        Cancel = true;
        return;
    }
    m_spread->SetUndoRedoStatus();
    // No header keeps a bold mark from before the drop.
    G::Sheet &sheet = sprGrid->sheet();
    // Ranges are given as column, row, column, row: this line covers column 0, the row headers,
    // and the next one row 0, the column headers.
    sheet.applyFormat({0, G::All, 0, G::All}, G::FormatLayer().setBold(false));
    sheet.applyFormat({G::All, 0, G::All, 0}, G::FormatLayer().setBold(false));
}

void CalcMemoEditor::EditGRD(CommandTool &Command)
{
    m_commands->EditGRD(Command);
}

// Handles a click on the format bar. The whole command runs inside Trap, and the toolbars are
// refreshed at the end even when it failed, so they show what the cell really holds.
void CalcMemoEditor::GridDockClick(CommandTool &Command)
{
    const bool done = Global::Trap(u"Format Table Text"_s, [&] {
        GridSelBorder(-1);
        const QString key = Command.key();
        if (key.compare(u"FontName"_s, Qt::CaseInsensitive) == 0
            || key.compare(u"FontSize"_s, Qt::CaseInsensitive) == 0) {
            // For the two font boxes the text typed or chosen is copied into the tool's tag before
            // the command is passed on.
            Command.setTag(Command.Text());
            m_format->DockClick(Command);
        } else if (key.compare(u"TableTemplate"_s, Qt::CaseInsensitive) == 0) {
            if (m_host.session().rEdit) {
                frmSprFormatVorlage dialog(*this, sprGrid->window());
                platform::ModalWait::Exec(dialog, u"tablestyle"_s);
            }
            // The active cell is visited again whether or not the dialog was allowed to open.
            m_spread->GoToCell(sprGrid->activeCol(), sprGrid->activeRow());
        } else {
            m_format->DockClick(Command);
        }
    });
    // A command broken off by an error may have left the wait cursor on.
    if (!done)
        MSubclass::Hourglass(false);
    UpdateGridTB(true);
}

// --- the memo window's routines -------------------------------------------------------------

void CalcMemoEditor::UpdateGridTB(bool SetActiveCell)
{
    // Refreshes the toolbars, the status panes and the function bar from the cell at the grid's
    // pointer. The steps are wrapped in IgnoreErrors one by one, so a failing step does not stop
    // the later ones, above all the last, which switches drawing of the bars back on. Code that
    // changes several things at once can hold the refresh back through AllowUpdateToolbar, as
    // LinkInsert does.
    MemoSession &session = m_host.session();
    if (!session.AllowUpdateToolbar)
        return;
    platform::CommandBars *dock = m_host.mainDock();
    IgnoreErrors([&] {
        if (dock)
            dock->setRedraw(false);
        m_host.DockFormat().setRedraw(false);
    });
    IgnoreErrors([&] { m_host.SetRechte(false); });
    IgnoreErrors([&] {
        // sprGrid_LeaveCell passes false here: it has already set the pointer to the cell being
        // entered, and taking over the active cell could put the old one back.
        if (SetActiveCell) {
            sprGrid->pointer().col = sprGrid->activeCol();
            sprGrid->pointer().row = sprGrid->activeRow();
        }
    });
    if (dock) {
        // The row, split and character commands and the format painter are also off while the memo
        // tree has the focus, whereas Cut, Copy and Insert depend on the rights alone, and Insert
        // on a text in the clipboard.
        const bool e = m_host.activeControlName().compare(u"treMemo"_s, Qt::CaseInsensitive) != 0
                       && session.rEdit;
        const QMimeData *clip = QApplication::clipboard()->mimeData();
        const bool canPaste = clip && clip->hasText();
        const struct
        {
            const char16_t *key;
            bool enabled;
        } states[] = {
                {u"SubRowOrColDel", e},
                {u"DeleteSplit", e},
                {u"Cut", session.rEdit},
                {u"Copy", (session.rRead && session.rExp) || session.rEdit},
                {u"Insert", canPaste && session.rEdit},
                {u"Chars", e},
        };
        for (const auto &s : states)
            IgnoreErrors([&] {
                if (CommandTool *tool = dock->tool(QString::fromUtf16(s.key)))
                    tool->setEnabled(s.enabled);
            });
        IgnoreErrors([&] {
            if (Global::FormatPainterTool)
                Global::FormatPainterTool->setEnabled(e);
        });
        IgnoreErrors([&] { showViewState(*dock); });
        IgnoreErrors([&] { showPosition(*dock); });
    }
    IgnoreErrors([&] { showCellFormat(m_host.DockFormat()); });
    IgnoreErrors([&] { showBlockCommands(); });
    IgnoreErrors([&] { panFunc->refreshFromCell(); });
    IgnoreErrors([&] {
        if (dock)
            dock->setRedraw(true);
        m_host.DockFormat().setRedraw(true);
    });
}

void CalcMemoEditor::showBlockCommands()
{
    // A table format needs a block to lay its header, bands and footer over.
    if (CommandTool *tool = m_host.DockFormat().tool(u"TableTemplate"_s))
        tool->setEnabled(m_host.session().rEdit && sprGrid->isBlockSelected());
}

void CalcMemoEditor::showPosition(platform::CommandBars &dock)
{
    // The status panes name the cell the bars show, as they name the caret's place in a text.
    const int col = sprGrid->pointer().col, row = sprGrid->pointer().row;
    // On a header or a whole row or column there is no single cell to name, so the panes keep
    // their last text.
    if (col < 1 || row < 1)
        return;
    if (CommandTool *pane = dock.tool(u"StatZe"_s))
        pane->setText(u"Row "_s + QString::number(row));
    if (CommandTool *pane = dock.tool(u"StatSp"_s))
        pane->setText(u"Col "_s + QString::number(col));
}

void CalcMemoEditor::showViewState(platform::CommandBars &dock)
{
    // The view commands toggle from their check marks and the freeze commands decide by their
    // captions: both follow the memo shown.
    const G::Sheet &sheet = sprGrid->sheet();
    const struct
    {
        const char16_t *key;
        bool on;
    } checks[] = {{u"GridH", sheet.horizontalGridLines()},
                  {u"GridV", sheet.verticalGridLines()},
                  {u"GridHeadH", sheet.columnHeadersShown()},
                  {u"GridHeadV", sheet.rowHeadersShown()}};
    for (const auto &c : checks)
        if (CommandTool *tool = dock.tool(QString::fromUtf16(c.key)))
            tool->setChecked(c.on ? 1 : 0);
    const auto caption = [](int frozen) {
        return frozen > 0 ? u"Unfreeze Panes"_s : u"Freeze Panes"_s;
    };
    if (CommandTool *tool = dock.tool(u"RowFix"_s))
        tool->setCaption(caption(sheet.frozenRows()));
    if (CommandTool *tool = dock.tool(u"ColFix"_s))
        tool->setCaption(caption(sheet.frozenColumns()));
}

void CalcMemoEditor::showCellFormat(platform::CommandBars &bar)
{
    const G::CellPointer &p = sprGrid->pointer();
    const G::Sheet &sheet = sprGrid->sheet();
    // The pointer can hold a negative index, and the format is then read from index 0: column -1,
    // row 5 reads column 0, row 5.
    const G::CellFormat f = sheet.format(std::max(p.col, 0), std::max(p.row, 0));
    // keep-in-sync: number-format-commands (the split button's list)
    static const char16_t *const Formats[] = {u"fUni", u"fDez0", u"fDezTPunkt", u"fGeld",
                                              u"fProz", u"fDat", u"fZeit", u"fURL", u"fChk",
                                              u"fStatic"};
    // Counts from 1 into the list above, with the first entry as the fallback for types not named
    // below. A number with separators gives 3, so the entry used is Formats[2], "fDezTPunkt". A
    // change to the list's order has to be matched in this switch.
    int position = 1;
    switch (f.type) {
    case G::CellType::Date:
        position = 6;
        break;
    case G::CellType::Float:
    case G::CellType::Number:
        position = f.showSeparator ? 3 : 2;
        break;
    case G::CellType::StaticText:
        // Links and plain static cells share one cell type, so the formula tells them apart: 8 for
        // a "url(" formula, 10 otherwise.
        position = sheet.formula(p.col, p.row).startsWith(u"url("_s, Qt::CaseInsensitive) ? 8
                                                                                          : 10;
        break;
    case G::CellType::Time:
        position = 7;
        break;
    case G::CellType::CheckBox:
        position = 9;
        break;
    case G::CellType::Currency:
        position = 4;
        break;
    case G::CellType::Percent:
        position = 5;
        break;
    default:
        break;
    }
    if (CommandTool *split = bar.tool(u"splFormat"_s)) {
        split->setParameter(position);
        // The split button takes over the picture of the matching entry, so it shows the format of
        // the current cell.
        if (const CommandTool *entry = bar.tool(QString::fromUtf16(Formats[position - 1])))
            split->setPicture(entry->PictureName(), entry->Picture());
    }
    const struct
    {
        const char16_t *key;
        bool pressed;
    } states[] = {{u"Bold", f.bold},
                  {u"Italic", f.italic},
                  {u"Underline", f.underline},
                  {u"Strikeout", f.strikeout},
                  {u"AlignLeft", f.hAlign == G::AlignLeft},
                  {u"Center", f.hAlign == G::AlignCenter},
                  {u"AlignRight", f.hAlign == G::AlignRight},
                  {u"Multiline", f.wordWrap}};
    for (const auto &s : states)
        if (CommandTool *tool = bar.tool(QString::fromUtf16(s.key)))
            tool->setChecked(GlobalStyling::BoolToCheck(s.pressed));
    if (CommandTool *name = bar.tool(u"FontName"_s))
        name->setText(f.fontName);
    if (CommandTool *size = bar.tool(u"FontSize"_s)) {
        // A size that cannot be converted counts as 0, and 0 is shown as "10".
        const int points = platform::vb::CInt(f.fontSize).value_or(qint16(0));
        size->setText(points == 0 ? u"10"_s : QString::number(points));
    }
}

// Shows the blinking frame in the given colour, or hides it and stops its timer for -1. One colour
// stands for a drag target and frames the single cell at the pointer; other colours frame the
// current selection.
void CalcMemoEditor::GridSelBorder(int Farbe)
{
    if (Farbe == -1) {
        if (SprSel->isVisible()) {
            SprSel->hide();
            SprSel->Timer(false);
        }
        return;
    }
    constexpr int DragTarget = 0x79316A;
    SprSel->setColor(Farbe);
    if (Farbe == DragTarget) {
        SprSel->Row = SprSel->Row2 = sprGrid->pointer().row;
        SprSel->Col = SprSel->Col2 = sprGrid->pointer().col;
    } else {
        // A selection of whole rows or columns holds G::All instead of numbers, and the frame's
        // edges need real cell indices.
        const CellRange s = sprGrid->sheet().resolve(sprGrid->selection());
        SprSel->Row = s.row;
        SprSel->Row2 = s.row2;
        SprSel->Col = s.col;
        SprSel->Col2 = s.col2;
    }
    sprGrid->setFocus(Qt::OtherFocusReason);
    // The sheet has to be noted before the refresh, which returns at once if the frame belongs to
    // a sheet other than the active one.
    SprSel->iSheet = sprGrid->workbook().activeSheet();
    // The frame is placed before it is shown, so it does not appear at its previous position
    // first.
    GridSelBorderRefresh();
    SprSel->Timer(true);
    SprSel->show();
    SprSel->raise();
}

void CalcMemoEditor::GridSelBorderRefresh()
{
    // A frame made on another sheet keeps its last position; its cell numbers mean nothing on this
    // one.
    if (sprGrid->workbook().activeSheet() != SprSel->iSheet)
        return;
    // The frame control covers the grid's cell area; its rectangle is relative to that area.
    const std::optional<QRect> corner = sprGrid->cellRect(0, 0);
    // The corner cell's size is the width of the row headers and the height of the column headers.
    // It is taken off the coordinates below, as the frame begins to the right of and below the
    // headers.
    const int offX = corner ? corner->width() : 0, offY = corner ? corner->height() : 0;
    const QSize client = sprGrid->clientSize();
    const QPoint gridPos = sprGrid->pos();
    // The grid's position is in pixels already, while cell and client sizes are in twips, so only
    // the latter are converted.
    SprSel->setGeometry(QRect(gridPos.x() + platform::twipsToPixels(offX),
                              gridPos.y() + platform::twipsToPixels(offY),
                              platform::twipsToPixels(client.width() - offX),
                              platform::twipsToPixels(client.height() - offY)));
    const int firstCol = sprGrid->firstVisibleColumn(), firstRow = sprGrid->firstVisibleRow();
    // Used when no part of the block is in view: the frame is moved outside the visible area, and
    // NixShow marks it as not to be shown.
    const auto park = [this] {
        SprSel->SetPosition(-255, -255, 15, 15, false);
        SprSel->NixShow = true;
    };
    // The four edges are found one by one. An edge in view takes its cell's position, one scrolled
    // out on the near side lies just outside, and a block wholly out of view is parked. With rows
    // 5 to 40 marked and rows 10 to 30 in view, top becomes -30 and bottom lies 15 twips below the
    // client area with openEnd set.
    int left = 0, top = 0, right = 0, bottom = 0;
    bool openEnd = false;
    // The first visible column is used with the block's row, so the answer depends on the row
    // alone and not on sideways scrolling. The other edges are looked up in the same way.
    if (const auto r = sprGrid->cellRect(firstCol, SprSel->Row))
        top = r->y() - offY;
    else if (firstRow > SprSel->Row)
        top = -30;
    else
        return park();
    if (const auto r = sprGrid->cellRect(SprSel->Col, firstRow))
        left = r->x() - offX;
    else if (firstCol > SprSel->Col)
        left = -30;
    else
        return park();
    // If the last row is not in view and does not lie after the first visible row, the whole block
    // is above the view and the frame is parked.
    if (const auto r = sprGrid->cellRect(firstCol, SprSel->Row2))
        bottom = r->y() + r->height() - offY;
    else if (firstRow < SprSel->Row2) {
        bottom = client.height() - offY + 15;
        openEnd = true;
    } else
        return park();
    if (const auto r = sprGrid->cellRect(SprSel->Col2, firstRow))
        right = r->x() + r->width() - offX;
    else if (firstCol < SprSel->Col2)
        right = client.width() - offX + 15;
    else
        return park();
    // Reached only when all four edges are known, so an earlier parking is undone here.
    SprSel->NixShow = false;
    SprSel->SetPosition(left, top, right - left, bottom - top, openEnd);
}

// Tells whether an insertion leaves all filled cells within the grid's limits. AnzahlCols equal to
// G::All means that rows are inserted, otherwise columns. Data ending before the insertion point
// is not shifted, so it fits in any case; with data down to row 100, inserting 10 rows needs 110
// to be within MaxRowCount.
bool CalcMemoEditor::insertionKeepsCells(int Row, int Col, int AnzahlRows, int AnzahlCols) const
{
    const G::Sheet &sheet = sprGrid->sheet();
    const bool rows = AnzahlCols == G::All;
    const qint64 at = std::max(rows ? Row : Col, 1);
    const qint64 lastData = rows ? sheet.dataRowCount() : sheet.dataColumnCount();
    const qint64 count = rows ? AnzahlRows : AnzahlCols;
    return lastData < at || lastData + count <= (rows ? G::MaxRowCount : G::MaxColumnCount);
}

void CalcMemoEditor::SprRowsOrColsInsert(int Row, int Col, int AnzahlRows, int AnzahlCols)
{
    // A refused insertion returns before the undo step is recorded, so no step remains for a
    // change that did not happen.
    if (!insertionKeepsCells(Row, Col, AnzahlRows, AnzahlCols))
        return;
    Row = std::max(Row, 1);
    Col = std::max(Col, 1);
    m_spread->AddUndoCellInsert(Row, Col, AnzahlRows, AnzahlCols);
    G::Sheet &sheet = sprGrid->sheet();
    // In 64 bits: a typed count near the largest whole number must not wrap round.
    if (AnzahlCols == G::All) {
        // The sheet is enlarged first if it is too short: inserting 5 rows at row 10 needs 15, so
        // a sheet of 12 rows grows to 15, capped at MaxRowCount.
        const qint64 needed = qint64(Row) + AnzahlRows;
        if (sheet.maxRows() < needed)
            sheet.setMaxRows(int(std::min<qint64>(needed, G::MaxRowCount)));
        sheet.insertRows(Row, AnzahlRows);
    } else {
        const qint64 needed = qint64(Col) + AnzahlCols;
        if (sheet.maxColumns() < needed)
            sheet.setMaxColumns(int(std::min<qint64>(needed, G::MaxColumnCount)));
        sheet.insertColumns(Col, AnzahlCols);
    }
}

// Goes to a cell found by the search, or with LayoutReset sets the grid up anew and ignores C and
// R. The reset gives a sheet with little data a size of 100 columns and 150 rows, while larger
// data keeps the sheet's size, and ends at cell (1, 1).
void CalcMemoEditor::GridSuchergebnis(int C, int R, bool LayoutReset)
{
    if (!LayoutReset) {
        m_spread->GoToCell(C, R);
        return;
    }
    m_spread->InitSpread(false);
    G::Sheet &sheet = sprGrid->sheet();
    if (sheet.dataColumnCount() < 100)
        sheet.setMaxColumns(100);
    if (sheet.dataRowCount() < 150)
        sheet.setMaxRows(150);
    sprGrid->show();
    m_spread->GoToCell(1, 1);
}

bool CalcMemoEditor::isPickingCellReferences() const
{
    return m_spread->SelMode();
}

void CalcMemoEditor::endCellReferencePicking()
{
    panFunc->hovF_Click(0);
}

// --- loading and saving ---------------------------------------------------------------------

void CalcMemoEditor::applyRights()
{
    // Brings the grid, the function bar and the format bar in line with the session's rEdit.
    // Nothing here watches that flag, so this has to run again after it changes, as LoadCalcMemo
    // does once it has settled the right.
    const bool edit = m_host.session().rEdit;
    sprGrid->setOperationMode(edit ? G::SpreadGrid::OperationNormal
                                   : G::SpreadGrid::OperationReadOnly);
    panFunc->txtFunc->setEnabled(edit);
    panFunc->picFunc->setEnabled(edit);
    panFunc->setGoToBarEnabled(edit);
    if (platform::CommandBar *bar = m_host.DockFormat().bar(u"FormatXL"_s))
        for (platform::CommandEntry *entry : bar->entries())
            entry->setEnabled(edit);
}

void CalcMemoEditor::LoadCalcMemo(const std::optional<QByteArray> &content,
                                  bool memoVisible,
                                  const QStringList &pageDefaults)
{
    // An entry still being typed belongs to the memo shown so far and must be finished before the
    // grid's content is replaced.
    commitEdit();
    GridSelBorder(-1);
    panFunc->hovF[0]->hide();
    panFunc->hovF[1]->hide();
    panFunc->clearEntry();
    sprGrid->hide();
    bool damaged = false;
    if (!content) {
        m_spread->InitSpread(true);
        CalcMemoContent::applyPageDefaults(sprGrid->sheet(), pageDefaults);
        // The tag marks a memo that has not been stored yet: contentRows turns it into IsNew, and
        // afterSave clears it.
        sprGrid->Tag = MemoContent::NewCalcMarker;
    } else {
        sprGrid->Tag.clear();
        try {
            sprGrid->workbook().load(*content);
        } catch (...) {
            // A block the grid cannot read must not be stored over: the memo opens empty and
            // read-only, and the failure is reported by the opening.
            m_spread->InitSpread(true);
            // Taking the right away here works because applyRights runs further down and then
            // locks the grid and the bars.
            m_host.session().rEdit = false;
            damaged = true;
        }
        // A scheme colour of 0 means none is set, and the grid keeps its own.
        if (Global::SchemeGridColor != 0)
            sprGrid->setGrayAreaColor(Global::SchemeGridColor);
        G::Sheet &sheet = sprGrid->sheet();
        sheet.calc().setAutoCalc(true);
        sheet.recalculate();
        sprGrid->setActiveCellHighlight(1);
        // The list travels in the corner cell of the sheet, so it can be read only after the
        // content has been loaded.
        panFunc->loadList(CalcMemoContent::goToListText(sheet));
    }
    applyRights();
    // Steps recorded for the previous memo, or while this one was being set up, must not be undone
    // into the new content.
    m_spread->ResetUndo();
    if (platform::CommandBars *dock = m_host.mainDock())
        for (const auto &key : {u"TSortUp"_s, u"TSortDown"_s})
            if (CommandTool *tool = dock->tool(key))
                tool->setEnabled(false);
    // Commands work on the active cell, so one lying in a header is replaced by the first real
    // cell.
    if (sprGrid->activeCol() < 1 || sprGrid->activeRow() < 1)
        sprGrid->setActiveCell(1, 1);
    const CellRange s = sprGrid->selection();
    m_spread->Spr_SelChange(s.col, s.row, s.col2, s.row2, 0, 0);
    sprGrid->setRedraw(true);
    panFunc->setVisible(memoVisible);
    sprGrid->setVisible(memoVisible);
    m_page->setVisible(true);
    // The error is raised only now, when the editor is completely set up with the empty, read-only
    // grid. Thrown from the catch block, it would have left the grid hidden and the old undo steps
    // in place.
    if (damaged)
        throw platform::ComError(int(G::GridError::InvalidBlock),
                                 u"The calculation memo's content cannot be read; it opens empty "
                                 u"and read-only, and the stored content stays as it is."_s,
                                 u"sprGrid"_s);
}

void CalcMemoEditor::hideEditor()
{
    // The entry is finished first, while the picking mode it may depend on is still on.
    commitEdit();
    GridSelBorder(-1);
    if (m_spread->SelMode())
        m_spread->setSelMode(false);
}

// Collects what is stored for the memo. A pending entry is committed first so that it is part of
// both the grid's bytes and the plain text.
MemoStorage::ContentRows CalcMemoEditor::contentRows()
{
    commitEdit();
    const G::RedrawGuard redraw(*sprGrid);
    G::Sheet &sheet = sprGrid->sheet();
    // This must come before the workbook is saved, because the list is stored inside the sheet's
    // corner cell and would otherwise be missing from the bytes.
    CalcMemoContent::setGoToListText(sheet, panFunc->listText());
    MemoStorage::ContentRows rows;
    rows.Content = sprGrid->workbook().save();
    rows.PlainText = CalcMemoContent::plainText(sheet);
    rows.IsNew = MemoContent::IsNewMarker(MemoContent::CalcMemo, sprGrid->Tag);
    return rows;
}

void CalcMemoEditor::afterSave()
{
    // The pointer is copied and put back around the undo reset, so the commands and toolbars still
    // refer to the same cells after a save.
    const G::CellPointer pointer = sprGrid->pointer();
    m_spread->ResetUndo();
    sprGrid->pointer() = pointer;
    m_spread->Spr_SelChange(pointer.col,
                            pointer.row,
                            pointer.col2,
                            pointer.row2,
                            sprGrid->activeCol(),
                            sprGrid->activeRow());
    // The memo is stored now, so the next save must not report it as new again.
    sprGrid->Tag.clear();
}

// Ends both places where text can be pending: first the grid's own cell editor, then the entry in
// the function bar. Loading, hiding and saving all start with this call.
void CalcMemoEditor::commitEdit()
{
    if (sprGrid->isEditing())
        sprGrid->setEditMode(false);
    panFunc->commitTypedEntry();
}

bool CalcMemoEditor::isEditing() const
{
    return sprGrid->isEditing();
}

GridViewPosition CalcMemoEditor::viewPosition() const
{
    GridViewPosition p;
    const CellRange s = sprGrid->selection();
    p.Sheet = sprGrid->workbook().activeSheet();
    p.Col = s.col;
    p.Col2 = s.col2;
    p.Row = s.row;
    p.Row2 = s.row2;
    p.Top = sprGrid->firstVisibleRow();
    p.LeftCol = sprGrid->firstVisibleColumn();
    return p;
}

void CalcMemoEditor::restoreViewPosition(const GridViewPosition &p, bool withSelection)
{
    // A position at the first cell of the first sheet, not scrolled, counts as nothing to restore,
    // and the grid is left as it stands.
    if (p.Top <= 1 && p.LeftCol <= 1 && p.Col == 1 && p.Row == 1 && p.Col2 == 1 && p.Row2 == 1
        && p.Sheet == 1)
        return;
    // The sheet comes first, because cell, selection and scroll position all refer to the active
    // sheet.
    sprGrid->workbook().setActiveSheet(p.Sheet);
    sprGrid->setActiveCell(p.Col, p.Row);
    if (withSelection) {
        sprGrid->setSelection({p.Col, p.Row, p.Col2, p.Row2});
        m_spread->Spr_SelChange(p.Col, p.Row, p.Col2, p.Row2, 0, 0);
    }
    // Scrolling is restored last, so that setting the cell and the selection cannot change it
    // afterwards.
    sprGrid->setFirstVisibleRow(p.Top);
    sprGrid->setFirstVisibleColumn(p.LeftCol);
}

// --- the memo window's handlers of the grid's events ------------------------------------------

void CalcMemoEditor::sprGrid_KeyDown(int &KeyCode, int)
{
    // Setting KeyCode to 0 takes the key away from the grid. While references are being picked,
    // Enter confirms the pick instead of moving on. Delete is only swallowed here, and
    // sprGrid_KeyUp carries out the clearing.
    if (KeyCode == KeyEnter && m_spread->SelMode()) {
        panFunc->hovF_Click(1);
        KeyCode = 0;
    } else if (KeyCode == KeyDelete && !sprGrid->isEditing()) {
        KeyCode = 0; // the grid clears nothing itself: the command below does, with its step
    }
}

void CalcMemoEditor::sprGrid_KeyUp(int &KeyCode, int Shift)
{
    if (KeyCode != KeyDelete || sprGrid->isEditing())
        return;
    // With everything selected both indices are G::All; the selection is turned into real cells
    // from (1, 1) to the last column and row, which leaves the headers out of the command.
    const CellRange s = sprGrid->selection();
    if (s.col == G::All && s.row == G::All)
        sprGrid->setSelection({1, 1, sprGrid->sheet().maxColumns(), sprGrid->sheet().maxRows()});
    // Shift must be the only modifier: Shift+Delete cuts, while Delete alone or with other keys
    // held clears the cells.
    const QString key = Shift == ShiftOnly ? u"Cut"_s : u"CellFullDel"_s;
    platform::CommandBars *dock = m_host.mainDock();
    if (CommandTool *tool = dock ? dock->tool(key) : nullptr) {
        EditGRD(*tool);
    } else {
        // Without a main dock, or with the tool missing from it, a temporary tool carries the key,
        // so the Delete key still works.
        CommandTool own(key, platform::ToolKind::Button);
        EditGRD(own);
    }
    KeyCode = 0;
    sprGrid->setFocus(Qt::OtherFocusReason);
}

void CalcMemoEditor::sprGrid_LeaveCell(int, int, int NewCol, int NewRow)
{
    // The pointer is moved ahead of the refresh, which reads it. If both new indices are negative
    // there is no cell to show, and the toolbars stay as they are.
    sprGrid->pointer().col = NewCol;
    sprGrid->pointer().row = NewRow;
    if (NewCol >= 0 || NewRow >= 0)
        UpdateGridTB(false);
}

void CalcMemoEditor::sprGrid_BlockSelected()
{
    // Resolved first, so that whole rows and columns are compared and named by real indices. A
    // block of a single cell does not change the box.
    const CellRange s = sprGrid->sheet().resolve(sprGrid->selection());
    if (s.col != s.col2 || s.row != s.row2)
        panFunc->setGoToText(CellAddress::blockOf(s.col, s.row, s.col2, s.row2));
}

void CalcMemoEditor::sprGrid_RightClick(int Col, int Row, int MouseX, int MouseY)
{
    Global::Trap(u"frmMemo.sprGrid_RightClick"_s,
                 [&] { m_mouse->RightClick(Col, Row, MouseX, MouseY); });
}

void CalcMemoEditor::sprGrid_SheetChanged(int, int newSheet)
{
    sprGrid->workbook().setActiveSheet(newSheet);
    if (!SprSel->isVisible())
        return;
    // The frame blinks only over the sheet it marks.
    SprSel->Timer(newSheet == SprSel->iSheet);
    GridSelBorderRefresh();
}

void CalcMemoEditor::sprGrid_ColWidthChange(int Col1, int Col2)
{
    // The frame is fixed by position, so a new column width shifts the cells under it until it is
    // placed again.
    if (SprSel->isVisible())
        GridSelBorderRefresh();
    m_spread->AddUndoCellSize(true, G::All, Col1, G::All, Col2);
    m_spread->SetUndoRedoStatus();
}

void CalcMemoEditor::sprGrid_RowHeightChange(int Row1, int Row2)
{
    if (SprSel->isVisible())
        GridSelBorderRefresh();
    // The false marks a row step; the rows carry the range and the columns are G::All, the reverse
    // of the column handler above.
    m_spread->AddUndoCellSize(false, Row1, G::All, Row2, G::All);
    m_spread->SetUndoRedoStatus();
}

} // namespace qx
