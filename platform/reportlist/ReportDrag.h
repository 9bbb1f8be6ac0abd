// The drag data of a column header moved between a report list's header, its group-by box and
// its field chooser. A drag is taken only by the parts of the list it came from.
#pragma once

#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QDragMoveEvent;
class QMimeData;
QT_END_NAMESPACE

namespace qx::platform {

class ReportList;

namespace ReportDrag {

enum class Origin { Header, GroupBox, FieldChooser };

struct Column
{
    Origin origin = Origin::Header;
    int column = -1;
};

// The caller owns the data.
QMimeData *columnData(const ReportList &list, Origin origin, int column);
// The column of a drag that belongs to list; nothing for other data.
std::optional<Column> column(const QMimeData *data, const ReportList &list);
// Takes a drag entering or moving over a part of the list, or refuses it.
void answer(QDragMoveEvent &event, bool takes);

} // namespace ReportDrag
} // namespace qx::platform
