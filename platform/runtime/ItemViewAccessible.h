// What assistive technology sees of an item view: the cells it shows, the current cell and the
// model's row and column counts, never one accessible object per model cell. Qt's own table
// and tree interfaces offer every cell as a child, so a client walking a sheet of 500 x 500
// cells or a list of 100,000 rows does not finish.
#pragma once

#include <QMetaObject>

class QAccessibleEvent;
class QAccessibleInterface;

namespace qx::platform {

// Views of this class and of its subclasses get the visible-cells interface. Cheap to repeat:
// a view's constructor calls it for its own class.
void UseVisibleCellsAccessible(const QMetaObject &viewClass);

// Qt's item views number the cell of a focus or selection event among all the model's cells;
// for a view with the visible-cells interface such an event is delivered as one about the
// current cell, which this returns (the view itself when it has none). Null for every other
// event, which goes on as it is.
QAccessibleInterface *CellEventTarget(QAccessibleEvent &event);

} // namespace qx::platform
