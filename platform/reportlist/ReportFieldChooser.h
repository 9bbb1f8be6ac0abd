// The field chooser of a report list: the columns the list does not show. A column dragged
// from here onto the header shows again; a header dragged here hides its column. One chooser
// serves one list at a time.
#pragma once

#include <QListWidget>
#include <QPointer>

namespace qx::platform {

class ReportList;

class ReportFieldChooser final : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(ReportFieldChooser)

public:
    explicit ReportFieldChooser(QWidget *parent = nullptr);
    ~ReportFieldChooser() override;

    ReportList *list() const;
    // Shown while no column is offered.
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString &text);
    // Lists the hidden columns of the attached list again.
    void refresh();
    // The column an entry stands for.
    int columnOf(const QListWidgetItem *item) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class ReportList;
    void attach(ReportList *list);
    bool takesDrop(const QMimeData *data) const;

    QPointer<ReportList> m_list;
    QString m_emptyText;
};

} // namespace qx::platform
