/*
 * Reads the grid's active cell and selection and builds from them the kind, title and position
 * text of a memo link, with the element title as fallback.
 */
#include "CalcMemoLinkPlace.h"

#include <core/FileHandling.h>
#include <platform/grid/SpreadGrid.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;

namespace {

QString shortened(const QString &text, bool MakeFileLink)
{
    if (MakeFileLink)
        return text.left(128);
    // 252 characters plus three dots make exactly 255, so a text of 256 loses its last four.
    return text.size() > 255 ? text.left(252) + u"..."_s : text;
}

} // namespace

CalcMemoLinkPlace MemoLinkPlaceOf(const G::SpreadGrid &grid,
                                  const QString &elementTitle,
                                  bool MakeFileLink)
{
    const int col = grid.activeCol(), row = grid.activeRow();
    if (col < 1 || row < 1)
        return {u"Calculation Memo"_s, elementTitle, {}};
    CalcMemoLinkPlace place;
    const QString cellText = FileHandling::CleanFileName(grid.sheet().text(col, row),
                                                         /*strict*/ true);
    // The title follows the active cell even when a whole block is selected.
    place.title = cellText.isEmpty() ? elementTitle : shortened(cellText, MakeFileLink);
    const G::CellRange block = grid.sheet().resolve(grid.selection());
    const bool single = block.col == block.col2 && block.row == block.row2;
    place.ZielArt = single ? u"Single cell"_s : u"Cell Range"_s;
    const G::CellRange chosen = single ? G::CellRange::cell(col, row) : block;
    // Row comes before column, unlike the grid's own calls: column 3, row 5 on sheet 2 gives
    // 2_5_3_5_3, a single cell repeating its corner.
    place.position = QStringList{QString::number(grid.workbook().activeSheet()),
                                 QString::number(chosen.row),
                                 QString::number(chosen.col),
                                 QString::number(chosen.row2),
                                 QString::number(chosen.col2)}
                             .join(u'_');
    return place;
}

} // namespace qx
