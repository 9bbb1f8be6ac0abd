// The grid's four mouse pointers: a move cross over the selection's edge, where a block can be
// dragged, a short arrow pointing down over column headers and one pointing right over row
// headers, and the format painter's cell cross with its brush. Black with a white edge, 32 x 32.
#pragma once

#include <QCursor>

namespace qx::platform::grid::GridCursors {

QCursor moveBlock();
QCursor columnHeader();
QCursor rowHeader();
QCursor formatPainter();

} // namespace qx::platform::grid::GridCursors
