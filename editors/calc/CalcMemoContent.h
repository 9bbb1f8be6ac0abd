// What a calculation memo's content rows hold beside the grid's bytes: the go-to list in the
// grid's corner cell, the plain-text copy "|a|b|" that the search reads, and the page a new
// memo starts with.
#pragma once

#include <memosession/MemoPageSetup.h>

#include <QString>
#include <QStringList>

namespace qx::platform::grid {
class Sheet;
struct PrintSettings;
} // namespace qx::platform::grid

namespace qx::CalcMemoContent {

// The go-to list text stored in the user text of the corner cell (0, 0).
QString goToListText(const platform::grid::Sheet &sheet);
void setGoToListText(platform::grid::Sheet &sheet, const QString &listText);

// Every cell's shown text from row 1 to the last row and column 1 to the last column holding
// data, each non-empty one as "|" and its text, closed by one more "|": an empty grid is "|".
QString plainText(const platform::grid::Sheet &sheet);

// The calculation page standard (bottom, left, right, top margin, orientation, grid lines,
// column headers, row headers) as the print settings of a new memo.
void applyPageDefaults(platform::grid::Sheet &sheet, const QStringList &standard);

// The sheet's print settings as the page dialog and the standard hold them, and back (the
// settings the dialog does not show keep their values).
MemoPageSetup::PrintOptions PrintOptionsOf(const platform::grid::PrintSettings &print);
void applyPrintOptions(platform::grid::PrintSettings &print,
                       const MemoPageSetup::PrintOptions &options);

} // namespace qx::CalcMemoContent
