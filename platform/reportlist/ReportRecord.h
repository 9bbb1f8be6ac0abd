// The data of a report list: records made of items, one item per column position. An item's
// value is typed (text, number, date and time); sorting compares values by their type.
#pragma once

#include "ReportText.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace qx::platform {

class ReportItem final
{
public:
    ReportItem() = default;
    explicit ReportItem(const QVariant &value)
        : m_value(value)
    {}

    // Numbers (int, double, ...) sort as numbers, QDateTime and QDate as times, everything
    // else as text; a null value sorts first in ascending order.
    const QVariant &value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }

    // What the cell shows. Without a caption of its own the cell shows the value as text.
    bool hasCaption() const { return m_hasCaption; }
    const ReportText &caption() const { return m_caption; }
    void setCaption(const QString &text);
    void setCaption(const ReportText &caption);
    void clearCaption();

    // A picture number registered with the list; -1 for none. A number the list does not know
    // shows nothing.
    int icon() const { return m_icon; }
    void setIcon(int id) { m_icon = id; }

    // When the list is grouped by this item's column: the group row's caption (without one,
    // the cell's text) and the key that orders the groups (without one, the caption).
    bool hasGroupCaption() const { return m_hasGroupCaption; }
    const QString &groupCaption() const { return m_groupCaption; }
    void setGroupCaption(const QString &caption);
    const QVariant &groupOrderKey() const { return m_groupOrderKey; }
    void setGroupOrderKey(const QVariant &key) { m_groupOrderKey = key; }

    const QString &toolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip) { m_toolTip = toolTip; }
    const QVariant &tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    // Only while the list and the column allow editing, too.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

private:
    QVariant m_value;
    ReportText m_caption;
    QString m_groupCaption;
    QVariant m_groupOrderKey;
    QString m_toolTip;
    QVariant m_tag;
    int m_icon = -1;
    bool m_hasCaption = false;
    bool m_hasGroupCaption = false;
    bool m_editable = true;
};

class ReportRecord final
{
public:
    ReportItem &addItem(const QVariant &value = {});
    int itemCount() const { return int(m_items.size()); }
    // An item out of range reads as an empty item; writing to it adds the items up to it.
    const ReportItem &item(int index) const;
    ReportItem &item(int index);

    // Shown under the row while the list shows preview lines.
    const QString &previewText() const { return m_previewText; }
    void setPreviewText(const QString &text) { m_previewText = text; }
    const QVariant &tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }

    // The record's position in the list's records.
    int index() const { return m_index; }

private:
    friend class ReportRecordsModel;

    std::vector<ReportItem> m_items;
    QString m_previewText;
    QVariant m_tag;
    int m_index = -1;
};

} // namespace qx::platform
