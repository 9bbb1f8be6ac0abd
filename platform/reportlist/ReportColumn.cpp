/*
 * Keeps the settings of one list column and passes the column to ReportList::applyColumn after a
 * change that the header has to show.
 */
#include "ReportColumn.h"

#include "ReportList.h"

#include <QHeaderView>

namespace qx::platform {

ReportColumn::ReportColumn(ReportList &list, int position, int itemIndex)
    : m_list(list)
    , m_position(position)
    , m_itemIndex(itemIndex)
{}

void ReportColumn::setCaption(const QString &caption)
{
    m_caption = caption;
    m_list.applyColumn(*this);
}

int ReportColumn::width() const
{
    // While the column is visible the header's section size counts, not the width last set here.
    // The stored width answers for a hidden column or one the header has no section for yet.
    const QHeaderView *header = m_list.header();
    if (m_visible && m_position < header->count())
        return header->sectionSize(m_position);
    return m_width;
}

void ReportColumn::setWidth(int width)
{
    m_width = std::max(width, 0);
    m_list.applyColumn(*this);
}

void ReportColumn::setResizable(bool resizable)
{
    m_resizable = resizable;
    m_list.applyColumn(*this);
}

void ReportColumn::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    m_list.applyColumn(*this);
}

void ReportColumn::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    // Must come before m_visible changes, since width() asks the header only for a visible column.
    // A section now 140 wide is remembered as 140.
    if (!visible)
        m_width = width();
    m_visible = visible;
    m_list.applyColumn(*this);
}

void ReportColumn::setHeaderIcon(int id)
{
    m_headerIcon = id;
    m_list.applyColumn(*this);
}

} // namespace qx::platform
