// Paints list entries whose text is markup (the storage-format entries): the runs with their
// colour and weight, on one line.
#pragma once

#include <QStyledItemDelegate>

namespace qx::platform {

class MarkupDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The markup's text as escaped rich text, runs keeping their Foreground and FontWeight.
QString MarkupToRichText(const QString &markup);

} // namespace qx::platform
