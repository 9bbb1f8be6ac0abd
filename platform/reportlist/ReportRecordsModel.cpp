/*
 * Presents the records as a flat table: a model row is a record, and a model column is a list
 * column whose item index picks the item. Cell access goes through itemAt, which turns down
 * positions outside the table, so data, flags and setData need no range checks of their own.
 * Adding, removing and clearing records run between the model's begin and end calls, which keep
 * attached views and proxies in step. Each record also carries its own position, kept equal to its
 * place in m_records.
 */
#include "ReportRecordsModel.h"

#include "ReportColumn.h"
#include "ReportList.h"

#include <platform/runtime/VBConvert.h>
#include <platform/runtime/VBFormat.h>

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

ReportRecordsModel::ReportRecordsModel(ReportList &list)
    : QAbstractTableModel(&list)
    , m_list(list)
{}

ReportRecordsModel::~ReportRecordsModel() = default;

ReportRecord &ReportRecordsModel::addRecord()
{
    const int row = count();
    beginInsertRows({}, row, row);
    // Records are held by pointer, so the returned reference survives later additions and ends
    // only when the record is removed.
    auto &record = m_records.emplace_back(std::make_unique<ReportRecord>());
    record->m_index = row;
    endInsertRows();
    return *record;
}

void ReportRecordsModel::reserve(int count)
{
    m_records.reserve(size_t(std::max(count, 0)));
}

void ReportRecordsModel::removeRecord(int index)
{
    if (index < 0 || index >= count())
        return;
    beginRemoveRows({}, index, index);
    m_records.erase(m_records.begin() + index);
    // Later records move up by one: removing 1 of 0 to 4 renumbers 2, 3, 4 as 1, 2, 3. This comes
    // before endRemoveRows, whose listeners may read the positions.
    for (size_t i = size_t(index); i < m_records.size(); ++i)
        m_records[i]->m_index = int(i);
    endRemoveRows();
}

void ReportRecordsModel::clear()
{
    beginResetModel();
    m_records.clear();
    endResetModel();
}

QString ReportRecordsModel::valueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return vb::Format(value.toDateTime(), u"General Date"_s);
    case QMetaType::QDate:
        return vb::Format(value.toDate().startOfDay(), u"General Date"_s);
    default:
        return vb::CStr(value);
    }
}

QString ReportRecordsModel::displayText(const ReportItem &item)
{
    return item.hasCaption() ? item.caption().toPlainText() : valueText(item.value());
}

void ReportRecordsModel::columnsChanged()
{
    // The count is a copy taken inside the reset, so the model reports the old number until views
    // are told of the change.
    beginResetModel();
    m_columnCount = m_list.columnCount();
    endResetModel();
}

void ReportRecordsModel::recordChanged(int index)
{
    // Without columns the last index would be column -1, which is invalid, so nothing is
    // signalled.
    if (index >= 0 && index < count() && m_columnCount > 0)
        Q_EMIT dataChanged(this->index(index, 0), this->index(index, m_columnCount - 1));
}

int ReportRecordsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int ReportRecordsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

const ReportItem *ReportRecordsModel::itemAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= count() || index.column() >= m_columnCount)
        return nullptr;
    const ReportColumn *column = m_list.column(index.column());
    return column ? &record(index.row()).item(column->itemIndex()) : nullptr;
}

QVariant ReportRecordsModel::data(const QModelIndex &index, int role) const
{
    const ReportItem *item = itemAt(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return displayText(*item);
    case Qt::DecorationRole:
        return item->icon() >= 0 ? QVariant(m_list.icon(item->icon())) : QVariant();
    case Qt::ToolTipRole:
        return item->toolTip().isEmpty() ? QVariant() : QVariant(item->toolTip());
    default:
        return {};
    }
}

bool ReportRecordsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !itemAt(index))
        return false;
    ReportItem &item = record(index.row()).item(m_list.column(index.column())->itemIndex());
    // The edit is stored as a string, even over a number or time. The caption must go as well,
    // because displayText prefers it and would hide the new value.
    item.setValue(value.toString());
    item.clearCaption();
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant ReportRecordsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const ReportColumn *column = m_list.column(section);
    if (orientation != Qt::Horizontal || section >= m_columnCount || !column)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return column->caption();
    case Qt::DecorationRole:
        return column->headerIcon() >= 0 ? QVariant(m_list.icon(column->headerIcon()))
                                         : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags ReportRecordsModel::flags(const QModelIndex &index) const
{
    const ReportItem *item = itemAt(index);
    if (!item)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // List, column and item must all allow editing. The column pointer needs no check, as itemAt
    // returned an item.
    if (m_list.allowEdit() && m_list.column(index.column())->isEditable() && item->isEditable())
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace qx::platform
