// A column of a report list: it shows the items of one position of every record.
#pragma once

#include <QString>

namespace qx::platform {

class ReportList;

class ReportColumn final
{
public:
    // The position of the items this column shows, fixed when the column is made.
    int itemIndex() const { return m_itemIndex; }

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // Pixels. An auto-sized column takes the room the others leave.
    int width() const;
    void setWidth(int width);
    bool isResizable() const { return m_resizable; }
    void setResizable(bool resizable);
    bool isAutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    // A hidden column is offered by the field chooser (unless it is kept out of it).
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool showsInFieldChooser() const { return m_inFieldChooser; }
    void setShowInFieldChooser(bool show) { m_inFieldChooser = show; }
    // Whether a click on the header sorts by it, and whether it can be dragged into the
    // group-by box.
    bool isSortable() const { return m_sortable; }
    void setSortable(bool sortable) { m_sortable = sortable; }
    bool isGroupable() const { return m_groupable; }
    void setGroupable(bool groupable) { m_groupable = groupable; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    // A picture number of the list shown in the header; -1 for none.
    int headerIcon() const { return m_headerIcon; }
    void setHeaderIcon(int id);

private:
    friend class ReportList;
    ReportColumn(ReportList &list, int position, int itemIndex);

    ReportList &m_list;
    int m_position;
    int m_itemIndex;
    QString m_caption;
    int m_width = 100;
    int m_headerIcon = -1;
    bool m_resizable = true;
    bool m_autoSize = false;
    bool m_visible = true;
    bool m_inFieldChooser = true;
    bool m_sortable = true;
    bool m_groupable = true;
    bool m_editable = true;
};

} // namespace qx::platform
