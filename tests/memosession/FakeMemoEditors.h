// Stand-ins for the code and calculation editors as the find sees them: lines with one
// selection, and a sheet of cell texts with its active cell.
#pragma once

#include <memosession/CodeLineFind.h>
#include <memosession/GridCellFind.h>

#include <QList>
#include <QStringList>

namespace qx::test {

// A code editor's lines with one selection, anchor at its start and caret at its end.
class FakeCodeEditor final : public CodeLineFind
{
public:
    explicit FakeCodeEditor(QStringList lines)
        : m_lines(std::move(lines))
    {}
    Place from;
    Place to;

    int lineCount() const override { return int(m_lines.size()); }
    QString lineText(int line) const override { return m_lines.value(line - 1); }
    Place selectionStart() const override { return from; }
    Place selectionEnd() const override { return to; }
    QString selectedText() const override
    {
        if (from.line == to.line)
            return lineText(from.line).mid(from.column, to.column - from.column);
        QStringList parts{lineText(from.line).mid(from.column)};
        for (int line = from.line + 1; line < to.line; ++line)
            parts << lineText(line);
        parts << lineText(to.line).left(to.column);
        return parts.join(u'\n');
    }
    void select(Place start, Place end) override
    {
        from = start;
        to = end;
    }
    void resetSelection() override { from = to; }

private:
    QStringList m_lines;
};

// A sheet of cell texts by row; the active cell moves with every hit.
class FakeGrid final : public GridCellFind
{
public:
    explicit FakeGrid(QList<QStringList> rows)
        : m_rows(std::move(rows))
    {}
    Cell active;

    int lastRow() const override { return int(m_rows.size()); }
    int lastColumn() const override
    {
        qsizetype columns = 0;
        for (const QStringList &row : m_rows)
            columns = std::max(columns, row.size());
        return int(columns);
    }
    QString cellText(Cell cell) const override
    {
        return m_rows.value(cell.row - 1).value(cell.column - 1);
    }
    Cell activeCell() const override { return active; }
    void moveTo(Cell cell) override { active = cell; }

private:
    QList<QStringList> m_rows;
};

} // namespace qx::test
