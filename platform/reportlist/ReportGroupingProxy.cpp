/*
 * Presents the flat records as a tree of group rows with record rows beneath them. rebuild()
 * filters the records, sorts them by the group columns and then the sort columns, and opens a
 * group wherever a caption changes. The tree lives in m_nodes, whose positions are the node ids
 * carried in each index's internalId; m_recordNode leads back from a record to its node. A reset
 * of the records empties the tree until the next rebuild(), a removal prunes it in place, and
 * changed data is passed on without moving rows.
 */
#include "ReportGroupingProxy.h"

#include "ReportColumn.h"
#include "ReportList.h"
#include "ReportRecordsModel.h"

#include <QCollator>
#include <QDateTime>

#include <algorithm>
#include <optional>

namespace qx::platform {

namespace {

// One comparable key per record and order column. Null values come first, then numbers,
// times and texts; texts compare by the locale's collation without regard to case.
class KeyColumn
{
public:
    // The order of these values is the order of the kinds in compare(), so rearranging them
    // changes the sort.
    enum Kind : quint8 { Null, Number, Time, Text };

    explicit KeyColumn(size_t count)
    {
        // Every entry starts as Null and stays so unless a value or a non-empty text is set.
        m_kinds.resize(count, Null);
        m_numbers.resize(count, 0);
        m_texts.resize(count);
    }

    void set(size_t i, const QVariant &value, const QCollator &collator)
    {
        if (value.isNull())
            return;
        switch (value.typeId()) {
        case QMetaType::QDateTime: {
            // By the wall-clock time: the time-zone look-up of every value costs more than
            // the whole sort, and stored times carry no zone.
            const QDateTime when = value.toDateTime();
            // Milliseconds counted from Julian day 0: 12:00 on day 2460000 gives 2460000 *
            // 86400000 + 43200000 = 212544043200000, which a double holds exactly.
            m_kinds[i] = Time;
            m_numbers[i] = double(when.date().toJulianDay()) * 86400000.0
                           + when.time().msecsSinceStartOfDay();
            return;
        }
        case QMetaType::QDate:
            m_kinds[i] = Time;
            // A date without a time equals a date-time at midnight of that day, so both can share
            // a column.
            m_numbers[i] = double(value.toDate().toJulianDay()) * 86400000.0;
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Bool:
            m_kinds[i] = Number;
            m_numbers[i] = value.toDouble();
            return;
        default:
            setText(i, value.toString(), collator);
        }
    }
    void setText(size_t i, const QString &text, const QCollator &collator)
    {
        // Empty text stays Null and therefore sorts with the null values, ahead of the numbers
        // when ascending.
        if (text.isEmpty())
            return;
        m_kinds[i] = Text;
        // The collation work is done once per text here, not again in every comparison of the
        // sort.
        m_texts[i].emplace(collator.sortKey(text));
    }
    int compare(size_t a, size_t b) const
    {
        if (m_kinds[a] != m_kinds[b])
            return m_kinds[a] < m_kinds[b] ? -1 : 1;
        switch (m_kinds[a]) {
        case Null:
            return 0;
        case Number:
        case Time:
            return m_numbers[a] < m_numbers[b] ? -1 : m_numbers[a] > m_numbers[b] ? 1 : 0;
        case Text:
            return m_texts[a]->compare(*m_texts[b]);
        }
        return 0;
    }

private:
    std::vector<Kind> m_kinds;
    std::vector<double> m_numbers;
    // Optional because a sort key has no default constructor. An entry is filled exactly where the
    // kind is Text, which compare() relies on when it dereferences two of them.
    std::vector<std::optional<QCollatorSortKey>> m_texts;
};

// Used both for sorting and for opening groups, so that without a separate order key the records
// of one caption end up next to each other.
QString groupCaptionOf(const ReportItem &item)
{
    return item.hasGroupCaption() ? item.groupCaption() : ReportRecordsModel::displayText(item);
}

} // namespace

ReportGroupingProxy::ReportGroupingProxy(ReportList &list, ReportRecordsModel &records)
    : QAbstractProxyModel(&list)
    , m_list(list)
    , m_records(records)
{
    // The base class needs the source to answer data() and flags() for record rows. It does not
    // relay the source's structure changes, which the connections below do.
    QAbstractProxyModel::setSourceModel(&records);
    clearNodes();
    connect(&records, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        beginResetModel();
    });
    connect(&records, &QAbstractItemModel::modelReset, this, [this] {
        // Cleared records leave no rows; columns may have changed.
        clearNodes();
        endResetModel();
    });
    connect(&records,
            &QAbstractItemModel::rowsAboutToBeRemoved,
            this,
            &ReportGroupingProxy::sourceAboutToRemove);
    connect(&records, &QAbstractItemModel::rowsRemoved, this, &ReportGroupingProxy::sourceRemoved);
    connect(&records,
            &QAbstractItemModel::dataChanged,
            this,
            &ReportGroupingProxy::sourceDataChanged);
}

ReportGroupingProxy::~ReportGroupingProxy() = default;

void ReportGroupingProxy::clearNodes()
{
    // The first node is the root, which has no row of its own. A record mapped to -1 is not shown.
    m_nodes.assign(1, Node{});
    m_recordNode.assign(size_t(m_records.count()), -1);
    m_hasGroups = false;
}

void ReportGroupingProxy::rebuild(const Settings &settings)
{
    // Views must drop their indexes before the nodes go, since an index is only a position in
    // m_nodes.
    beginResetModel();
    clearNodes();
    const int recordCount = m_records.count();

    // The records the filter lets through, in their own order.
    std::vector<int> shown;
    shown.reserve(size_t(recordCount));
    const QString filter = settings.filterText;
    for (int r = 0; r < recordCount; ++r) {
        // Without a filter text every record passes. With one, a record needs a match in at least
        // one filter column, so an empty column list lets nothing through.
        bool pass = filter.isEmpty();
        const ReportRecord &record = m_records.record(r);
        for (int c : settings.filterColumns) {
            if (pass)
                break;
            const ReportItem &item = record.item(m_list.column(c)->itemIndex());
            pass = ReportRecordsModel::displayText(item).contains(filter, Qt::CaseInsensitive);
        }
        if (pass)
            shown.push_back(r);
    }

    // The C locale would compare code points ("Äpfel" after "Zwetschge"); the neutral
    // collation then stands in for it.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct OrderKey
    {
        KeyColumn keys;
        bool ascending;
    };
    // Group columns come first and sort columns after them, which keeps the records of a group
    // together. The keys are indexed by position in shown, not by record number.
    std::vector<OrderKey> orderKeys;
    const auto itemOf = [&](int record, int column) -> const ReportItem & {
        return m_records.record(record).item(m_list.column(column)->itemIndex());
    };
    const auto validColumn = [&](int column) {
        return column >= 0 && column < m_list.columnCount();
    };
    QList<int> groupColumns;
    for (const ReportOrderEntry &g : settings.groupOrder) {
        if (!validColumn(g.column))
            continue;
        groupColumns.append(g.column);
        OrderKey &k = orderKeys.emplace_back(OrderKey{KeyColumn(shown.size()), g.ascending});
        for (size_t i = 0; i < shown.size(); ++i) {
            const ReportItem &item = itemOf(shown[i], g.column);
            // An order key lets groups follow something other than their captions, such as month
            // names ordered by number. Groups still open by caption, so equal captions need equal
            // keys: keys 1, 2, 3 with captions A, B, A give two groups called A.
            if (item.groupOrderKey().isValid())
                k.keys.set(i, item.groupOrderKey(), collator);
            else
                k.keys.setText(i, groupCaptionOf(item), collator);
        }
    }
    for (const ReportOrderEntry &s : settings.sortOrder) {
        if (!validColumn(s.column))
            continue;
        OrderKey &k = orderKeys.emplace_back(OrderKey{KeyColumn(shown.size()), s.ascending});
        for (size_t i = 0; i < shown.size(); ++i) {
            const ReportItem &item = itemOf(shown[i], s.column);
            // An item that has only a caption sorts by what it displays, not among the null
            // values.
            if (item.value().isNull() && item.hasCaption())
                k.keys.setText(i, item.caption().toPlainText(), collator);
            else
                k.keys.set(i, item.value(), collator);
        }
    }

    // Positions into shown, sorted; ties keep the records' own order.
    std::vector<size_t> order(shown.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (!orderKeys.empty()) {
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            for (const OrderKey &k : orderKeys) {
                // The first column that differs decides. Descending turns the result round instead
                // of reversing the list, so ties still keep the record order, while null values
                // move to the end.
                const int c = k.keys.compare(a, b);
                if (c != 0)
                    return k.ascending ? c < 0 : c > 0;
            }
            return false;
        });
    }

    m_hasGroups = !groupColumns.isEmpty();
    m_nodes.reserve(shown.size() + 1);
    // The node id of the group now open at each level, or -1 where none is.
    std::vector<int> openGroups(size_t(groupColumns.size()), -1);
    const auto addNode = [&](int parent, int record, const QString &caption) {
        const int id = int(m_nodes.size());
        Node node;
        node.parent = parent;
        node.record = record;
        // A node's row must equal its place in the parent's children; index() and indexOfNode()
        // both build on that.
        node.row = int(m_nodes[size_t(parent)].children.size());
        node.depth = parent == RootNode ? 0 : m_nodes[size_t(parent)].depth + 1;
        node.caption = caption;
        // The push may move all nodes in memory, so the parent is looked up again by id afterwards
        // and no reference to a node is held across it.
        m_nodes.push_back(std::move(node));
        m_nodes[size_t(parent)].children.push_back(id);
        return id;
    };
    for (size_t position : order) {
        const int record = shown[position];
        int parent = RootNode;
        for (qsizetype level = 0; level < groupColumns.size(); ++level) {
            const QString caption = groupCaptionOf(itemOf(record, groupColumns.at(level)));
            int &open = openGroups[size_t(level)];
            if (open < 0 || m_nodes[size_t(open)].caption != caption) {
                open = addNode(parent, -1, caption);
                // A new group closes the levels below it. For the caption pairs (A, x), (A, y),
                // (B, y), the third record opens B and then a fresh y beneath it; without the
                // reset it would land in the y under A.
                std::fill(openGroups.begin() + level + 1, openGroups.end(), -1);
            }
            parent = open;
        }
        m_recordNode[size_t(record)] = addNode(parent, record, {});
    }
    endResetModel();
}

int ReportGroupingProxy::nodeOf(const QModelIndex &index) const
{
    // An invalid index stands for the root, as is usual for item models.
    return index.isValid() ? int(index.internalId()) : RootNode;
}

QModelIndex ReportGroupingProxy::indexOfNode(int node, int column) const
{
    if (!isValidNode(node) || node == RootNode)
        return {};
    return createIndex(m_nodes[size_t(node)].row, column, quintptr(node));
}

bool ReportGroupingProxy::isValidNode(int node) const
{
    return node >= 0 && node < int(m_nodes.size());
}

bool ReportGroupingProxy::isGroupNode(int node) const
{
    // Groups carry a negative record number, and the root is excluded by its id.
    return isValidNode(node) && node != RootNode && m_nodes[size_t(node)].record < 0;
}

int ReportGroupingProxy::recordOfNode(int node) const
{
    return isValidNode(node) ? m_nodes[size_t(node)].record : -1;
}

int ReportGroupingProxy::nodeOfRecord(int record) const
{
    // Gives -1 for a record the filter holds back as well as for a number out of range.
    return record >= 0 && record < int(m_recordNode.size()) ? m_recordNode[size_t(record)] : -1;
}

QString ReportGroupingProxy::groupCaption(int node) const
{
    return isGroupNode(node) ? m_nodes[size_t(node)].caption : QString();
}

int ReportGroupingProxy::parentNode(int node) const
{
    return isValidNode(node) ? m_nodes[size_t(node)].parent : -1;
}

int ReportGroupingProxy::depth(int node) const
{
    return isValidNode(node) ? m_nodes[size_t(node)].depth : 0;
}

const std::vector<int> &ReportGroupingProxy::children(int node) const
{
    // Static, because the function returns a reference that has to outlive the call.
    static const std::vector<int> none;
    return isValidNode(node) ? m_nodes[size_t(node)].children : none;
}

QModelIndex ReportGroupingProxy::index(int row, int column, const QModelIndex &parent) const
{
    const int p = nodeOf(parent);
    if (!isValidNode(p) || column < 0 || column >= columnCount())
        return {};
    const std::vector<int> &kids = m_nodes[size_t(p)].children;
    if (row < 0 || row >= int(kids.size()))
        return {};
    return createIndex(row, column, quintptr(kids[size_t(row)]));
}

QModelIndex ReportGroupingProxy::parent(const QModelIndex &child) const
{
    const int node = nodeOf(child);
    if (node == RootNode || !isValidNode(node))
        return {};
    return indexOfNode(m_nodes[size_t(node)].parent);
}

int ReportGroupingProxy::rowCount(const QModelIndex &parent) const
{
    // Only the first column has children, by the convention of Qt's tree models.
    if (parent.column() > 0)
        return 0;
    const int node = nodeOf(parent);
    return isValidNode(node) ? int(m_nodes[size_t(node)].children.size()) : 0;
}

int ReportGroupingProxy::columnCount(const QModelIndex &) const
{
    return m_records.columnCount();
}

bool ReportGroupingProxy::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QModelIndex ReportGroupingProxy::mapToSource(const QModelIndex &proxyIndex) const
{
    const int record = recordOfNode(nodeOf(proxyIndex));
    // Group rows have no counterpart in the source, so they map to an invalid index.
    if (!proxyIndex.isValid() || record < 0)
        return {};
    return m_records.index(record, proxyIndex.column());
}

QModelIndex ReportGroupingProxy::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    // A record that is not shown has node -1, which indexOfNode() turns into an invalid index.
    return indexOfNode(nodeOfRecord(sourceIndex.row()), sourceIndex.column());
}

QVariant ReportGroupingProxy::data(const QModelIndex &index, int role) const
{
    const int node = nodeOf(index);
    // The base class would ask the source, where a group row does not exist, so the caption is
    // answered here, in the first column.
    if (isGroupNode(node))
        return role == Qt::DisplayRole && index.column() == 0 ? QVariant(groupCaption(node))
                                                               : QVariant();
    return QAbstractProxyModel::data(index, role);
}

QVariant ReportGroupingProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Columns are numbered alike in both models, so the header needs no mapping through a row,
    // which might be a group or not exist.
    return m_records.headerData(section, orientation, role);
}

Qt::ItemFlags ReportGroupingProxy::flags(const QModelIndex &index) const
{
    // Group rows can be selected but not edited.
    if (isGroupNode(nodeOf(index)))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return QAbstractProxyModel::flags(index);
}

void ReportGroupingProxy::sourceAboutToRemove(const QModelIndex &, int, int)
{
    // The reset stays open until sourceRemoved() ends it, so the two must remain a pair.
    beginResetModel();
}

// Removed records leave their rows at once (a row must not point at a gone record); the
// others keep their places until the next populate.
void ReportGroupingProxy::sourceRemoved(const QModelIndex &, int first, int last)
{
    // Removing records 2 to 3 takes out two: their nodes are marked -2, which tells them from the
    // -1 of groups, and record 5 becomes 3.
    const int removed = last - first + 1;
    for (Node &node : m_nodes) {
        if (node.record >= first && node.record <= last)
            node.record = -2;
        else if (node.record > last)
            node.record -= removed;
    }
    // A second pass, because a child lies behind its parent in m_nodes and must be marked before
    // the parent's list is pruned.
    for (Node &node : m_nodes) {
        // Pruned nodes stay in m_nodes, since erasing them would shift the ids of all later nodes.
        // A group that loses all its records keeps its row, without children.
        std::erase_if(node.children,
                      [this](int child) { return m_nodes[size_t(child)].record == -2; });
        // The survivors close up, so their rows are numbered anew to match their places.
        for (size_t i = 0; i < node.children.size(); ++i)
            m_nodes[size_t(node.children[i])].row = int(i);
    }
    // The count is already the one after the removal, as are the record numbers in the nodes, so
    // the map can be refilled from them.
    m_recordNode.assign(size_t(m_records.count()), -1);
    for (size_t n = 1; n < m_nodes.size(); ++n) {
        const int record = m_nodes[n].record;
        if (record >= 0)
            m_recordNode[size_t(record)] = int(n);
    }
    endResetModel();
}

void ReportGroupingProxy::sourceDataChanged(const QModelIndex &topLeft,
                                            const QModelIndex &bottomRight)
{
    // Neighbouring records may lie far apart in the tree or be filtered out, so each row is
    // reported by itself and hidden ones are skipped. A changed value does not move its row or
    // change its group until the next rebuild().
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex left = mapFromSource(m_records.index(row, topLeft.column()));
        const QModelIndex right = mapFromSource(m_records.index(row, bottomRight.column()));
        if (left.isValid() && right.isValid())
            Q_EMIT dataChanged(left, right);
    }
}

} // namespace qx::platform
