// The records of a report list as a flat table model: one row per record, one column per list
// column. The grouping proxy above it builds the rows the list shows.
#pragma once

#include "ReportRecord.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

namespace qx::platform {

class ReportList;

class ReportRecordsModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY(ReportRecordsModel)

public:
    explicit ReportRecordsModel(ReportList &list);
    ~ReportRecordsModel() override;

    // A new record appears in the rows at the next populate.
    ReportRecord &addRecord();
    void reserve(int count);
    void removeRecord(int index);
    void clear();
    int count() const { return int(m_records.size()); }
    ReportRecord &record(int index) const { return *m_records[size_t(index)]; }

    // The text a cell shows: its caption, else its value as text.
    static QString displayText(const ReportItem &item);
    static QString valueText(const QVariant &value);

    // The columns were added or removed.
    void columnsChanged();
    // A record's items changed from code: its cells are drawn again.
    void recordChanged(int index);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const ReportItem *itemAt(const QModelIndex &index) const;

    ReportList &m_list;
    std::vector<std::unique_ptr<ReportRecord>> m_records;
    int m_columnCount = 0;
};

} // namespace qx::platform
