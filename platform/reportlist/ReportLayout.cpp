// The saved layout of a report list: a JSON text of the columns (by item index) with their
// order, widths and visibility, and the sort and group orders.
#include "ReportList.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// Marks the text as a layout and holds its version at once: where the key is absent, toInt() gives
// 0, which differs from FormatVersion, and loadLayout refuses the text.
const QString FormatKey = u"qxReportLayout"_s;
constexpr int FormatVersion = 1;

// Entries name columns by item index, not by position, so a saved order still fits when the
// columns are later added in another sequence. Entries without a column are left out.
QJsonArray orderToJson(const ReportOrder &order, const ReportList &list)
{
    QJsonArray entries;
    for (const ReportOrderEntry &e : order) {
        if (const ReportColumn *c = list.column(e.column))
            entries.append(QJsonObject{{u"item"_s, c->itemIndex()}, {u"ascending"_s, e.ascending}});
    }
    return entries;
}

// Turns item indexes back into today's positions. Items that no column has are skipped, the others
// keep their sequence, and a missing direction counts as ascending.
ReportOrder orderFromJson(const QJsonArray &entries, const std::map<int, int> &positionOfItem)
{
    ReportOrder order;
    for (const QJsonValue &v : entries) {
        const QJsonObject e = v.toObject();
        const auto position = positionOfItem.find(e.value(u"item"_s).toInt(-1));
        if (position != positionOfItem.end())
            order.append({position->second, e.value(u"ascending"_s).toBool(true)});
    }
    return order;
}

} // namespace

QString ReportList::saveLayout() const
{
    QJsonArray columns;
    for (int c = 0; c < columnCount(); ++c) {
        const ReportColumn *col = column(c);
        columns.append(QJsonObject{{u"item"_s, col->itemIndex()},
                                   {u"visual"_s, header()->visualIndex(c)},
                                   {u"width"_s, col->width()},
                                   {u"visible"_s, col->isVisible()}});
    }
    const QJsonObject layout{{FormatKey, FormatVersion},
                             {u"columns"_s, columns},
                             {u"sort"_s, orderToJson(sortOrder(), *this)},
                             {u"group"_s, orderToJson(groupOrder(), *this)}};
    return QString::fromUtf8(QJsonDocument(layout).toJson(QJsonDocument::Compact));
}

// Returns false before touching anything, so a refused text leaves the list as it was. Unknown
// items are skipped, and columns the text doesn't name keep their width and visibility. The orders
// are only stored here; the rows follow them at the next populate.
bool ReportList::loadLayout(const QString &layout)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(layout.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject root = document.object();
    if (root.value(FormatKey).toInt() != FormatVersion || !root.value(u"columns"_s).isArray())
        return false;

    std::map<int, int> positionOfItem;
    // emplace keeps the first entry, so of two columns with the same item index only the first is
    // restored.
    for (int c = 0; c < columnCount(); ++c)
        positionOfItem.emplace(column(c)->itemIndex(), c);
    std::map<int, int> positionOfVisual;
    for (const QJsonValue &v : root.value(u"columns"_s).toArray()) {
        const QJsonObject saved = v.toObject();
        const auto position = positionOfItem.find(saved.value(u"item"_s).toInt(-1));
        if (position == positionOfItem.end())
            continue;
        ReportColumn *col = column(position->second);
        const int width = saved.value(u"width"_s).toInt(0);
        // A missing or zero width keeps the present one, as do columns that size themselves or may
        // not be resized.
        if (width > 0 && col->isResizable() && !col->isAutoSize())
            col->setWidth(width);
        col->setVisible(saved.value(u"visible"_s).toBool(true));
        const int visual = saved.value(u"visual"_s).toInt(-1);
        // If two saved columns claim the same visual place, the first keeps it and the second
        // isn't moved.
        if (visual >= 0)
            positionOfVisual.emplace(visual, position->second);
    }
    // Sections move in visual order, so each lands where the text put it.
    int target = 0;
    // Targets are counted anew instead of using the saved places, which may have gaps from skipped
    // items: saved places 0, 2 and 5 become 0, 1 and 2. Each move leaves the sections already
    // placed alone, and columns not in the text end up behind them.
    for (const auto &[visual, position] : positionOfVisual) {
        Q_UNUSED(visual)
        moveColumnFromCode(position, target);
        ++target;
    }
    // The setters drop repeated columns, so orders read from the text need no check here.
    setSortOrder(orderFromJson(root.value(u"sort"_s).toArray(), positionOfItem));
    setGroupOrder(orderFromJson(root.value(u"group"_s).toArray(), positionOfItem));
    return true;
}

} // namespace qx::platform
