// Inserting, deleting, clearing, sorting, copying and moving cells; search and clipboard text.
#include "Sheet.h"

#include "formula/FormulaEvaluator.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace {

// Where an index along the edited axis goes; nothing when it lies in a deleted band.
struct AxisEdit
{
    int at = 1;
    int count = 0;
    bool insert = true;
    int limit = MaxRowCount; // what is pushed beyond the last possible index is gone

    // Inserting 2 at 3 leaves 2 alone and takes 3 to 5; deleting 2 at 3 drops 3 and 4 and takes 5
    // to 3. Header index 0 never moves, since callers pass an at of 1 or more.
    std::optional<int> map(int i) const
    {
        if (i < at)
            return i;
        // Comparing with limit - count tests the room before adding, so the sum cannot overflow.
        if (insert)
            return i <= limit - count ? std::optional(i + count) : std::nullopt;
        if (i < at + count)
            return std::nullopt;
        return i - count;
    }

    // A range grows when rows are inserted inside it and shrinks when some of its rows go.
    std::optional<std::pair<int, int>> mapInterval(int lo, int hi) const
    {
        // With 2 inserted, 3..5 becomes 5..7 when they go in at 3, 3..7 at 4, and stays as it is
        // at 6. If either end is pushed past the limit, the whole interval is given up.
        if (insert) {
            const auto a = map(lo), b = map(hi);
            if (!a || !b)
                return std::nullopt;
            return std::pair{*a, *b};
        }
        const int end = at + count - 1;
        if (lo >= at && hi <= end)
            return std::nullopt;
        // An end inside the deleted band moves to the nearest surviving line: the low end to the
        // first one after the band, the high end to the last one before it. Deleting 3 and 4 turns
        // 2..6 into 2..4, 3..6 into 3..4 and 2..4 into 2..2.
        const int newLo = lo < at ? lo : lo <= end ? at : lo - count;
        const int newHi = hi < at ? hi : hi <= end ? at - 1 : hi - count;
        return std::pair{newLo, newHi};
    }
};

// Ends of a reference as absolute coordinates, first end and last end in the order written.
struct Ends
{
    int c1, r1, c2, r2;
};

using TargetMap = std::function<bool(Ends &ends, bool isRange)>;

// Rewrites a formula that moves from (oldCol, oldRow) to (newCol, newRow) with its references'
// targets mapped; a target the map drops turns the reference into #REF!.
void retarget(
        Formula &formula, int oldCol, int oldRow, int newCol, int newRow, const TargetMap &mapTarget)
{
    for (Reference &ref : formula.references()) {
        if (ref.deleted)
            continue;
        // Targets are worked out from the old position and stored again from the new one. A
        // formula in row 5 with a relative reference to row 3 holds -2; if 2 rows go in at 4, the
        // formula lands in row 7, its target stays 3, and the offset becomes -4.
        Ends e{ref.first.targetCol(oldCol),
               ref.first.targetRow(oldRow),
               ref.last.targetCol(oldCol),
               ref.last.targetRow(oldRow)};
        if (!mapTarget(e, ref.isRange)) {
            ref.deleted = true;
            continue;
        }
        ref.first.col = ref.first.absCol ? e.c1 : e.c1 - newCol;
        ref.first.row = ref.first.absRow ? e.r1 : e.r1 - newRow;
        ref.last.col = ref.last.absCol ? e.c2 : e.c2 - newCol;
        ref.last.row = ref.last.absRow ? e.r2 : e.r2 - newRow;
    }
}

TargetMap axisTargetMap(Axis axis, const AxisEdit &edit)
{
    return [axis, edit](Ends &e, bool isRange) {
        int &a1 = axis == Axis::Rows ? e.r1 : e.c1;
        int &a2 = axis == Axis::Rows ? e.r2 : e.c2;
        // A single cell in a deleted band loses its target, whereas a range survives as long as
        // one of its lines does.
        if (!isRange) {
            const auto moved = edit.map(a1);
            if (!moved)
                return false;
            a1 = a2 = *moved;
            return true;
        }
        // A range may be written last end first, such as B7:B3. It is mapped in ascending order
        // and then put back as written, so that each end keeps its own absolute or relative marks.
        const bool ordered = a1 <= a2;
        const auto mapped = edit.mapInterval(std::min(a1, a2), std::max(a1, a2));
        if (!mapped)
            return false;
        a1 = ordered ? mapped->first : mapped->second;
        a2 = ordered ? mapped->second : mapped->first;
        return true;
    };
}

int along(Axis axis, int col, int row)
{
    return axis == Axis::Rows ? row : col;
}

CellKey keyAlong(Axis axis, int col, int row, int newIndex)
{
    return axis == Axis::Rows ? cellKey(col, newIndex) : cellKey(newIndex, row);
}

// Sort order of key values: values by kind and size, empty ones always last.
bool sortsBefore(const Value &a, const Value &b, bool ascending)
{
    // Tested before the direction is looked at, which is what keeps empty values last in
    // descending order too. Two empty values count as equal.
    if (a.isEmpty() || b.isEmpty())
        return !a.isEmpty() && b.isEmpty();
    // Errors rank after all other values, also regardless of direction, and are equal among
    // themselves.
    auto rank = [](const Value &v) {
        return v.isError() ? 3 : 0;
    };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    if (a.isError())
        return false;
    const int c = Coerce::compare(a, b);
    return ascending ? c < 0 : c > 0;
}

} // namespace

void Sheet::insertRows(int at, int count)
{
    // One past the last row is allowed, so that rows can be added right after the end.
    if (at < 1 || count < 1 || at > m_maxRows + 1)
        return;
    shiftAxis(Axis::Rows, at, std::min(count, MaxRowCount), /*insert*/ true);
}

void Sheet::deleteRows(int at, int count)
{
    if (at < 1 || count < 1 || at > m_maxRows)
        return;
    // The band is cut at the last row: with 500 rows, deleting 5 from row 499 on takes 2. The row
    // count itself stays, so empty rows move up at the end.
    shiftAxis(Axis::Rows, at, std::min(count, m_maxRows - at + 1), /*insert*/ false);
}

void Sheet::insertColumns(int at, int count)
{
    if (at < 1 || count < 1 || at > m_maxCols + 1)
        return;
    shiftAxis(Axis::Columns, at, std::min(count, MaxColumnCount), /*insert*/ true);
}

void Sheet::deleteColumns(int at, int count)
{
    if (at < 1 || count < 1 || at > m_maxCols)
        return;
    shiftAxis(Axis::Columns, at, std::min(count, m_maxCols - at + 1), /*insert*/ false);
}

// Carries out all four insert and delete calls. Cells are rebuilt under new keys, then the
// settings and spans are mapped the same way, and last the engine is rebuilt and the observer
// told. The callers have already checked at and cut count.
void Sheet::shiftAxis(Axis axis, int at, int count, bool insert)
{
    const int limit = axis == Axis::Rows ? MaxRowCount : MaxColumnCount;
    const AxisEdit edit{at, count, insert, limit};
    const TargetMap mapTarget = axisTargetMap(axis, edit);
    int &maxCount = axis == Axis::Rows ? m_maxRows : m_maxCols;

    CellMap moved;
    int highest = 0;
    for (auto &[key, cell] : m_cells) {
        const int c = keyColumn(key), r = keyRow(key);
        const auto index = edit.map(along(axis, c, r));
        // Cells of the deleted band stay behind in the old map and go away when it is replaced.
        if (!index)
            continue;
        const CellKey newKey = keyAlong(axis, c, r, *index);
        // Formulas before the edit are rewritten as well, since their references may point past
        // it.
        if (cell.formula && !cell.formula->isRaw())
            retarget(*cell.formula, c, r, keyColumn(newKey), keyRow(newKey), mapTarget);
        // Only data and notes make the sheet grow; a cell with just a format does not.
        if (cell.hasData() || !cell.note().isEmpty())
            highest = std::max(highest, *index);
        moved.emplace_hint(moved.end(), newKey, std::move(cell));
    }
    // The index map keeps the order, so the keys arrive sorted and each one goes at the end.
    m_cells = std::move(moved);
    // With 500 rows and data in row 499, inserting 3 at row 10 puts that data in row 502, and the
    // count becomes 502. This must come before the settings and spans below, which are checked
    // against the new count.
    if (insert && highest > maxCount)
        maxCount = highest;

    auto &entries = this->axis(axis);
    std::map<int, AxisEntry> shifted;
    for (const auto &[index, entry] : entries) {
        const auto newIndex = edit.map(index);
        if (newIndex && *newIndex <= maxCount)
            shifted.emplace(*newIndex, entry);
    }
    entries = std::move(shifted);

    std::vector<CellRange> spans;
    for (CellRange span : m_spans) {
        int &lo = axis == Axis::Rows ? span.row : span.col;
        int &hi = axis == Axis::Rows ? span.row2 : span.col2;
        const auto mapped = edit.mapInterval(lo, hi);
        // A span that would end past the count is dropped whole, not cut short.
        if (!mapped || mapped->second > maxCount)
            continue;
        lo = mapped->first;
        hi = mapped->second;
        spans.push_back(span);
    }
    m_spans = std::move(spans);
    m_calc.rebuild();
    layoutChanged();
}

void Sheet::clearRange(const CellRange &area, ClearMode mode)
{
    const CellRange block = resolve(area);
    // Keys are collected first, so that the engine calls and tidy run after the walk and not while
    // it is inside the map.
    std::vector<CellKey> touched;
    forEachCellIn(m_cells, block, [&](int c, int r, Cell &cell) {
        const CellKey key = cellKey(c, r);
        touched.push_back(key);
        if (mode != ClearMode::FormatsOnly) {
            // The engine is told while the cell still holds its formula, so this must stand before
            // the reset.
            if (cell.formula)
                m_calc.formulaRemoving(key, cell);
            cell.formula.reset();
            cell.value = Value();
            cell.result = Value();
            cell.dirty = false;
            cell.setPicture({});
        }
        if (mode != ClearMode::DataOnly)
            cell.format = 0;
        if (mode == ClearMode::All) {
            cell.extras.reset();
        }
    });
    for (CellKey key : touched) {
        m_calc.valueChanged(key);
        tidy(key);
    }
    if (mode != ClearMode::DataOnly) {
        auto clearLines = [&](Axis a, int from, int to) {
            for (int i = from; i <= to; ++i)
                updateAxis(a, i, [](AxisEntry &e) { e.format = 0; });
        };
        // These tests look at the area as requested, because resolve has replaced -1 by real
        // numbers in block. Layers of whole columns or rows are cleared only when -1 was given; a
        // block of 1 to 500 clears just the cells' own formats.
        if (area.allColumns() && area.allRows()) {
            m_sheetFormat = 0;
            clearLines(Axis::Columns, 1, m_maxCols);
            clearLines(Axis::Rows, 1, m_maxRows);
        } else if (area.allRows()) {
            clearLines(Axis::Columns, block.col, block.col2);
        } else if (area.allColumns()) {
            clearLines(Axis::Rows, block.row, block.row2);
        }
    }
    cellsChanged(block);
}

// Works out the new order of the lines first, then moves the cells to match. Only cells move, with
// their formats and notes; spans and line settings stay in place, and formulas outside the block
// go on pointing to the same positions.
void Sheet::sort(const CellRange &requested, Axis axis, const std::vector<SortKey> &keys)
{
    const CellRange block = resolve(requested);
    const bool rows = axis == Axis::Rows;
    const int first = rows ? block.row : block.col, last = rows ? block.row2 : block.col2;
    if (last <= first)
        return;
    std::vector<SortKey> order = keys;
    // Without keys, the block's first column (or first row) is used, ascending.
    if (order.empty())
        order.push_back({rows ? block.col : block.row, true});

    std::vector<int> lines(size_t(last - first + 1));
    std::iota(lines.begin(), lines.end(), first);
    auto keyValue = [&](int line, int index) {
        return rows ? value(index, line) : value(line, index);
    };
    // A later key is asked only when neither line sorts before the other by the earlier ones.
    // Formula results are read here, before any cell moves.
    std::stable_sort(lines.begin(), lines.end(), [&](int a, int b) {
        for (const SortKey &k : order) {
            const Value va = keyValue(a, k.index), vb = keyValue(b, k.index);
            if (sortsBefore(va, vb, k.ascending))
                return true;
            if (sortsBefore(vb, va, k.ascending))
                return false;
        }
        return false;
    });

    // Line lines[i] goes to first + i. Cells change keys only; formulas keep their offsets.
    std::vector<int> destination(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        destination[size_t(lines[i] - first)] = first + int(i);
    std::vector<std::pair<CellKey, Cell>> taken;
    forEachCellIn(m_cells, block, [&](int c, int r, Cell &) {
        taken.push_back({cellKey(c, r), {}});
    });
    // All cells are taken out before the first is put back, or a line moving onto another would
    // overwrite cells still waiting to move.
    for (auto &[key, cell] : taken) {
        auto node = m_cells.extract(key);
        cell = std::move(node.mapped());
        const int c = keyColumn(key), r = keyRow(key);
        const int to = destination[size_t(along(axis, c, r) - first)];
        key = keyAlong(axis, c, r, to);
    }
    for (auto &[key, cell] : taken)
        m_cells.insert_or_assign(key, std::move(cell));
    m_calc.rebuild();
    cellsChanged(block);
}

void Sheet::copyBlock(const CellRange &requested, int col, int row)
{
    if (refusesPosition(col, row))
        return;
    const CellRange source = resolve(requested);
    const int dc = col - source.col, dr = row - source.row;
    std::vector<std::pair<CellKey, Cell>> copies;
    // The copies are made before the target is cleared, so source and target may overlap. Relative
    // references are stored as offsets and shift by themselves; cells that would land beyond the
    // sheet's counts are left out.
    forEachCellIn(m_cells, source, [&](int c, int r, const Cell &cell) {
        if (c + dc <= m_maxCols && r + dr <= m_maxRows)
            copies.push_back({cellKey(c + dc, r + dr), cell});
    });
    const CellRange target{col,
                           row,
                           std::min(col + source.columnCount() - 1, m_maxCols),
                           std::min(row + source.rowCount() - 1, m_maxRows)};
    clearRange(target, ClearMode::All);
    for (auto &[key, cell] : copies)
        m_cells.insert_or_assign(key, std::move(cell));
    m_calc.rebuild();
    cellsChanged(target);
}

void Sheet::moveBlock(const CellRange &requested, int col, int row)
{
    if (refusesPosition(col, row))
        return;
    const CellRange source = resolve(requested);
    const int dc = col - source.col, dr = row - source.row;
    if (dc == 0 && dr == 0)
        return;
    const CellRange target{col,
                           row,
                           std::min(col + source.columnCount() - 1, m_maxCols),
                           std::min(row + source.rowCount() - 1, m_maxRows)};
    // References into the moved block follow it, wherever they stand.
    const TargetMap follow = [&](Ends &e, bool) {
        const CellRange t = CellRange{e.c1, e.r1, e.c2, e.r2}.normalized();
        if (t.col >= source.col && t.col2 <= source.col2 && t.row >= source.row
            && t.row2 <= source.row2) {
            e.c1 += dc;
            e.c2 += dc;
            e.r1 += dr;
            e.r2 += dr;
        }
        return true;
    };
    std::vector<std::pair<CellKey, Cell>> moving;
    forEachCellIn(m_cells, source, [&](int c, int r, Cell &) {
        moving.push_back({cellKey(c, r), {}});
    });
    for (auto &[key, cell] : moving) {
        cell = std::move(m_cells.extract(key).mapped());
        const int c = keyColumn(key), r = keyRow(key);
        // Storing the offsets again from the new place keeps targets outside the block: a formula
        // moved from B2 to D2 with a relative reference to A2 changes its offset from -1 to -3.
        if (cell.formula && !cell.formula->isRaw())
            retarget(*cell.formula, c, r, c + dc, r + dr, follow);
        key = cellKey(c + dc, r + dr);
    }
    // The moved cells are out of the map by now, so none of them is rewritten twice.
    for (auto &[key, cell] : m_cells) {
        if (cell.formula && !cell.formula->isRaw())
            retarget(*cell.formula, keyColumn(key), keyRow(key), keyColumn(key), keyRow(key), follow);
    }
    // Clearing must wait until the source cells are taken out, since the target may overlap them.
    clearRange(target, ClearMode::All);
    for (auto &[key, cell] : moving) {
        if (keyColumn(key) <= m_maxCols && keyRow(key) <= m_maxRows)
            m_cells.insert_or_assign(key, std::move(cell));
    }
    m_calc.rebuild();
    cellsChanged(source);
    cellsChanged(target);
}

bool Sheet::matches(const Cell *cell, int col, int row, const QString &text, int flags) const
{
    // A cell without data never matches, not even an empty search text.
    if (!cell || !cell->hasData())
        return false;
    const QString shown = this->text(col, row);
    const Qt::CaseSensitivity cs = flags & SearchCaseSensitive ? Qt::CaseSensitive
                                                               : Qt::CaseInsensitive;
    if (flags & SearchPartial)
        return shown.contains(text, cs);
    return shown.compare(text, cs) == 0;
}

int Sheet::searchColumn(int col, int fromRow, int toRow, const QString &text, int flags) const
{
    int found = -1;
    // Starts one after fromRow and at row 1 at the earliest, so the header is not searched. Only
    // existing cells are visited, and returning false ends the walk at the first match.
    forEachCellIn(m_cells,
                  CellRange{col, std::max(fromRow + 1, 1), col, toRow},
                  [&](int c, int r, const Cell &cell) {
                      if (!matches(&cell, c, r, text, flags))
                          return true;
                      found = r;
                      return false;
                  });
    return found;
}

int Sheet::searchRow(int row, int fromCol, int toCol, const QString &text, int flags) const
{
    // Cells are kept column by column, so those of one row lie apart and are looked up one at a
    // time.
    for (int c = std::max(fromCol + 1, 1); c <= std::min(toCol, m_maxCols); ++c) {
        if (matches(cellAt(c, row), c, row, text, flags))
            return c;
    }
    return -1;
}

QString Sheet::clipText(const CellRange &requested) const
{
    const CellRange block = resolve(requested);
    QString out;
    for (int r = block.row; r <= block.row2; ++r) {
        for (int c = block.col; c <= block.col2; ++c) {
            if (c > block.col)
                out += u'\t';
            out += text(c, r);
        }
        out += u"\r\n"_s;
    }
    return out;
}

CellRange Sheet::pasteText(int col, int row, const QString &text)
{
    if (refusesPosition(col, row))
        return {1, 1, 0, 0}; // nothing written
    // The pair comes first in the pattern, so that CR LF counts as one break and not as two.
    static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
    QStringList lines = text.split(lineBreak);
    // clipText ends every row with a break, which leaves an empty piece after the last one. Just
    // one is removed, so further empty lines at the end are still pasted.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    int widest = 0;
    // What reaches past the last row or column is left out. A line with fewer fields than the
    // widest leaves the cells to its right untouched, though the returned block includes them.
    for (int i = 0; i < lines.size() && row + i <= m_maxRows; ++i) {
        const QStringList fields = lines[i].split(u'\t');
        widest = std::max(widest, int(fields.size()));
        for (int j = 0; j < fields.size() && col + j <= m_maxCols; ++j)
            setText(col + j, row + i, fields[j]);
    }
    // The widest line was counted before cutting, so the block is limited here: 3 fields pasted at
    // column 499 of 500 give 499 to 500. An empty text still gives the one cell at (col, row).
    return {col,
            row,
            std::min(col + std::max(widest, 1) - 1, m_maxCols),
            std::min(row + std::max(int(lines.size()), 1) - 1, m_maxRows)};
}

} // namespace qx::platform::grid
