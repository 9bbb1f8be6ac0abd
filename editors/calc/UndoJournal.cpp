/*
 * Records are addressed by sheet position, so adding, deleting or moving a sheet renumbers the
 * others and the pointer has to be kept in step. A new record first drops the redoable ones, then
 * goes in as sheet 1, and only then is the limit applied. An exchange with the work sheet changes
 * neither the count nor the pointer.
 */
#include "UndoJournal.h"

#include <platform/grid/Workbook.h>

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::grid::Sheet;
using platform::grid::Value;

QString UndoHeader::text() const
{
    return QStringList{QString::number(type),
                       QString::number(sheet),
                       QString::number(row),
                       QString::number(col),
                       QString::number(row2),
                       QString::number(col2)}
            .join(u'|');
}

UndoHeader UndoHeader::parse(const QString &text)
{
    const QStringList fields = text.split(u'|');
    const auto field = [&](int i) {
        return i < fields.size() ? fields.at(i).trimmed().toInt() : 0;
    };
    UndoHeader h;
    h.type = quint8(field(0));
    // Empty text gives sheet 0, not the default 1 of a new header.
    h.sheet = field(1);
    h.row = field(2);
    h.col = field(3);
    h.row2 = field(4);
    h.col2 = field(5);
    return h;
}

UndoJournal::UndoJournal(platform::grid::Workbook &undoGrid)
    : m_book(undoGrid)
{
    Reset();
}

int UndoJournal::sheetCount() const
{
    return m_book.sheetCount();
}

Sheet &UndoJournal::record()
{
    return m_book.sheet(m_pointer);
}

Sheet &UndoJournal::workSheet()
{
    return m_book.sheet(sheetCount());
}

void UndoJournal::dropRedoRecords()
{
    // With P = 3, sheets 1 and 2 go and the old sheet 3 becomes sheet 1.
    if (m_pointer > 1)
        m_book.deleteSheets(1, m_pointer - 1);
    m_pointer = 1;
}

void UndoJournal::keepLimit()
{
    // The work sheet is sheet 100 here, so sheet 99 is the oldest record.
    if (sheetCount() == SheetLimit)
        m_book.deleteSheets(SheetLimit - 1, 1);
}

void UndoJournal::NewUndoSheet(int rows, int cols)
{
    dropRedoRecords();
    m_book.insertSheets(1, 1);
    keepLimit();
    m_pointer = 1;
    Sheet &sheet = record();
    sheet.setMaxRows(rows);
    sheet.setMaxColumns(cols);
}

void UndoJournal::WriteUndoHeader(const UndoHeader &header)
{
    record().setValue(0, 0, Value::text(header.text()));
}

void UndoJournal::writeWorkSheetHeader(const UndoHeader &header)
{
    workSheet().setValue(0, 0, Value::text(header.text()));
}

UndoHeader UndoJournal::ReadUndoHeader() const
{
    return UndoHeader::parse(m_book.sheet(m_pointer).value(0, 0).asText());
}

Sheet &UndoJournal::prepareWorkSheet(int rows, int cols)
{
    Sheet &sheet = workSheet();
    sheet.setMaxRows(rows);
    sheet.setMaxColumns(cols);
    return sheet;
}

void UndoJournal::AddUndoGemerkteCell()
{
    dropRedoRecords();
    // Counted after the drop, which renumbers the work sheet. With 3 sheets, an empty fourth is
    // added as the next work sheet and sheet 3 moves to the front.
    const int prepared = sheetCount();
    m_book.insertSheets(prepared + 1, 1);
    m_book.moveSheets(prepared, 1, 1);
    keepLimit();
    m_pointer = 1;
}

void UndoJournal::swapRecordWithWorkSheet()
{
    const int n = sheetCount();
    // With N = 5 and P = 2, sheet 5 moves to place 2, which pushes the old record to 3; that one
    // then moves behind the last sheet.
    m_book.moveSheets(n, 1, m_pointer);
    m_book.moveSheets(m_pointer + 1, 1, n + 1);
}

void UndoJournal::Reset()
{
    if (sheetCount() > 1)
        m_book.deleteSheets(1, sheetCount() - 1);
    m_pointer = 1;
}

} // namespace qx
