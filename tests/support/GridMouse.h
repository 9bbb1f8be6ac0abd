// The mouse on a cell of a spreadsheet grid, as a user moves and clicks it: the cell's centre in
// the grid's viewport, a move onto it and a click on it.
#pragma once

#include <platform/grid/GridView.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/Twips.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace qx::test {

// The centre of the cell (in view) in the viewport of the grid's main view.
inline QPoint cellCentre(platform::grid::SpreadGrid &grid, int col, int row)
{
    const std::optional<QRect> cell = grid.cellRect(col, row);
    if (!cell)
        return {};
    const QPoint inGrid(platform::twipsToPixels(cell->center().x()),
                        platform::twipsToPixels(cell->center().y()));
    return grid.mainView()->viewport()->mapFrom(&grid, inGrid);
}

inline void moveMouseOnto(platform::grid::SpreadGrid &grid, int col, int row)
{
    QWidget *viewport = grid.mainView()->viewport();
    const QPoint at = cellCentre(grid, col, row);
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

inline void clickOnCell(platform::grid::SpreadGrid &grid,
                        int col,
                        int row,
                        Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(grid.mainView()->viewport(), button, {}, cellCentre(grid, col, row));
    QCoreApplication::processEvents();
}

} // namespace qx::test
