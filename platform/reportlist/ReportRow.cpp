/*
 * Resolves a row handle against its list on each call. isValid asks the list whether the handle
 * still stands for one of its nodes, and the other methods give an empty result when it does not.
 * The structure comes from the grouping proxy by node number, while the view holds the expanded
 * state and the list holds the shown positions.
 */
#include "ReportRow.h"

#include "ReportGroupingProxy.h"
#include "ReportList.h"

#include <QTreeView>

namespace qx::platform {

bool ReportRow::isValid() const
{
    return m_list && m_list->nodeOfRow(*this) >= 0;
}

bool ReportRow::isGroupRow() const
{
    return isValid() && m_list->proxy().isGroupNode(m_node);
}

ReportRecord *ReportRow::record() const
{
    if (!isValid())
        return nullptr;
    const int record = m_list->proxy().recordOfNode(m_node);
    return record >= 0 ? &m_list->record(record) : nullptr;
}

QString ReportRow::groupCaption() const
{
    return isValid() ? m_list->proxy().groupCaption(m_node) : QString();
}

int ReportRow::depth() const
{
    return isValid() ? m_list->proxy().depth(m_node) : 0;
}

int ReportRow::childCount() const
{
    return isValid() ? int(m_list->proxy().children(m_node).size()) : 0;
}

ReportRow ReportRow::child(int index) const
{
    if (!isValid())
        return {};
    const std::vector<int> &children = m_list->proxy().children(m_node);
    if (index < 0 || index >= int(children.size()))
        return {};
    return m_list->rowOfNode(children[size_t(index)]);
}

ReportRow ReportRow::parentRow() const
{
    if (!isValid())
        return {};
    const int parent = m_list->proxy().parentNode(m_node);
    // The proxy's root is no row of its own, so a top-level row gets an invalid handle as its
    // parent.
    return parent == ReportGroupingProxy::RootNode ? ReportRow() : m_list->rowOfNode(parent);
}

bool ReportRow::isExpanded() const
{
    return isGroupRow() && m_list->view()->isExpanded(m_list->proxy().indexOfNode(m_node));
}

void ReportRow::setExpanded(bool expanded) const
{
    if (!isGroupRow())
        return;
    m_list->view()->setExpanded(m_list->proxy().indexOfNode(m_node), expanded);
}

int ReportRow::index() const
{
    if (!isValid())
        return -1;
    // Called ahead of the lookup with its result dropped; m_shownIndex is indexed by node, not by
    // position.
    m_list->shownNodes();
    return m_list->m_shownIndex[size_t(m_node)];
}

} // namespace qx::platform
