/*
 * Marks formulas out of date when a cell changes and evaluates them when their results are read.
 * An index leads from referenced cells, columns and wide ranges to the formulas that use them, and
 * marking follows it outward through the cells' dirty flags. Reading a result walks the other way,
 * from a formula to its dirty precedents, and computes these first, because evaluation itself only
 * reads stored results. Index and formulas have to agree, so a formula leaves the index before it
 * is removed and enters it after it is set.
 */
#include "CalcEngine.h"

#include "formula/FormulaEvaluator.h"

#include <QRandomGenerator>
#include <QSet>

namespace qx::platform::grid {

namespace {

// A range of 32 columns makes 32 entries, one under each column; a range of 33 makes a single
// entry in the wide list, which is searched in full for each changed cell.
constexpr int WideRange = 32;

// Removes one entry of the formula, not all. A formula that refers to the same cell twice is
// listed twice under it, and unindex() visits that slot twice, so entries and removals balance.
template<typename V>
void eraseOne(std::vector<V> &list, CellKey formula)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if constexpr (std::is_same_v<V, CellKey>) {
            if (*it == formula) {
                list.erase(it);
                return;
            }
        } else {
            if (it->formula == formula) {
                list.erase(it);
                return;
            }
        }
    }
}

} // namespace

// What a formula sees of the sheet during evaluation. It takes results as they are stored and
// never evaluates, so dirty precedents must be computed beforehand.
class CalcEngine::Context final : public EvalContext
{
public:
    explicit Context(CalcEngine &engine)
        : m_engine(engine)
    {}

    Value cellValue(int col, int row) override { return m_engine.valueAt(col, row); }

    void forEachValue(const CellRange &block, const std::function<bool(const Value &)> &f) override
    {
        forEachCellIn(m_engine.m_cells, block, [&](int, int, const Cell &cell) {
            const Value &v = cell.current();
            // Empty cells are passed over; a false from f ends the walk.
            return v.isEmpty() ? true : f(v);
        });
    }

    QDateTime now() override
    {
        return m_engine.m_clock ? m_engine.m_clock() : QDateTime::currentDateTime();
    }

    double random() override
    {
        return m_engine.m_random ? m_engine.m_random()
                                 : QRandomGenerator::global()->generateDouble();
    }

    QChar decimalChar() override { return m_engine.m_decimal; }

private:
    CalcEngine &m_engine;
};

CalcEngine::CalcEngine(CellMap &cells)
    : m_cells(cells)
{}

Value CalcEngine::valueAt(int col, int row)
{
    const auto it = m_cells.find(cellKey(col, row));
    return it == m_cells.end() ? Value() : it->second.current();
}

// Can call f more than once for one formula, for example when it refers both to the cell and to a
// range around it.
template<typename F>
void CalcEngine::forEachDependent(CellKey key, F f)
{
    const int col = keyColumn(key), row = keyRow(key);
    if (const auto it = m_cellDependents.constFind(key); it != m_cellDependents.cend()) {
        for (CellKey d : *it)
            f(d);
    }
    if (const auto it = m_columnRanges.constFind(col); it != m_columnRanges.cend()) {
        for (const RangeDependent &r : *it) {
            if (r.range.contains(col, row))
                f(r.formula);
        }
    }
    for (const RangeDependent &r : m_wideRanges) {
        if (r.range.contains(col, row))
            f(r.formula);
    }
}

// Deleted references and targets that are not valid are left out here, for indexing, unindexing
// and evaluation alike, so the three agree on what a formula refers to.
template<typename F>
void CalcEngine::forEachTarget(CellKey key, const Formula &formula, F f)
{
    const int col = keyColumn(key), row = keyRow(key);
    for (const Reference &ref : formula.references()) {
        const CellRange target = ref.target(col, row);
        if (!ref.deleted && Reference::valid(target))
            f(target);
    }
}

template<typename F>
void CalcEngine::forEachPrecedent(CellKey key, const Formula &formula, F f)
{
    forEachTarget(key, formula, [&](const CellRange &target) {
        // Only formula cells can be out of date.
        auto it = m_formulaCells.lower_bound(cellKey(target.col, target.row));
        // Keys run column by column, so the walk between the two corners also meets rows outside
        // the block. For columns 2 to 3 and rows 5 to 6, a formula at column 2, row 9 makes it
        // jump to column 3, row 5.
        const CellKey stop = cellKey(target.col2, target.row2);
        while (it != m_formulaCells.end() && *it <= stop) {
            const int c = keyColumn(*it), r = keyRow(*it);
            if (r < target.row) {
                it = m_formulaCells.lower_bound(cellKey(c, target.row));
                continue;
            }
            if (r > target.row2) {
                it = m_formulaCells.lower_bound(cellKey(c + 1, target.row));
                continue;
            }
            f(*it);
            ++it;
        }
    });
}

// Where a target is listed: under its cell, under each of its columns, or among the wide ones.
template<typename Cell, typename Columns, typename Wide>
void CalcEngine::forEachSlot(
        CellKey key, const Formula &formula, Cell onCell, Columns onColumn, Wide onWide)
{
    forEachTarget(key, formula, [&](const CellRange &target) {
        if (target.col == target.col2 && target.row == target.row2)
            onCell(cellKey(target.col, target.row));
        else if (target.columnCount() <= WideRange)
            for (int c = target.col; c <= target.col2; ++c)
                onColumn(c, target);
        else
            onWide(target);
    });
}

void CalcEngine::index(CellKey key, const Formula &formula)
{
    m_formulaCells.insert(key);
    if (formula.isVolatile())
        m_volatileCells.insert(key);
    forEachSlot(
            key,
            formula,
            [&](CellKey cell) { m_cellDependents[cell].push_back(key); },
            [&](int col, const CellRange &target) {
                m_columnRanges[col].push_back({target, key});
            },
            [&](const CellRange &target) {
                m_wideRanges.push_back({target, key});
            });
}

void CalcEngine::unindex(CellKey key, const Formula &formula)
{
    m_formulaCells.erase(key);
    m_volatileCells.erase(key);
    forEachSlot(
            key,
            formula,
            [&](CellKey cell) {
                const auto it = m_cellDependents.find(cell);
                if (it != m_cellDependents.end()) {
                    eraseOne(*it, key);
                    if (it->empty())
                        m_cellDependents.erase(it);
                }
            },
            [&](int col, const CellRange &) { eraseOne(m_columnRanges[col], key); },
            [&](const CellRange &) { eraseOne(m_wideRanges, key); });
}

void CalcEngine::markDependents(CellKey key)
{
    std::vector<CellKey> work{key};
    while (!work.empty()) {
        const CellKey k = work.back();
        work.pop_back();
        forEachDependent(k, [&](CellKey d) {
            const auto it = m_cells.find(d);
            // The dirty flag doubles as the visited mark, which also ends the walk on a cycle.
            if (it == m_cells.end() || !it->second.formula || it->second.dirty)
                return;
            it->second.dirty = true;
            work.push_back(d);
        });
    }
}

void CalcEngine::markVolatile()
{
    for (CellKey key : m_volatileCells) {
        const auto it = m_cells.find(key);
        if (it == m_cells.end() || it->second.dirty)
            continue;
        it->second.dirty = true;
        markDependents(key);
    }
}

// Must run while the cell still holds the formula, since its references lead to the entries to
// erase. Dependents are not marked here; formulaSet() or valueChanged() does that afterwards.
void CalcEngine::formulaRemoving(CellKey key, const Cell &cell)
{
    if (cell.formula)
        unindex(key, *cell.formula);
}

void CalcEngine::formulaSet(CellKey key, Cell &cell)
{
    if (!cell.formula)
        return;
    index(key, *cell.formula);
    cell.dirty = true;
    markDependents(key);
    markVolatile();
}

void CalcEngine::valueChanged(CellKey key)
{
    markDependents(key);
    markVolatile();
}

void CalcEngine::rebuild()
{
    m_formulaCells.clear();
    m_volatileCells.clear();
    m_cellDependents.clear();
    m_columnRanges.clear();
    m_wideRanges.clear();
    for (auto &[key, cell] : m_cells) {
        if (!cell.formula)
            continue;
        index(key, *cell.formula);
        // Each formula is marked directly, so no dependents need following.
        cell.dirty = true;
    }
}

const Value &CalcEngine::result(CellKey key, Cell &cell)
{
    // With automatic calculation off, a dirty cell gives its last result.
    if (cell.dirty && m_autoCalc)
        evaluateFrom(key, cell);
    return cell.result;
}

void CalcEngine::recalculate()
{
    // All formulas are marked before the first is evaluated; otherwise an early one could take the
    // old result of a later one as current. The second pass skips those already computed as
    // precedents.
    for (CellKey key : m_formulaCells) {
        const auto it = m_cells.find(key);
        if (it != m_cells.end())
            it->second.dirty = true;
    }
    for (CellKey key : m_formulaCells) {
        const auto it = m_cells.find(key);
        if (it != m_cells.end() && it->second.dirty)
            evaluateFrom(key, it->second);
    }
}

void CalcEngine::evaluate(CellKey key, Cell &cell)
{
    Context context(*this);
    cell.result = FormulaEvaluator::evaluate(*cell.formula, keyColumn(key), keyRow(key), context);
    cell.dirty = false;
}

void CalcEngine::evaluateFrom(CellKey start, Cell &startCell)
{
    // Depth first along the out-of-date precedents. A frame is expanded when it is on top, so
    // the expanded, unfinished frames are the path from the start: meeting one again is a cycle.
    struct Frame
    {
        CellKey key;
        Cell *cell;
        bool expanded;
    };
    std::vector<Frame> stack{{start, &startCell, false}};
    QSet<CellKey> onPath;
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.expanded) {
            // A cell found to close a cycle is clean by now, and evaluating it would overwrite its
            // #CIRC!.
            if (top.cell->dirty)
                evaluate(top.key, *top.cell);
            onPath.remove(top.key);
            stack.pop_back();
            continue;
        }
        // Several formulas can push the same cell; the first frame to reach the top computes it
        // and the others find it clean.
        if (!top.cell->dirty || !top.cell->formula) {
            stack.pop_back();
            continue;
        }
        top.expanded = true;
        onPath.insert(top.key);
        const CellKey key = top.key;
        const Formula &formula = *top.cell->formula;
        std::vector<Frame> children;
        forEachPrecedent(key, formula, [&](CellKey p) {
            const auto it = m_cells.find(p);
            if (it == m_cells.end() || !it->second.formula || !it->second.dirty)
                return;
            // If A1 refers to B1 and B1 to A1, reading A1 expands both. B1 then meets A1 on the
            // path, A1 gets the error and becomes clean, and B1 is evaluated with that error as
            // its input.
            if (onPath.contains(p)) {
                it->second.result = Value::error(ErrorCode::Circular);
                it->second.dirty = false;
                return;
            }
            children.push_back({p, &it->second, false});
        });
        // Inserting can move the frames and leave top dangling, so it must not be used after this.
        stack.insert(stack.end(), children.begin(), children.end());
    }
}

} // namespace qx::platform::grid
