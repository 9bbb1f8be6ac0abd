// The grid of the table-size chooser: its size, what the pointer picks on it and how it is
// drawn. Pixels of the surface's client area throughout.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace qx {

class TableGridPicture;
class cDropDownToolWindow;

namespace mTableChooser {

// 5 columns and 4 rows of cells.
inline constexpr int InitialSize = 126;
inline constexpr int CellPitch = 24;
// The pointer past the right or bottom edge with the left button held adds this much per
// event and axis.
inline constexpr int GrowthStep = 24;
inline constexpr int LeftButton = 1;

// What a pointer picks on a surface whose client rectangle is client (Windows rectangle:
// right and bottom outside). inRect: the pointer lies on the surface.
struct Pick
{
    bool inGrid = false;
    bool grew = false;
    QRect client;            // grown when the pointer dragged past an edge
    QList<QPoint> cells;     // origins of every cell, column by column
    QList<QPoint> selected;  // origins of the highlighted cells
    int columns = 0;         // of the chosen size, when inGrid
    int rows = 0;
};
Pick PickAt(const QRect &client, const QPoint &pointer, bool inRect, int button);

// "3 x 2 Table", or "Cancel" outside the grid.
QString Caption(const Pick &pick);

// The surface back at its first size, its drawing cleared.
void ResetTableGrid(TableGridPicture &picture);

// Redraws the whole surface for the pointer at x, y with the mouse buttons of the event
// (1 the left one), growing it while the left button drags past its right or bottom edge.
// inGrid, columns and rows are results; columns and rows are written only when inGrid.
void DrawTableGrid(cDropDownToolWindow &chooser,
                   int x,
                   int y,
                   int button,
                   bool &inGrid,
                   int &columns,
                   int &rows);

} // namespace mTableChooser
} // namespace qx
