// Keeps the formula results of one sheet up to date: which cells depend on which, what a change
// leaves out of date, the order of evaluation, reference cycles and volatile functions.
#pragma once

#include "Cell.h"

#include <QDateTime>
#include <QHash>

#include <functional>
#include <set>
#include <vector>

namespace qx::platform::grid {

// Results are computed when they are asked for: a change marks the formulas that depend on the
// changed cell (and every volatile formula) out of date, and reading such a formula evaluates
// it after its out-of-date precedents, in an explicit order without recursion along the cells.
// The cells of a cycle give #CIRC!.
class CalcEngine final
{
public:
    explicit CalcEngine(CellMap &cells);

    // Off: results stay as they are until recalculate().
    bool autoCalc() const { return m_autoCalc; }
    void setAutoCalc(bool on) { m_autoCalc = on; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setRandomSource(std::function<double()> random) { m_random = std::move(random); }
    void setDecimalChar(QChar c) { m_decimal = c; }
    QChar decimalChar() const { return m_decimal; }

    // The sheet reports every change: before a formula is removed or replaced, after one is
    // set, after a literal value changed (also when a cell went away).
    void formulaRemoving(CellKey key, const Cell &cell);
    void formulaSet(CellKey key, Cell &cell);
    void valueChanged(CellKey key);
    // After cells moved (insert, delete, sort, load): index anew, everything out of date.
    void rebuild();

    const Value &result(CellKey key, Cell &cell);
    // Computes every formula now, volatile ones included.
    void recalculate();

    bool hasFormulas() const { return !m_formulaCells.empty(); }
    // The value of a cell as formulas see it.
    Value valueAt(int col, int row);

private:
    class Context;
    struct RangeDependent
    {
        CellRange range;
        CellKey formula;
    };

    void index(CellKey key, const Formula &formula);
    void unindex(CellKey key, const Formula &formula);
    void markDependents(CellKey key);
    void markVolatile();
    template<typename F>
    void forEachDependent(CellKey key, F f);
    template<typename F>
    void forEachTarget(CellKey key, const Formula &formula, F f);
    template<typename F>
    void forEachPrecedent(CellKey key, const Formula &formula, F f);
    template<typename Cell, typename Columns, typename Wide>
    void forEachSlot(CellKey key, const Formula &formula, Cell onCell, Columns onColumn, Wide onWide);
    void evaluateFrom(CellKey key, Cell &cell);
    void evaluate(CellKey key, Cell &cell);

    CellMap &m_cells;
    bool m_autoCalc = true;
    QChar m_decimal = u'.';
    std::function<QDateTime()> m_clock;
    std::function<double()> m_random;

    std::set<CellKey> m_formulaCells;
    std::set<CellKey> m_volatileCells;
    QHash<CellKey, std::vector<CellKey>> m_cellDependents;
    // Ranges up to WideRange columns are listed under each of their columns, wider ones apart.
    QHash<int, std::vector<RangeDependent>> m_columnRanges;
    std::vector<RangeDependent> m_wideRanges;
};

} // namespace qx::platform::grid
