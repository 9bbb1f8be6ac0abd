// A row of a report list as it shows after a populate: a group row or the row of a record.
// A row handle lasts until the list is populated again; afterwards it is invalid.
#pragma once

#include <QString>

#include <QtGlobal>

namespace qx::platform {

class ReportList;
class ReportRecord;

class ReportRow final
{
public:
    ReportRow() = default;

    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    bool isGroupRow() const;
    // The record of a record row; nullptr for a group row.
    ReportRecord *record() const;
    QString groupCaption() const;
    // Group level of the row: 0 for the rows directly under no group.
    int depth() const;

    int childCount() const;
    ReportRow child(int index) const;
    ReportRow parentRow() const;
    bool isExpanded() const;
    void setExpanded(bool expanded) const;

    // The row's position among the rows shown (inside expanded groups); -1 when it is not
    // shown because a group above it is collapsed.
    int index() const;

    bool operator==(const ReportRow &other) const
    {
        return m_list == other.m_list && m_node == other.m_node
               && m_generation == other.m_generation;
    }

private:
    friend class ReportList;
    ReportRow(const ReportList *list, int node, quint64 generation)
        : m_list(list)
        , m_node(node)
        , m_generation(generation)
    {}

    const ReportList *m_list = nullptr;
    int m_node = -1;
    quint64 m_generation = 0;
};

// Where a point of the list lies.
enum class ReportArea { None, GroupBox, Header, Rows };

struct ReportHitInfo
{
    ReportArea area = ReportArea::None;
    int column = -1; // the column under the point, in the header and the rows
    ReportRow row;   // the row under the point, if any
};

} // namespace qx::platform
