/*
 * Refills a report list and puts the focus on a fitting row: that of a given record, or the
 * neighbour of a removed one.
 */
#include "GlobalReports.h"

#include <platform/reportlist/ReportList.h>

namespace qx::Global {

using platform::ReportRow;

void ReportRefocus(platform::ReportList &list, const platform::ReportRecord *record)
{
    list.populate();
    if (list.rowCount() == 0)
        return;
    ReportRow row = record ? list.rowOfRecord(*record) : ReportRow();
    if (!row) {
        row = list.row(0);
        if (row.isGroupRow() && list.rowCount() > 1)
            row = list.row(1);
    }
    list.setFocusedRow(row);
}

void ReportRemoveFocusedRow(platform::ReportList &list)
{
    const ReportRow focused = list.focusedRow();
    const platform::ReportRecord *record = focused.record();
    if (!record)
        return;
    // The position is read before the removal because the following row then moves up into it:
    // when row 4 goes, the old row 5 is found at 4.
    const int position = focused.index();
    list.removeRecord(record->index());
    list.populate();
    ReportRow next = list.row(position);
    if (next.isGroupRow())
        next = list.row(position + 1);
    // Nothing follows a removed last row, so the focus falls back to the new last one.
    if (!next)
        next = list.row(list.rowCount() - 1);
    if (next)
        list.setFocusedRow(next);
}

} // namespace qx::Global
