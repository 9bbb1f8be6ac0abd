/*
 * Setters store a caption together with a flag, so an empty caption set on purpose still counts as
 * one.
 */
#include "ReportRecord.h"

namespace qx::platform {

void ReportItem::setCaption(const QString &text)
{
    setCaption(ReportText::plain(text));
}

void ReportItem::setCaption(const ReportText &caption)
{
    m_caption = caption;
    m_hasCaption = true;
}

void ReportItem::clearCaption()
{
    m_caption = {};
    m_hasCaption = false;
}

void ReportItem::setGroupCaption(const QString &caption)
{
    m_groupCaption = caption;
    m_hasGroupCaption = true;
}

ReportItem &ReportRecord::addItem(const QVariant &value)
{
    return m_items.emplace_back(value);
}

const ReportItem &ReportRecord::item(int index) const
{
    static const ReportItem empty;
    return index >= 0 && index < itemCount() ? m_items[size_t(index)] : empty;
}

ReportItem &ReportRecord::item(int index)
{
    // With 2 items, index 4 grows the record to 5. Growing can move the items, so references taken
    // earlier may no longer hold.
    if (index >= itemCount())
        m_items.resize(size_t(index) + 1);
    return m_items[size_t(std::max(index, 0))];
}

} // namespace qx::platform
