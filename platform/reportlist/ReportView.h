// The rows area of a report list: a tree view that draws group rows, preview lines and the
// empty-list text itself, tracks the hot row and hands the input events to the list.
#pragma once

#include <QTreeView>

namespace qx::platform {

class ReportList;

class ReportView final : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY(ReportView)

public:
    explicit ReportView(ReportList &list);

    // Height of the preview lines under a record row (0 without preview).
    int previewHeight(const QModelIndex &index) const;
    bool isEditing() const { return state() == EditingState; }
    // The rectangle of a group row's expand button.
    QRect expandButtonRect(const QModelIndex &index) const;

protected:
    void drawRow(QPainter *painter,
                 const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void paintGroupRow(QPainter &painter, const QRect &rowRect, const QModelIndex &index) const;
    void paintPreview(QPainter &painter, const QRect &rowRect, const QModelIndex &index) const;
    void dragOver(QDragMoveEvent &event, int state);
    template<typename Body>
    void tracked(Body body);

    ReportList &m_list;
    QPoint m_lastDragPosition;
    bool m_groupDragOver = false; // a group-by box column is dragged out over the rows
    bool m_oleDragOver = false;
};

} // namespace qx::platform
