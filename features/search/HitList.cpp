/*
 * Fills the search panel's list from a result set, orders it, and derives id lists and paths from
 * its hits. Filling and ordering must be given the same grouping: the first puts the group caption
 * on the column by which the second then groups.
 */
#include "HitList.h"

#include <database/MemoSchema.h>
#include <memosession/MemoContent.h>
#include <platform/ado/Recordset.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/VBFormat.h>

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace qx::HitList {

namespace {

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

bool byDate(HitGrouping grouping)
{
    // Relies on the enum's order: ByDateCreated and every value after it count as dates.
    return int(grouping) >= int(HitGrouping::ByDateCreated);
}

} // namespace

void AddHits(platform::ReportList &list, platform::ado::Recordset &rows, HitGrouping grouping)
{
    enum Field { ID, Typ, Titel, Day };
    if (rows.RecordCount() > 0)
        list.reserveRecords(list.recordCount() + rows.RecordCount());
    // Reads on from the current row and leaves the recordset at its end.
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const int type = rows.Value(Typ).toInt();
        platform::ReportRecord &record = list.addRecord();
        record.addItem(textOf(rows.Value(ID)));
        record.addItem(textOf(rows.Value(Titel)));
        // Taken after both are added: adding an item may move the others.
        platform::ReportItem &id = record.item(ColID);
        platform::ReportItem &title = record.item(ColTitle);
        title.setIcon(type);
        if (byDate(grouping)) {
            // The fourth column is read just here, since the statement selects it only for date
            // groupings.
            const QDate day = rows.Value(Day).toDate();
            title.setGroupCaption(day.isValid()
                                          ? platform::vb::Format(day.startOfDay(), u"Short Date"_s)
                                          : QString());
            // Without a valid date the hit gets an empty caption and a null order key.
            title.setGroupOrderKey(day.isValid() ? QVariant(day) : QVariant());
        } else {
            id.setGroupCaption(MemoContent::ListTypeName(type));
        }
    }
}

void ApplyOrder(platform::ReportList &list, HitGrouping grouping, bool ascending)
{
    platform::ReportOrder groups;
    if (grouping == HitGrouping::ByType)
        groups.append({ColID, ascending});
    else if (byDate(grouping))
        groups.append({ColTitle, ascending});
    list.setGroupOrder(groups);
    list.setSortOrder({{ColTitle, ascending}});
}

QString GroupIds(const platform::ReportRow &group)
{
    QStringList ids;
    for (int i = 0; i < group.childCount(); ++i) {
        // A child row without a record adds nothing, so a group with no hits gives an empty
        // string.
        if (const platform::ReportRecord *hit = group.child(i).record())
            ids.append(u'\'' + hit->item(ColID).value().toString() + u'\'');
    }
    return ids.join(u',');
}

QString PathOf(const QString &rootText,
               QString id,
               const std::function<QString(QString &id)> &parentAndTitle)
{
    if (id == MemoSchema::RootID)
        return rootText + u" (Root)"_s;
    QString path;
    QSet<QString> seen;
    while (id != MemoSchema::RootID) {
        if (seen.contains(id))
            break;
        // Noted before the call below, which replaces id by the parent's. If the callback leaves
        // id unchanged, the next pass ends the loop.
        seen.insert(id);
        path = parentAndTitle(id) + u'\\' + path;
    }
    // Drops the trailing backslash: a hit B under A builds "B\", then "A\B\", and ends as "A\B"
    // behind the root text.
    path.chop(1);
    return rootText + u'\\' + path;
}

} // namespace qx::HitList
