// The quick search's find in a calculation memo: the cells of the shown sheet, and the jump to a
// hit as a search hit jumps (GridSuchergebnis).
#pragma once

#include <memosession/GridCellFind.h>

namespace qx {

class CalcMemoEditor;

class CalcMemoFind final : public GridCellFind
{
public:
    explicit CalcMemoFind(CalcMemoEditor &editor)
        : m_editor(editor)
    {}

protected:
    int lastRow() const override;
    int lastColumn() const override;
    QString cellText(Cell cell) const override;
    Cell activeCell() const override;
    void moveTo(Cell cell) override;

private:
    CalcMemoEditor &m_editor;
};

} // namespace qx
