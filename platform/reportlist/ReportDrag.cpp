/*
 * Packs a column's origin and number into the mime data of a drag and reads them back on the
 * receiving side, where data of another list or malformed data counts as no column.
 */
#include "ReportDrag.h"

#include <QDragMoveEvent>
#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ReportDrag {

namespace {

const QString MimeType = u"application/x-quillbox-report-column"_s;

QByteArray listId(const ReportList &list)
{
    // The list's address serves as its identity, so the id has a meaning within this process only.
    return QByteArray::number(quintptr(&list), 16);
}

} // namespace

QMimeData *columnData(const ReportList &list, Origin origin, int column)
{
    auto *data = new QMimeData;
    data->setData(MimeType,
                  listId(list) + ' ' + QByteArray::number(int(origin)) + ' '
                          + QByteArray::number(column));
    return data;
}

std::optional<Column> column(const QMimeData *data, const ReportList &list)
{
    if (!data || !data->hasFormat(MimeType))
        return std::nullopt;
    const QList<QByteArray> fields = data->data(MimeType).split(' ');
    // A payload such as "1f30 1 4" is column 4 from the group box of the list at address 0x1f30.
    if (fields.size() != 3 || fields.at(0) != listId(list))
        return std::nullopt;
    bool originOk = false;
    bool columnOk = false;
    const int origin = fields.at(1).toInt(&originOk);
    const int col = fields.at(2).toInt(&columnOk);
    // No upper bound is checked for the column here; the callers look it up in the list and refuse
    // it when there is none.
    if (!originOk || !columnOk || origin < 0 || origin > int(Origin::FieldChooser) || col < 0)
        return std::nullopt;
    return Column{Origin(origin), col};
}

void answer(QDragMoveEvent &event, bool takes)
{
    if (takes)
        event.acceptProposedAction();
    else
        event.ignore();
}

} // namespace qx::platform::ReportDrag
