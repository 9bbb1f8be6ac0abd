// What "TimeStamp", "InsertDate" and "InsertTime" put into the active cell of a calculation
// memo: a stamp as text, or today's date or the time as a date or time cell shown the way the
// settings FormatDate and FormatTime write them.
#pragma once

#include <platform/grid/CellFormat.h>

#include <QDateTime>
#include <QString>

namespace qx {

class CalcMemoEditor;

namespace CalcInsertions {

// The date cell's format for a FormatDate setting ("dd.mm.yyyy", "mm/dd/yy", "yyyy-mm-dd").
platform::grid::FormatLayer DateLayer(const QString &dateFormat);
// The time cell's format for a FormatTime setting ("hh:nn:ss AM/PM", "hh:nn").
platform::grid::FormatLayer TimeLayer(const QString &timeFormat);

// The insertion of the key into the editor's active cell at the time now, with its undo step.
// False when the active cell is no real cell: nothing happens then.
bool Insert(CalcMemoEditor &editor, const QString &key, const QDateTime &now);

} // namespace CalcInsertions

} // namespace qx
