// The group-by box above a report list's header: the group columns as buttons in their order,
// or a hint text while the list is not grouped. Headers dragged in group the list; a button
// dragged out ungroups it; a click on a button turns its direction round.
#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QMimeData;
QT_END_NAMESPACE

namespace qx::platform {

class ReportList;

class ReportGroupBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(ReportGroupBox)

public:
    explicit ReportGroupBox(ReportList &list);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The button of the group column at position i of the group order, in this widget.
    QRect buttonRect(int position) const;
    // The group order position a drop at x goes to.
    int insertPosition(int x) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString captionOf(int column) const;
    bool takesDrop(const QMimeData *data) const;
    int buttonAt(const QPoint &at) const;

    ReportList &m_list;
    QString m_text;
    int m_pressedButton = -1;
    QPoint m_pressPosition;
};

} // namespace qx::platform
