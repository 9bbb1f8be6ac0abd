// The place in a calculation memo that a memo link to it names: the active cell or the block
// chosen around it, with the kind and the title that the link is shown with.
#pragma once

#include <QString>

namespace qx::platform::grid {
class SpreadGrid;
}

namespace qx {

struct CalcMemoLinkPlace
{
    QString ZielArt;  // "Single cell", "Cell Range"; "Calculation Memo" without an active cell
    QString title;    // the active cell's text, or the element title when it has none
    QString position; // sheet_row_col_row2_col2, "" without an active cell
};

// The place for a link to the grid's memo: elementTitle when there is no active cell or its
// text has nothing left once cleaned as a file name. The text is shortened for a link file
// (MakeFileLink, 128 characters) or for the memo links pane (255, the end replaced by "...").
CalcMemoLinkPlace MemoLinkPlaceOf(const platform::grid::SpreadGrid &grid,
                                  const QString &elementTitle,
                                  bool MakeFileLink);

} // namespace qx
