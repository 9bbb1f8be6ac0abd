// The column header of a report list: sort and group arrows on several columns, clicks that
// change the sort order, drags into the group-by box or the field chooser, and drops of
// columns coming back from them.
#pragma once

#include <QHeaderView>

namespace qx::platform {

class ReportList;

class ReportHeader final : public QHeaderView
{
    Q_OBJECT
    Q_DISABLE_COPY(ReportHeader)

public:
    explicit ReportHeader(ReportList &list);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void startColumnDrag();
    bool takesDrop(const QMimeData *data) const;

    ReportList &m_list;
    int m_pressedSection = -1;
    QPoint m_pressPosition;
    Qt::KeyboardModifiers m_releaseModifiers;
    bool m_dragged = false;
};

} // namespace qx::platform
