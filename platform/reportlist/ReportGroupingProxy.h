// The rows a report list shows, built from its records at each populate: filtered by the text
// filter, sorted by the group order and then the sort order, and placed under group rows made
// from the group columns' captions (one level per group column).
#pragma once

#include "ReportOrder.h"

#include <QAbstractProxyModel>

#include <vector>

namespace qx::platform {

class ReportList;
class ReportRecordsModel;

class ReportGroupingProxy final : public QAbstractProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY(ReportGroupingProxy)

public:
    ReportGroupingProxy(ReportList &list, ReportRecordsModel &records);
    ~ReportGroupingProxy() override;

    struct Settings
    {
        ReportOrder groupOrder;
        ReportOrder sortOrder;
        QString filterText;
        QList<int> filterColumns; // columns whose text the filter searches
    };
    void rebuild(const Settings &settings);

    // Node 0 is the invisible root; nodes are valid until the next rebuild or reset.
    static constexpr int RootNode = 0;
    int nodeOf(const QModelIndex &index) const;
    QModelIndex indexOfNode(int node, int column = 0) const;
    bool isGroupNode(int node) const;
    int recordOfNode(int node) const; // -1 for a group row
    int nodeOfRecord(int record) const;
    QString groupCaption(int node) const;
    int parentNode(int node) const;
    int depth(int node) const; // 0 for rows directly under the root
    const std::vector<int> &children(int node) const;
    bool isValidNode(int node) const;
    int nodeCount() const { return int(m_nodes.size()); }
    bool hasGroups() const { return m_hasGroups; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Straight from the records: the proxy's first row may be a group row of no record.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Node
    {
        int parent = -1;
        int record = -1; // -1: a group row
        int row = 0;     // position among its parent's children
        int depth = 0;
        QString caption;
        std::vector<int> children;
    };

    void clearNodes();
    void sourceAboutToRemove(const QModelIndex &parent, int first, int last);
    void sourceRemoved(const QModelIndex &parent, int first, int last);
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    ReportList &m_list;
    ReportRecordsModel &m_records;
    std::vector<Node> m_nodes;
    std::vector<int> m_recordNode; // record -> node, -1 when not shown
    bool m_hasGroups = false;
};

} // namespace qx::platform
