// clsSpread: the undo and redo journal: records of blocks, the work sheet, the exchange by
// which a record is restored, undo and redo of one or all steps, and the Save rule.
#include "clsSpread.h"

#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"

#include <core/Global.h>
#include <core/MSubclass.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/ComError.h>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;
using G::CellRange;

namespace {

// ReplayAll and the hourglass end with the run, also when a step fails: otherwise GoToCell
// would stop moving the cursor for good.
class ReplayRun final
{
public:
    explicit ReplayRun(bool &replayAll)
        : m_replayAll(replayAll)
    {}
    ~ReplayRun()
    {
        // After a normal run the caller has already cleared the flag and nothing happens here.
        // This is for a step that throws: the flag is a reference to the caller's own, so clearing
        // it here ends the run for the code that reads it.
        if (m_replayAll) {
            m_replayAll = false;
            MSubclass::Hourglass(false);
        }
    }
    ReplayRun(const ReplayRun &) = delete;
    ReplayRun &operator=(const ReplayRun &) = delete;

private:
    bool &m_replayAll;
};

bool validBlock(const CellRange &b)
{
    // Row 0 and column 0 pass, since the header row and column are addressed by them. A block of
    // one cell has equal bounds; one whose end lies before its start is refused.
    return b.col >= 0 && b.row >= 0 && b.col2 >= b.col && b.row2 >= b.row;
}

} // namespace

std::optional<QByteArray> clsSpread::saveMemoBlock(const CellRange &block)
{
    if (!validBlock(block))
        return std::nullopt;
    try {
        G::Workbook &book = Spr->workbook();
        // If the addressed sheet no longer exists, the active one is taken instead.
        // loadRecordBlockInto follows the same rule, so saving and loading meet the same sheet.
        const int sheet = book.hasSheet(m_addressedSheet) ? m_addressedSheet : book.activeSheet();
        return book.saveBlock(sheet, block);
    } catch (const platform::ComError &) {
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

void clsSpread::loadRecordBlockInto(int row, int col, int row2, int col2)
{
    const G::Sheet &record = m_journal->record();
    const CellRange whole{1, 1, record.maxColumns(), record.maxRows()};
    // Steps made with NewUndoSheet(0, 0) hold no cells, so there is nothing to load. Mind the
    // bounds below: the parameters come with the row first, but CellRange wants the column first.
    if (whole.col2 < 1 || whole.row2 < 1)
        return;
    const QByteArray block = m_journal->workbook().saveBlock(m_journal->pointer(), whole);
    G::Workbook &book = Spr->workbook();
    const int sheet = book.hasSheet(m_addressedSheet) ? m_addressedSheet : book.activeSheet();
    book.loadBlock(sheet, {col, row, col2, row2}, block);
}

bool clsSpread::CanUndo() const
{
    return m_journal && m_journal->CanUndo();
}

bool clsSpread::CanRedo() const
{
    return m_journal && m_journal->CanRedo();
}

void clsSpread::setHourglass(bool on)
{
    MSubclass::Hourglass(on);
}

bool clsSpread::AddUndoData(int &Row, int &Col, int &Row2, int &Col2, quint8 Aktion)
{
    addressShownSheet();
    const G::Sheet &sheet = memoSheet();
    if (Col2 == G::All) {
        Col = 1;
        Col2 = sheet.maxColumns();
    }
    if (Row2 == G::All) {
        Row = 1;
        Row2 = sheet.maxRows();
    }
    // The block is saved before the journal gets a new sheet, so a failed save leaves no empty
    // step behind. Rows 3 to 5 make a record of three rows, with row 3 in the record's row 1. The
    // bounds are references: a caller that passed All gets back the real ones, which also go into
    // the header.
    const std::optional<QByteArray> block = saveMemoBlock({Col, Row, Col2, Row2});
    if (!block)
        return false;
    m_journal->NewUndoSheet(Row2 - Row + 1, Col2 - Col + 1);
    G::Sheet &record = m_journal->record();
    m_journal->workbook().loadBlock(m_journal->pointer(),
                                    {1, 1, record.maxColumns(), record.maxRows()},
                                    *block);
    m_journal->WriteUndoHeader({Aktion, m_addressedSheet, Row, Col, Row2, Col2});
    return true;
}

void clsSpread::SaveBlockToWorkSheet(int row, int col, int row2, int col2, quint8 type)
{
    addressShownSheet();
    const std::optional<QByteArray> block = saveMemoBlock({col, row, col2, row2});
    if (!block)
        return;
    G::Sheet &work = m_journal->prepareWorkSheet(row2 - row + 1, col2 - col + 1);
    // The work sheet is the last sheet of the journal's workbook, hence the count as its number.
    m_journal->workbook().loadBlock(m_journal->sheetCount(),
                                    {1, 1, work.maxColumns(), work.maxRows()},
                                    *block);
    m_journal->writeWorkSheetHeader({type, m_addressedSheet, row, col, row2, col2});
}

void clsSpread::AddUndoGemerkteCell()
{
    m_journal->AddUndoGemerkteCell();
}

void clsSpread::RestoreCellData(int row, int col, int row2, int col2, quint8 type)
{
    // An exchange in three steps: the present cells go to the work sheet, the record's cells go
    // into the sheet, then record and work sheet change places. The record now holds what was
    // replaced, so the same call serves Undo and Redo. Loading before saving would lose the
    // present cells.
    SaveBlockToWorkSheet(row, col, row2, col2, type);
    loadRecordBlockInto(row, col, row2, col2);
    m_journal->swapRecordWithWorkSheet();
    GoToCell(col, row);
}

void clsSpread::DoUndo(bool Alle)
{
    Global::Trap(u"Error in recovery process"_s, [&] {
        Spr->pointer().blockMode = false;
        if (!CanUndo())
            return;
        const ReplayRun run(ReplayAll);
        int n = 0;
        if (Alle) {
            // For one step n stays 0 and the loop runs once. With 6 sheets and the pointer at 2, n
            // is 3 and up to four steps are undone.
            n = m_journal->sheetCount() - m_journal->pointer() - 1;
            setHourglass(n > 5);
            ReplayAll = true;
        }
        for (int i = 0; i <= n && CanUndo(); ++i) {
            const UndoHeader h = m_journal->ReadUndoHeader();
            addressSheet(h.sheet);
            runUndo(h);
            // The pointer names the newest step not yet undone. So Undo runs the step and then
            // moves on, whereas Redo moves back first and then runs the step it finds.
            m_journal->stepToOlder();
        }
        if (ReplayAll) {
            // The flag must be off before GoToCell, which leaves the cursor alone while a whole
            // run is replayed.
            ReplayAll = false;
            GoToCell(Spr->pointer().col, Spr->pointer().row);
            setHourglass(false);
        }
    });
}

void clsSpread::DoRedo(bool Alle)
{
    Global::Trap(u"Repeat on process with error"_s, [&] {
        Spr->pointer().blockMode = false;
        if (!CanRedo())
            return;
        const ReplayRun run(ReplayAll);
        int m = 1;
        if (Alle) {
            m = m_journal->pointer() - 1;
            setHourglass(m_journal->pointer() > 5);
            ReplayAll = true;
        }
        for (int i = 0; i < m && CanRedo(); ++i) {
            m_journal->stepToNewer();
            const UndoHeader h = m_journal->ReadUndoHeader();
            addressSheet(h.sheet);
            runRedo(h);
        }
        if (ReplayAll) {
            ReplayAll = false;
            setHourglass(false);
        }
    });
}

void clsSpread::runUndo(const UndoHeader &h)
{
    // A new type whose undo differs from its redo needs a case here as well as in runRedo; without
    // one, Undo would run the redo routine. Types that exchange record and sheet need no case
    // here.
    switch (h.type) {
    case 2:
        UndoCellInsert(h);
        break;
    case 3:
        UndoDelete(h);
        break;
    case 10:
        RestoreContentDel(h, /*undo*/ true);
        break;
    case 14:
        RestoreDragDrop(h, /*undo*/ true);
        break;
    case 15:
        UndoGlobalInsert(h);
        break;
    default:
        runRedo(h); // the other types are their own inverse
        break;
    }
}

void clsSpread::runRedo(const UndoHeader &h)
{
    switch (h.type) {
    case 1:
        RestoreCellData(h.row, h.col, h.row2, h.col2);
        break;
    case 2:
        RedoCellInsert(h);
        break;
    case 3:
        RedoDelete(h);
        break;
    case 4:
        RestoreCellSize(h);
        break;
    case 5:
        RestoreCellHide(h);
        break;
    case 6:
        RestoreAlign(h);
        break;
    case 7:
        RestoreCellData(h.row, h.col, h.row2, h.col2, 7);
        break;
    case 8:
        RestoreCellColor(h);
        break;
    case 9:
        RestoreMultiline(h);
        break;
    case 10:
        RestoreContentDel(h, /*undo*/ false);
        break;
    case 11:
        RestoreCellSpan(h);
        break;
    case 12:
        RestorePageBreak(h);
        break;
    case 13:
        RestoreInsertImg(h);
        break;
    case 14:
        RestoreDragDrop(h, /*undo*/ false);
        break;
    case 15:
        RedoGlobalInsert(h);
        break;
    case 16:
        RestoreGridShow();
        break;
    case 17:
        RestoreFrozenRowsCols();
        break;
    case 18:
        RestoreGoToBox();
        break;
    case 19:
        RestoreHeaderShow();
        break;
    default:
        break; // no such step
    }
}

void clsSpread::SetUndoRedoStatus()
{
    // Each part runs on its own, so that a tool that fails does not keep the others, the size
    // snapshot or the Save button from being updated.
    const auto step = [](auto body) {
        try {
            body();
        } catch (const std::exception &) {
        }
    };
    if (platform::CommandBars *dock = m_window.host().mainDock()) {
        for (const auto &key : {u"Undo"_s, u"Rueckg"_s})
            step([&] {
                if (platform::CommandTool *tool = dock->tool(key))
                    tool->setEnabled(CanUndo());
            });
        for (const auto &key : {u"Redo"_s, u"Wdhlng"_s})
            step([&] {
                if (platform::CommandTool *tool = dock->tool(key))
                    tool->setEnabled(CanRedo());
            });
    }
    // This snapshot is what AddUndoCellSize later reads as the sizes before a change, so it must
    // be taken after a step is complete and before the next change.
    step([&] { sizeSnapshot(); });
    step([&] {
        // A full journal counts as changed even when no step is left to undo.
        const bool changed = m_journal->CanUndo() || m_journal->isFull();
        m_window.host().SaveButtonStatus(m_window.host().session().rEdit && changed);
    });
}

void clsSpread::ResetUndo()
{
    m_journal->Reset();
    SetUndoRedoStatus();
    // Directly, without the property's own steps.
    m_selMode = false;
}

void clsSpread::sizeSnapshot()
{
    if (!Spr)
        return;
    const G::Sheet &sheet = Spr->sheet();
    m_sizes.widths.clear();
    m_sizes.heights.clear();
    // Entries with a negative size have no size of their own and are left out; knownWidth and
    // knownHeight then answer with the sheet's default.
    for (const auto &[index, entry] : sheet.columnEntries())
        if (entry.size >= 0)
            m_sizes.widths.emplace(index, entry.size);
    for (const auto &[index, entry] : sheet.rowEntries())
        if (entry.size >= 0)
            m_sizes.heights.emplace(index, entry.size);
    m_sizes.defaultWidth = sheet.defaultColumnWidth();
    m_sizes.defaultHeight = sheet.defaultRowHeight();
}

double clsSpread::knownWidth(int col) const
{
    const auto it = m_sizes.widths.find(col);
    return it != m_sizes.widths.end() ? it->second : m_sizes.defaultWidth;
}

double clsSpread::knownHeight(int row) const
{
    const auto it = m_sizes.heights.find(row);
    return it != m_sizes.heights.end() ? it->second : m_sizes.defaultHeight;
}

} // namespace qx
