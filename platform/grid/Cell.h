// One cell of a sheet and the ordered map that holds a sheet's cells.
#pragma once

#include "GridTypes.h"
#include "formula/Formula.h"

#include <QByteArray>

#include <map>
#include <memory>

namespace qx::platform::grid {

// What few cells have, kept apart so that plain cells stay small.
struct CellExtras
{
    QString note;
    QString userText;
    QByteArray picture; // the picture file's bytes, as it was loaded
};

// A cell holds either a literal value or a formula (whose result it keeps), and beside that a
// note, a hidden user text, a picture and its own format layer (an id of the sheet's format
// table, 0 for none).
struct Cell
{
    Value value;
    std::unique_ptr<Formula> formula;
    std::unique_ptr<CellExtras> extras;
    quint32 format = 0;
    // The formula's last result and whether a change left it out of date.
    Value result;
    bool dirty = false;

    Cell() = default;
    Cell(const Cell &other);
    Cell &operator=(const Cell &other);
    Cell(Cell &&) = default;
    Cell &operator=(Cell &&) = default;

    const QString &note() const;
    const QString &userText() const;
    const QByteArray &picture() const;
    void setNote(const QString &note);
    void setUserText(const QString &text);
    void setPicture(const QByteArray &bytes);

    bool hasData() const { return formula || !value.isEmpty() || !picture().isEmpty(); }
    // Nothing left that the cell needs to be kept for.
    bool isBlank() const { return !hasData() && !extras && format == 0; }
    const Value &current() const { return formula ? result : value; }
};

using CellMap = std::map<CellKey, Cell>;

// Calls f(col, row, cell) for the cells of a block in key order (column by column).
template<typename Map, typename F>
void forEachCellIn(Map &cells, const CellRange &block, F f)
{
    auto it = cells.lower_bound(cellKey(block.col, block.row));
    const CellKey stop = cellKey(block.col2, block.row2);
    while (it != cells.end() && it->first <= stop) {
        const int c = keyColumn(it->first), r = keyRow(it->first);
        // The jumps only ever go forward, so a stray key cannot bring the walk back round.
        if (r < block.row) {
            const auto next = cells.lower_bound(cellKey(c, block.row));
            it = next != cells.end() && next->first > it->first ? next : std::next(it);
            continue;
        }
        if (r > block.row2) {
            const auto next = cells.lower_bound(cellKey(c + 1, block.row));
            it = next == cells.end() || next->first > it->first ? next : std::next(it);
            continue;
        }
        if constexpr (std::is_same_v<decltype(f(c, r, it->second)), bool>) {
            if (!f(c, r, it->second))
                return;
        } else {
            f(c, r, it->second);
        }
        ++it;
    }
}

} // namespace qx::platform::grid
