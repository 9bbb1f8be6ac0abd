// Draws the cells of a report list's record rows (icon, text runs) and makes the in-place
// editor. Group rows and preview lines are drawn by the view.
#pragma once

#include <QStyledItemDelegate>

namespace qx::platform {

class ReportList;
class ReportText;

class ReportDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY(ReportDelegate)

public:
    explicit ReportDelegate(ReportList &list);

    // Height of a row's first line, which holds the cells.
    int lineHeight(const QFont &font) const;
    // Width of a cell that shows the text in the font without shortening it.
    static int cellWidth(const QFont &font, const QString &text);
    // Draws text runs into a rectangle, elided at the right when plain text does not fit.
    static void drawText(QPainter &painter,
                         const QRect &rect,
                         const ReportText &text,
                         const QFont &font,
                         const QColor &colour,
                         Qt::Alignment alignment);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent,
                          const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor,
                      QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    ReportList &m_list;
};

} // namespace qx::platform
