// Find and replace over the cells of one calculation memo's grid. A run starts after the active
// cell, goes through the data area row by row (or column by column) and wraps to its start, so
// that every cell is examined at most once and the active cell last. A replacement works on the
// text the cell was typed with, one journal step per cell; formula cells are found but never
// overwritten, so a replacement never turns a formula into its shown result.
#pragma once

#include <QString>

namespace qx {

class CalcMemoEditor;

class GridReplace final
{
public:
    struct Options
    {
        QString searchText;
        QString replacement;
        bool byColumns = false;
        bool caseSensitive = false;
        bool wholeCell = false;
    };

    explicit GridReplace(CalcMemoEditor &editor)
        : m_editor(editor)
    {}

    // The grid's search flags of the options: 2 anywhere in the text, 8 letter case counts.
    static int SearchFlags(const Options &options);

    // Makes the next matching cell the active one; false when none matches.
    bool findNext(const Options &options);
    // Replaces in every matching cell; the number of cells changed.
    int replaceAll(const Options &options);
    // Whether the active cell matches.
    bool activeCellMatches(const Options &options) const;
    // Replaces in the active cell; false when it was left as it was.
    bool replaceInActiveCell(const Options &options);

private:
    bool matches(int col, int row, const Options &options) const;
    bool replaceIn(int col, int row, const Options &options);
    // Runs visit over the data area's cells in the run's order; visit returns false to stop.
    template<class Visit>
    void walk(const Options &options, Visit visit) const;

    CalcMemoEditor &m_editor;
};

} // namespace qx
