// The undo and redo journal of a calculation memo as sheets of a hidden workbook: records newest
// first from sheet 1, the work sheet last, the pointer P on the record that undoes next.
#pragma once

#include <QString>

namespace qx::platform::grid {
class Sheet;
class Workbook;
} // namespace qx::platform::grid

namespace qx {

// The six fields of a record's header (the corner cell's text): type|sheet|row|col|row2|col2.
struct UndoHeader
{
    quint8 type = 0;
    int sheet = 1;
    int row = 0;
    int col = 0;
    int row2 = 0;
    int col2 = 0;

    QString text() const;
    // Fields that are missing or no number read as 0; the type as an unsigned byte.
    static UndoHeader parse(const QString &text);
    bool operator==(const UndoHeader &) const = default;
};

class UndoJournal final
{
public:
    // A new record goes to the front; when the workbook then has this many sheets, the oldest
    // record goes: 98 records and the work sheet at most.
    static constexpr int SheetLimit = 100;
    static constexpr int FullSheetCount = SheetLimit - 1;

    explicit UndoJournal(platform::grid::Workbook &undoGrid);
    UndoJournal(const UndoJournal &) = delete;
    UndoJournal &operator=(const UndoJournal &) = delete;

    // N, the sheet count; P, the pointer (1 = the newest record).
    int sheetCount() const;
    int pointer() const { return m_pointer; }
    bool CanUndo() const { return m_pointer < sheetCount(); }
    bool CanRedo() const { return m_pointer > 1; }
    bool isFull() const { return sheetCount() == FullSheetCount; }

    // The record at the pointer and the work sheet.
    platform::grid::Sheet &record();
    platform::grid::Sheet &workSheet();
    platform::grid::Workbook &workbook() { return m_book; }

    // NewUndoSheet: drops what could be redone, puts an empty record of rows x cols in front
    // and points at it.
    void NewUndoSheet(int rows, int cols);
    // Writes a header into the record at the pointer, or into the work sheet.
    void WriteUndoHeader(const UndoHeader &header);
    void writeWorkSheetHeader(const UndoHeader &header);
    UndoHeader ReadUndoHeader() const;
    // The work sheet sized for a block of rows x cols (what was on it stays otherwise).
    platform::grid::Sheet &prepareWorkSheet(int rows, int cols);
    // AddUndoGemerkteCell: the prepared work sheet becomes the newest record.
    void AddUndoGemerkteCell();
    // The second half of the exchange: the work sheet takes the record's place at P and the old
    // record becomes the work sheet.
    void swapRecordWithWorkSheet();

    // Undo moves the pointer towards N, redo towards 1.
    void stepToOlder() { ++m_pointer; }
    void stepToNewer() { --m_pointer; }

    // ResetUndo: the work sheet stays as the only sheet.
    void Reset();

private:
    void dropRedoRecords();
    void keepLimit();

    platform::grid::Workbook &m_book;
    int m_pointer = 1;
};

} // namespace qx
