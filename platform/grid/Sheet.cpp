/*
 * Keeps a sheet's cells, sizes, formats, spans and formulas sparsely: a cell, column or row
 * without an entry has the defaults. Values and formulas are written by setContent and setFormula,
 * which keep m_calc informed, drop cells left blank and report through cellsChanged; changes of
 * counts, sizes, panes and spans report through layoutChanged. Both reports also discard the
 * cached data extent. Formats are stored as ids of shared layers and put together on reading, and
 * a formula's value comes from m_calc when it is asked for.
 */
#include "Sheet.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace {

// The look of header cells before anything is set on them: centred static text on the
// button face colour.
CellFormat headerBase()
{
    CellFormat f;
    f.type = CellType::StaticText;
    f.hAlign = AlignCenter;
    f.vAlign = AlignVCenter;
    f.backColor = OleColor(0x8000000F);
    return f;
}

// In characters: 4 at 7 pixels each make 28 pixels, used until column 0 is given a size.
constexpr double HeaderColumnWidth = 4;

// A block that covers every row from 1 is a block of whole columns, and the other way round:
// so that formatting "rows 1 to the count" costs one layer, not a cell per row.
CellRange asWholeLines(CellRange area, int maxCols, int maxRows)
{
    // On a sheet of 100 rows, rows 1 to 100 of columns 2 to 3 become "all rows" of these columns,
    // so applyFormat stores two column layers instead of 200 cells. The test for maxRows > 0 keeps
    // a sheet without rows from matching.
    if (!area.allRows() && area.row == 1 && area.row2 >= maxRows && maxRows > 0)
        area.row = All;
    if (!area.allColumns() && area.col == 1 && area.col2 >= maxCols && maxCols > 0)
        area.col = All;
    return area;
}

} // namespace

Sheet::Sheet(QString name)
    : m_name(std::move(name))
    , m_calc(m_cells)
{}

Sheet::~Sheet() = default;

void Sheet::setLocale(const GridLocale &locale)
{
    m_locale = locale;
    m_calc.setDecimalChar(locale.decimal);
    // Shown text depends on the locale, so the whole sheet is reported though no stored value
    // changes.
    cellsChanged({All, All, All, All});
}

void Sheet::cellsChanged(const CellRange &block)
{
    // The extent is discarded before the observer is called, so data counts it asks for in its
    // callback are fresh.
    m_extentValid = false;
    if (m_observer)
        m_observer->onCellsChanged(block);
}

void Sheet::layoutChanged()
{
    m_extentValid = false;
    if (m_observer)
        m_observer->onLayoutChanged();
}

// Turns -1 into real bounds: all columns with rows 2 to 4 on a sheet of 10 columns becomes columns
// 1 to 10, rows 2 to 4.
CellRange Sheet::resolve(const CellRange &area) const
{
    CellRange r = area;
    if (area.allColumns()) {
        r.col = 1;
        r.col2 = m_maxCols;
    }
    if (area.allRows()) {
        r.row = 1;
        r.row2 = m_maxRows;
    }
    return r.normalized();
}

// Counts ---------------------------------------------------------------------------------

void Sheet::setMaxColumns(int count)
{
    count = std::clamp(count, 0, MaxColumnCount);
    if (count == m_maxCols)
        return;
    // Shrinking deletes the content, sizes and formats beyond the new count, so growing again
    // brings back empty columns. The frozen count is cut below for the same reason: it must not
    // exceed the column count.
    if (count < m_maxCols)
        dropBeyond(Axis::Columns, count);
    m_maxCols = count;
    m_frozenCols = std::min(m_frozenCols, count);
    layoutChanged();
}

void Sheet::setMaxRows(int count)
{
    count = std::clamp(count, 0, MaxRowCount);
    if (count == m_maxRows)
        return;
    if (count < m_maxRows)
        dropBeyond(Axis::Rows, count);
    m_maxRows = count;
    m_frozenRows = std::min(m_frozenRows, count);
    layoutChanged();
}

void Sheet::dropBeyond(Axis a, int count)
{
    // Every cell is visited because keys run column first, which scatters a row's cells over the
    // map. Header cells have index 0 and stay, since the count is at least 0.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        const int index = a == Axis::Rows ? keyRow(it->first) : keyColumn(it->first);
        it = index > count ? m_cells.erase(it) : std::next(it);
    }
    auto &entries = axis(a);
    entries.erase(entries.upper_bound(count), entries.end());
    std::vector<CellRange> kept;
    // The loop works on a copy of each span, which is cut and then kept. With a new count of 3, a
    // span over columns 2 to 5 becomes 2 to 3, and one starting at column 4 is dropped.
    for (CellRange span : m_spans) {
        int &end = a == Axis::Rows ? span.row2 : span.col2;
        const int start = a == Axis::Rows ? span.row : span.col;
        if (start > count)
            continue;
        end = std::min(end, count);
        kept.push_back(span);
    }
    m_spans = std::move(kept);
    // Cells with formulas were erased above without formulaRemoving, so m_calc has to build its
    // records again from the cells that remain.
    m_calc.rebuild();
}

int Sheet::dataColumnCount() const
{
    // One pass finds both counts, and they hold until the next cellsChanged or layoutChanged.
    // Header cells and cells without data, such as merely formatted ones, do not extend them.
    if (!m_extentValid) {
        m_dataCols = 0;
        m_dataRows = 0;
        for (const auto &[key, cell] : m_cells) {
            const int c = keyColumn(key), r = keyRow(key);
            if (c < 1 || r < 1 || !cell.hasData())
                continue;
            m_dataCols = std::max(m_dataCols, c);
            m_dataRows = std::max(m_dataRows, r);
        }
        m_extentValid = true;
    }
    return m_dataCols;
}

int Sheet::dataRowCount() const
{
    // Called for its side effect of refreshing both cached counts.
    dataColumnCount();
    return m_dataRows;
}

// Content ---------------------------------------------------------------------------------

const Cell *Sheet::cellAt(int col, int row) const
{
    const auto it = m_cells.find(cellKey(col, row));
    return it == m_cells.end() ? nullptr : &it->second;
}

void Sheet::forEachCell(const CellRange &block,
                        const std::function<void(int, int, const Cell &)> &f) const
{
    forEachCellIn(m_cells, block.normalized(), [&](int c, int r, const Cell &cell) {
        f(c, r, cell);
    });
}

bool Sheet::refusesPosition(int col, int row)
{
    // Position 0 is let through so that header cells can hold content. A negative index would wrap
    // in the unsigned key: -1 would become 4294967295.
    if (col >= 0 && row >= 0)
        return false;
    qWarning("grid: a cell at column %d, row %d refused", col, row);
    return true;
}

Cell &Sheet::cellFor(int col, int row)
{
    // Makes a blank cell where there is none, so setters that may leave it blank call tidy
    // afterwards.
    return m_cells[cellKey(col, row)];
}

// Erases the cell if nothing is left in it. References to the cell from cellFor may dangle after
// this call.
void Sheet::tidy(CellKey key)
{
    const auto it = m_cells.find(key);
    if (it != m_cells.end() && it->second.isBlank())
        m_cells.erase(it);
}

Value Sheet::value(int col, int row) const
{
    const auto it = m_cells.find(cellKey(col, row));
    if (it == m_cells.end())
        return {};
    // m_calc takes the formula's cell as changeable, so this const method needs a non-const
    // reference to it.
    Cell &cell = it->second;
    return cell.formula ? m_calc.result(it->first, cell) : cell.value;
}

QString Sheet::text(int col, int row) const
{
    const Cell *cell = cellAt(col, row);
    if (!cell || !cell->hasData())
        return {};
    return CellText::display(value(col, row), format(col, row), m_locale);
}

QString Sheet::editText(int col, int row) const
{
    const Cell *cell = cellAt(col, row);
    if (!cell)
        return {};
    // A formula is edited as its own text after "=", not as its result, which is what text()
    // shows.
    if (cell->formula)
        return u'=' + cell->formula->text(col, row);
    return CellText::editText(cell->value, format(col, row), m_locale);
}

void Sheet::setContent(int col, int row, const Value &value)
{
    if (refusesPosition(col, row))
        return;
    const CellKey key = cellKey(col, row);
    Cell &cell = cellFor(col, row);
    // A plain value replaces a formula. m_calc is told while the cell still holds the formula, and
    // only then is it reset together with its result.
    if (cell.formula) {
        m_calc.formulaRemoving(key, cell);
        cell.formula.reset();
        cell.result = Value();
        cell.dirty = false;
    }
    cell.value = value;
    // The new value must be stored before m_calc hears of it, and tidy comes after that because it
    // may erase the cell.
    m_calc.valueChanged(key);
    tidy(key);
    cellsChanged(CellRange::cell(col, row));
}

void Sheet::setText(int col, int row, const QString &text)
{
    // The cell's format takes part in the parsing, so set the format before the text if the text
    // is to be read by it.
    setContent(col, row, CellText::parse(text, format(col, row), m_locale));
}

void Sheet::setValue(int col, int row, const Value &value)
{
    setContent(col, row, value);
}

QString Sheet::valueText(int col, int row) const
{
    return CellText::valueText(value(col, row), format(col, row));
}

void Sheet::setValueText(int col, int row, const QString &text)
{
    setContent(col, row, CellText::parseValueText(text, format(col, row)));
}

QString Sheet::formula(int col, int row) const
{
    const Cell *cell = cellAt(col, row);
    return cell && cell->formula ? cell->formula->text(col, row) : QString();
}

void Sheet::setFormula(int col, int row, const QString &formula)
{
    // Header cells cannot hold formulas; such calls and negative positions are ignored without a
    // warning.
    if (col < 1 || row < 1)
        return;
    const CellKey key = cellKey(col, row);
    // Empty text removes the formula and its result. The result is not kept as a plain value, so a
    // cell with no format, note or other content left is erased by tidy.
    if (formula.isEmpty()) {
        const auto it = m_cells.find(key);
        if (it == m_cells.end() || !it->second.formula)
            return;
        m_calc.formulaRemoving(key, it->second);
        it->second.formula.reset();
        it->second.result = Value();
        it->second.dirty = false;
        m_calc.valueChanged(key);
        tidy(key);
        cellsChanged(CellRange::cell(col, row));
        return;
    }
    Cell &cell = cellFor(col, row);
    // The old formula is taken out of m_calc before the new one overwrites it.
    if (cell.formula)
        m_calc.formulaRemoving(key, cell);
    cell.formula = Formula::fromText(formula, col, row);
    // While a formula is set, value() reads its result, so no old plain value is left behind for
    // when the formula is removed.
    cell.value = Value();
    m_calc.formulaSet(key, cell);
    cellsChanged(CellRange::cell(col, row));
}

QString Sheet::note(int col, int row) const
{
    const Cell *cell = cellAt(col, row);
    return cell ? cell->note() : QString();
}

void Sheet::setNote(int col, int row, const QString &note)
{
    if (refusesPosition(col, row))
        return;
    // Setting an empty note can leave the cell blank, which is why tidy follows.
    cellFor(col, row).setNote(note);
    tidy(cellKey(col, row));
    cellsChanged(CellRange::cell(col, row));
}

QString Sheet::userText(int col, int row) const
{
    const Cell *cell = cellAt(col, row);
    return cell ? cell->userText() : QString();
}

void Sheet::setUserText(int col, int row, const QString &text)
{
    if (refusesPosition(col, row))
        return;
    cellFor(col, row).setUserText(text);
    tidy(cellKey(col, row));
}

QByteArray Sheet::picture(int col, int row) const
{
    const Cell *cell = cellAt(col, row);
    return cell ? cell->picture() : QByteArray();
}

void Sheet::setPicture(int col, int row, const QByteArray &imageFileBytes)
{
    if (refusesPosition(col, row))
        return;
    cellFor(col, row).setPicture(imageFileBytes);
    tidy(cellKey(col, row));
    cellsChanged(CellRange::cell(col, row));
}

// Formats ---------------------------------------------------------------------------------

CellFormat Sheet::format(int col, int row) const
{
    // Header cells start from headerBase and ignore the sheet's own format. Row 0 adds the layer
    // of row 0, column 0 that of column 0, and the corner takes neither, just its own cell's
    // layer.
    if (col == 0 || row == 0) {
        CellFormat f = headerBase();
        if (col > 0)
            layer(axisEntry(Axis::Rows, 0).format).applyTo(f);
        else if (row > 0)
            layer(axisEntry(Axis::Columns, 0).format).applyTo(f);
        if (const Cell *cell = cellAt(col, row))
            layer(cell->format).applyTo(f);
        return f;
    }
    // Later layers win, in the order sheet, column, row, cell. If column 3 has a yellow back
    // colour and row 5 a red one, cell (3, 5) is red unless it has a colour itself.
    CellFormat f;
    layer(m_sheetFormat).applyTo(f);
    if (const auto it = m_cols.find(col); it != m_cols.end())
        layer(it->second.format).applyTo(f);
    if (const auto it = m_rows.find(row); it != m_rows.end())
        layer(it->second.format).applyTo(f);
    if (const Cell *cell = cellAt(col, row))
        layer(cell->format).applyTo(f);
    return f;
}

CellFormat Sheet::columnFormat(int col) const
{
    CellFormat f;
    layer(m_sheetFormat).applyTo(f);
    layer(axisEntry(Axis::Columns, col).format).applyTo(f);
    return f;
}

CellFormat Sheet::rowFormat(int row) const
{
    CellFormat f;
    layer(m_sheetFormat).applyTo(f);
    layer(axisEntry(Axis::Rows, row).format).applyTo(f);
    return f;
}

// Cells, columns and rows can share a layer id, so the layer is copied, changed and interned under
// a new id. Changing it in place would alter the others too.
void Sheet::mergeLayer(quint32 &id, const FormatLayer &change)
{
    FormatLayer merged = m_formats.at(id);
    merged.merge(change);
    id = m_formats.intern(merged);
}

void Sheet::clearFromLayer(quint32 &id, quint64 mask)
{
    // Id 0 has nothing to clear, and a layer that sets none of the masked properties keeps its id
    // without a copy.
    if (id == 0 || !(m_formats.at(id).mask() & mask))
        return;
    FormatLayer cleared = m_formats.at(id);
    cleared.clear(mask);
    id = m_formats.intern(cleared);
}

// Stores the change at the widest level that fits: sheet, columns, rows or single cells. Cells
// inside a wider area lose the same properties, since format() would otherwise let their old
// values cover the new ones. Properties outside the change's mask stay.
void Sheet::applyFormat(const CellRange &requested, const FormatLayer &change)
{
    if (change.isEmpty())
        return;
    const CellRange area = asWholeLines(requested, m_maxCols, m_maxRows);
    const quint64 mask = change.mask();
    auto clearCells = [&](const CellRange &block) {
        // Keys are collected first because tidy erases cells, which must not happen while
        // forEachCellIn walks the map.
        std::vector<CellKey> touched;
        forEachCellIn(m_cells, block, [&](int c, int r, Cell &cell) {
            clearFromLayer(cell.format, mask);
            touched.push_back(cellKey(c, r));
        });
        for (CellKey key : touched)
            tidy(key);
    };
    if (area.allColumns() && area.allRows()) {
        mergeLayer(m_sheetFormat, change);
        clearCells({1, 1, MaxColumnCount, MaxRowCount});
        // Index 0 is skipped, and the cells are cleared from 1, so formatting the whole sheet
        // leaves the headers' look alone.
        for (auto &[index, entry] : m_cols) {
            if (index >= 1)
                clearFromLayer(entry.format, mask);
        }
        for (auto &[index, entry] : m_rows) {
            if (index >= 1)
                clearFromLayer(entry.format, mask);
        }
    } else if (area.allRows()) {
        const CellRange cols = area.normalized();
        // Starting at 0 lets a caller format the row-header column as a whole. Columns beyond the
        // sheet are left out, and the column's cell in row 0 keeps its own format.
        for (int c = std::max(cols.col, 0); c <= std::min(cols.col2, m_maxCols); ++c) {
            updateAxis(Axis::Columns, c, [&](AxisEntry &e) { mergeLayer(e.format, change); });
            clearCells({c, 1, c, MaxRowCount});
        }
    } else if (area.allColumns()) {
        const CellRange rows = area.normalized();
        for (int r = std::max(rows.row, 0); r <= std::min(rows.row2, m_maxRows); ++r) {
            updateAxis(Axis::Rows, r, [&](AxisEntry &e) { mergeLayer(e.format, change); });
            clearCells({1, r, MaxColumnCount, r});
        }
    } else {
        const CellRange block = area.normalized();
        // Every cell of the block gets an entry, blank or not, since its format has no other
        // place: 10 columns by 50 rows make up to 500 cells.
        for (int c = std::max(block.col, 0); c <= std::min(block.col2, m_maxCols); ++c) {
            for (int r = std::max(block.row, 0); r <= std::min(block.row2, m_maxRows); ++r) {
                Cell &cell = cellFor(c, r);
                mergeLayer(cell.format, change);
            }
        }
    }
    cellsChanged(resolve(area));
}

void Sheet::setBorder(const CellRange &area, int sides, OleColor color, int style)
{
    for (int side : {SideLeft, SideRight, SideTop, SideBottom}) {
        // A plain side is drawn on each cell of the area, and each call carries one side, so the
        // other borders stay as they were.
        if (sides & side)
            applyFormat(area, FormatLayer().setBorder(side, color, style));
    }
    if (!(sides & Outline))
        return;
    // The outline touches just the edge cells. For columns 2 to 4 and rows 3 to 6, the left line
    // goes to column 2, the right to column 4, the top to row 3 and the bottom to row 6.
    const CellRange r = area.normalized();
    const int c1 = area.allColumns() ? 1 : r.col, c2 = area.allColumns() ? m_maxCols : r.col2;
    const int r1 = area.allRows() ? 1 : r.row, r2 = area.allRows() ? m_maxRows : r.row2;
    // All is passed on along the edges, so the left line of whole columns is one column layer
    // instead of a cell per row.
    const int rowsOf = area.allRows() ? All : r.row, rowsTo = area.allRows() ? All : r.row2;
    const int colsOf = area.allColumns() ? All : r.col, colsTo = area.allColumns() ? All : r.col2;
    applyFormat({c1, rowsOf, c1, rowsTo}, FormatLayer().setBorder(SideLeft, color, style));
    applyFormat({c2, rowsOf, c2, rowsTo}, FormatLayer().setBorder(SideRight, color, style));
    applyFormat({colsOf, r1, colsTo, r1}, FormatLayer().setBorder(SideTop, color, style));
    applyFormat({colsOf, r2, colsTo, r2}, FormatLayer().setBorder(SideBottom, color, style));
}

Border Sheet::border(int col, int row, int side) const
{
    const int index = borderIndex(side);
    return index < 0 ? Border() : format(col, row).borders[size_t(index)];
}

// Sizes and flags ---------------------------------------------------------------------------

AxisEntry Sheet::axisEntry(Axis a, int index) const
{
    const auto &entries = axis(a);
    const auto it = entries.find(index);
    // Returns a copy and makes no entry, so reading does not fill the map; changes have to go
    // through updateAxis.
    return it == entries.end() ? AxisEntry() : it->second;
}

void Sheet::updateAxis(Axis a, int index, const std::function<void(AxisEntry &)> &change)
{
    auto &entries = axis(a);
    AxisEntry &entry = entries[index];
    change(entry);
    // An entry back at its defaults says nothing more than a missing one, so it is removed.
    if (entry.isDefault())
        entries.erase(index);
}

double Sheet::columnWidth(int col) const
{
    const AxisEntry e = axisEntry(Axis::Columns, col);
    // A negative size means none was set, while 0 is a real width.
    if (e.size >= 0)
        return e.size;
    return col == 0 ? HeaderColumnWidth : m_defaultColWidth;
}

void Sheet::setColumnWidth(int col, double width)
{
    if (!(width >= 0))
        return; // NaN and negative sizes
    width = std::min(width, MaxColumnWidth);
    // All sets the default and resets the sizes of single columns, so that they follow it. An
    // entry that still holds a format, a hidden flag or a page break stays, and column 0 keeps its
    // own width.
    if (col == All) {
        m_defaultColWidth = width;
        for (auto it = m_cols.begin(); it != m_cols.end();) {
            if (it->first >= 1)
                it->second.size = -1;
            it = it->second.isDefault() ? m_cols.erase(it) : std::next(it);
        }
    } else if (col >= 0 && col <= m_maxCols) {
        updateAxis(Axis::Columns, col, [&](AxisEntry &e) { e.size = width; });
    }
    layoutChanged();
}

double Sheet::rowHeight(int row) const
{
    const AxisEntry e = axisEntry(Axis::Rows, row);
    return e.size >= 0 ? e.size : m_defaultRowHeight;
}

void Sheet::setRowHeight(int row, double height)
{
    if (!(height >= 0))
        return;
    height = std::min(height, MaxRowHeight);
    // As for columns, except that row 0 has no default of its own: without a height set on it, it
    // follows the new default too.
    if (row == All) {
        m_defaultRowHeight = height;
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            if (it->first >= 1)
                it->second.size = -1;
            it = it->second.isDefault() ? m_rows.erase(it) : std::next(it);
        }
    } else if (row >= 0 && row <= m_maxRows) {
        updateAxis(Axis::Rows, row, [&](AxisEntry &e) { e.size = height; });
    }
    layoutChanged();
}

void Sheet::setColumnHidden(int col, bool hidden)
{
    if (col < 1 || col > m_maxCols)
        return;
    // Hiding leaves the size alone, so the column returns with its old width.
    updateAxis(Axis::Columns, col, [&](AxisEntry &e) { e.hidden = hidden; });
    layoutChanged();
}

void Sheet::setRowHidden(int row, bool hidden)
{
    if (row < 1 || row > m_maxRows)
        return;
    updateAxis(Axis::Rows, row, [&](AxisEntry &e) { e.hidden = hidden; });
    layoutChanged();
}

void Sheet::setColumnPageBreak(int col, bool on)
{
    if (col < 1 || col > m_maxCols)
        return;
    updateAxis(Axis::Columns, col, [&](AxisEntry &e) { e.pageBreak = on; });
}

void Sheet::setRowPageBreak(int row, bool on)
{
    if (row < 1 || row > m_maxRows)
        return;
    updateAxis(Axis::Rows, row, [&](AxisEntry &e) { e.pageBreak = on; });
}

int Sheet::nextColumnPageBreak(int after) const
{
    // Searches strictly after the given column, so the result can be passed back to walk the
    // breaks: with breaks at 5 and 9, 0 gives 5, 5 gives 9 and 9 gives -1. Values below 0 start at
    // column 1.
    for (auto it = m_cols.upper_bound(std::max(after, 0)); it != m_cols.end(); ++it) {
        if (it->second.pageBreak)
            return it->first;
    }
    return -1;
}

int Sheet::nextRowPageBreak(int after) const
{
    for (auto it = m_rows.upper_bound(std::max(after, 0)); it != m_rows.end(); ++it) {
        if (it->second.pageBreak)
            return it->first;
    }
    return -1;
}

// Panes, lines, headers -------------------------------------------------------------------

void Sheet::setFrozenColumns(int count)
{
    // Clamped to the present count, so the column count must be set first: 2 frozen columns on a
    // sheet with no columns become 0.
    m_frozenCols = std::clamp(count, 0, m_maxCols);
    layoutChanged();
}

void Sheet::setFrozenRows(int count)
{
    m_frozenRows = std::clamp(count, 0, m_maxRows);
    layoutChanged();
}

void Sheet::setHorizontalGridLines(bool on)
{
    m_gridH = on;
    // Grid lines change no size, so this is reported as a change of cells, not of layout.
    cellsChanged({All, All, All, All});
}

void Sheet::setVerticalGridLines(bool on)
{
    m_gridV = on;
    cellsChanged({All, All, All, All});
}

void Sheet::setColumnHeadersShown(bool on)
{
    m_colHeaders = on;
    layoutChanged();
}

void Sheet::setRowHeadersShown(bool on)
{
    m_rowHeaders = on;
    layoutChanged();
}

// Spans ---------------------------------------------------------------------------------

bool Sheet::addSpan(int col, int row, int columns, int rows)
{
    if (col < 1 || row < 1 || columns < 1 || rows < 1)
        return false;
    // The span is cut at the sheet's edge: 4 columns from column 9 on a sheet of 10 end at 10, not
    // 12. A start beyond the edge leaves the end before the start, which is refused below.
    const CellRange span{col,
                         row,
                         std::min(col + columns - 1, m_maxCols),
                         std::min(row + rows - 1, m_maxRows)};
    if (span.col2 < span.col || span.row2 < span.row)
        return false;
    // Spans that overlap the new one go, so a cell lies in at most one and spanAt can stop at the
    // first hit. Erasing before the limit test lets a new span replace an old one when the list is
    // full.
    std::erase_if(m_spans, [&](const CellRange &s) { return s.intersects(span); });
    if (int(m_spans.size()) >= MaxSpans)
        return false;
    m_spans.push_back(span);
    layoutChanged();
    return true;
}

std::optional<CellRange> Sheet::spanAt(int col, int row) const
{
    for (const CellRange &s : m_spans) {
        if (s.contains(col, row))
            return s;
    }
    return std::nullopt;
}

void Sheet::removeSpan(int col, int row)
{
    // Any cell of the span will do, not just its first. The layout is reported only if a span was
    // removed.
    if (std::erase_if(m_spans, [&](const CellRange &s) { return s.contains(col, row); }))
        layoutChanged();
}

void Sheet::recalculate()
{
    m_calc.recalculate();
    // Results may have changed anywhere, so the whole sheet is reported.
    cellsChanged({All, All, All, All});
}

} // namespace qx::platform::grid
