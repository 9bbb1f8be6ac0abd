/*
 * Searches and changes cells through one shared walk, which lists the data area's cells starting
 * behind the active one. The visitor given to walk decides when to stop: findNext ends at the
 * first match and makes it the active cell, so the next call continues from there, while
 * replaceAll visits every cell. Matching is left to the sheet's own search; writing goes through
 * replaceIn, which may still refuse a cell that matched.
 */
#include "GridReplace.h"

#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "clsSpread.h"

#include <memosession/MemoSession.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>

namespace qx {

namespace G = platform::grid;

int GridReplace::SearchFlags(const Options &options)
{
    return (options.caseSensitive ? G::Sheet::SearchCaseSensitive : 0)
           | (options.wholeCell ? 0 : G::Sheet::SearchPartial);
}

template<class Visit>
void GridReplace::walk(const Options &options, Visit visit) const
{
    const G::SpreadGrid &grid = *m_editor.sprGrid;
    const G::Sheet &sheet = grid.sheet();
    const int lastCol = sheet.dataColumnCount();
    const int lastRow = sheet.dataRowCount();
    // An empty data area has to end here, because total would be 0 and the remainder below would
    // divide by it.
    if (lastCol < 1 || lastRow < 1)
        return;
    // The cells in the run's order, one index each; the first examined is the one after the
    // active cell, the active cell itself comes last. An active cell outside the data area
    // starts the run at the area's first cell.
    const qint64 along = options.byColumns ? lastRow : lastCol;
    // Widened before multiplying, since the product of two int counts can exceed int.
    const qint64 total = qint64(lastCol) * lastRow;
    const int col = grid.activeCol(), row = grid.activeRow();
    qint64 start = -1;
    if (col >= 1 && col <= lastCol && row >= 1 && row <= lastRow)
        start = options.byColumns ? qint64(col - 1) * along + (row - 1)
                                  : qint64(row - 1) * along + (col - 1);
    for (qint64 k = 1; k <= total; ++k) {
        // With 3 columns, 2 rows and B1 active, a run by rows has start 1: k = 1 gives index 2,
        // which is C1, and k = 6 gives index 1, B1 itself. A start of -1 makes the first index 0.
        const qint64 index = (start + k) % total;
        const int major = int(index / along) + 1, minor = int(index % along) + 1;
        const int c = options.byColumns ? major : minor;
        const int r = options.byColumns ? minor : major;
        if (!visit(c, r))
            return;
    }
}

bool GridReplace::matches(int col, int row, const Options &options) const
{
    const G::Sheet &sheet = m_editor.sprGrid->sheet();
    // The row search is given only the step from col - 1 to col, and an answer other than this
    // column counts as no match.
    return sheet.searchRow(row, col - 1, col, options.searchText, SearchFlags(options)) == col;
}

bool GridReplace::findNext(const Options &options)
{
    if (options.searchText.isEmpty())
        return false;
    bool found = false;
    walk(options, [&](int c, int r) {
        if (!matches(c, r, options))
            return true;
        m_editor.spread().GoToCell(c, r);
        found = true;
        return false;
    });
    return found;
}

int GridReplace::replaceAll(const Options &options)
{
    if (options.searchText.isEmpty())
        return 0;
    int count = 0;
    // Each cell is visited once, so a replacement that contains the search text is not replaced
    // again.
    walk(options, [&](int c, int r) {
        if (matches(c, r, options) && replaceIn(c, r, options))
            ++count;
        return true;
    });
    return count;
}

bool GridReplace::activeCellMatches(const Options &options) const
{
    const G::SpreadGrid &grid = *m_editor.sprGrid;
    return !options.searchText.isEmpty()
           && matches(grid.activeCol(), grid.activeRow(), options);
}

bool GridReplace::replaceInActiveCell(const Options &options)
{
    const G::SpreadGrid &grid = *m_editor.sprGrid;
    return activeCellMatches(options) && replaceIn(grid.activeCol(), grid.activeRow(), options);
}

bool GridReplace::replaceIn(int col, int row, const Options &options)
{
    if (!m_editor.host().session().rEdit)
        return false;
    G::Sheet &sheet = m_editor.sprGrid->sheet();
    // A formula keeps its formula: its shown result is no text to write back.
    if (!sheet.formula(col, row).isEmpty())
        return false;
    const QString before = sheet.editText(col, row);
    const Qt::CaseSensitivity cs = options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A match only in the shown format (a thousands separator, a currency) changes nothing.
    if (!before.contains(options.searchText, cs))
        return false;
    QString after = before;
    after.replace(options.searchText, options.replacement, cs);
    int r = row, c = col, r2 = row, c2 = col;
    // The undo data must be taken while the old text is still in the cell; if that fails, the cell
    // stays untouched. The row goes before the column here, unlike in the sheet's calls.
    if (!m_editor.spread().AddUndoData(r, c, r2, c2, 1))
        return false;
    sheet.setText(col, row, after);
    m_editor.spread().SetUndoRedoStatus();
    // Compares what the sheet now holds, not the text handed to it, so a cell that ends up with
    // its old text is not counted.
    return sheet.editText(col, row) != before;
}

} // namespace qx
