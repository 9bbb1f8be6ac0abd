// The shared helpers of the program's report lists: focusing a row after a refill and removing
// the focused row.
#pragma once

namespace qx::platform {
class ReportList;
class ReportRecord;
} // namespace qx::platform

namespace qx::Global {

// Populates the list; then focuses the row of record when there is one (it must belong to
// the list), else the first row, or the second when the first is a group row. An empty list
// keeps no focused row.
void ReportRefocus(platform::ReportList &list, const platform::ReportRecord *record = nullptr);

// Removes the record of the focused row and populates the list; then focuses the row that
// followed it (passing over a group row), or else the last row.
void ReportRemoveFocusedRow(platform::ReportList &list);

} // namespace qx::Global
