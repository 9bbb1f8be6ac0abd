/*
 * Paints the cells of a report list and provides its in-place text editor. Painting goes from the
 * model index through the proxy's node to the record, takes colours, item and icon from the list,
 * and leaves the text to drawText. Painting, size hint and editor placement share lineHeight as
 * the height of a row's first line; what a row has beyond that belongs to the view's preview.
 * Edited text goes back through the list's commitEdit, not through the model passed in.
 */
#include "ReportDelegate.h"

#include "ReportGroupingProxy.h"
#include "ReportList.h"
#include "ReportRecordsModel.h"
#include "ReportView.h"

#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>

namespace qx::platform {

namespace {

constexpr int IconSize = 16;
// Space on either side of the content. paint and cellWidth must agree on it, or a column sized to
// its text would cut that text off.
constexpr int CellMargin = 3;

} // namespace

ReportDelegate::ReportDelegate(ReportList &list)
    : QStyledItemDelegate(&list)
    , m_list(list)
{}

// Leaves room for an icon even with a small font: a font height of 13 gives max(17, 20) = 20, one
// of 22 gives 26.
int ReportDelegate::lineHeight(const QFont &font) const
{
    return std::max(QFontMetrics(font).height() + 4, IconSize + 4);
}

// Measures the text alone, without an icon: an advance of 50 gives 50 + 6 + 2 = 58.
int ReportDelegate::cellWidth(const QFont &font, const QString &text)
{
    // Two pixels more for the grid line and the advance's rounding, which elision does not do.
    return QFontMetrics(font).horizontalAdvance(text) + 2 * CellMargin + 2;
}

void ReportDelegate::drawText(QPainter &painter,
                              const QRect &rect,
                              const ReportText &text,
                              const QFont &font,
                              const QColor &colour,
                              Qt::Alignment alignment)
{
    if (text.isEmpty() || rect.width() <= 0)
        return;
    painter.save();
    painter.setPen(colour);
    painter.setFont(font);
    // Narrows the painter's present clip instead of replacing it, so drawing stays inside the area
    // being repainted.
    painter.setClipRect(rect, Qt::IntersectClip);
    const QFontMetrics metrics(font);
    if (!text.hasBold()) {
        const QString shown = metrics.elidedText(text.toPlainText(), Qt::ElideRight, rect.width());
        painter.drawText(rect, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
        painter.restore();
        return;
    }
    // Runs: laid out on one line with their formats; what does not fit is cut off.
    QTextLayout layout(text.toPlainText(), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(text.formats());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Far wider than a real cell, so the line takes the whole text. The alignment is then worked
    // out by hand from the natural width.
    line.setLineWidth(1e6);
    layout.endLayout();
    const double width = line.naturalTextWidth();
    // In a rect with left 10 and width 100, a text 60 wide starts at 10 when left-aligned and at
    // 10 + (100 - 60) / 2 = 30 when centred. A centred text wider than the rect starts left of it
    // and is clipped at both ends.
    double x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    const double y = rect.top() + (rect.height() - line.height()) / 2;
    layout.draw(&painter, QPointF(x, y));
    painter.restore();
}

void ReportDelegate::paint(QPainter *painter,
                           const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    const ReportGroupingProxy &proxy = m_list.proxy();
    const int node = proxy.nodeOf(index);
    const int recordIndex = proxy.recordOfNode(node);
    // A negative index means the node stands for no record, and the lookups below need one.
    if (recordIndex < 0)
        return;
    const ReportRow row = m_list.rowOfNode(node);
    const ReportRowPaint colours = m_list.cellColours(row, index.column());
    // Fills the full height of the row, preview area included, before anything is drawn on it.
    painter->fillRect(option.rect, colours.backColour);

    // The index's column is the column's position in the list; which item of the record it shows
    // is a separate number, hence the step through itemIndex.
    const ReportItem &item = m_list.record(recordIndex).item(
            m_list.column(index.column())->itemIndex());
    // Only the first line high, so that the text is centred in that line and not in a row made
    // taller by its preview.
    QRect cell(option.rect.left() + CellMargin,
               option.rect.top(),
               option.rect.width() - 2 * CellMargin,
               lineHeight(option.font));
    if (item.icon() >= 0) {
        const QIcon picture = m_list.icon(item.icon());
        if (!picture.isNull()) {
            const QRect iconRect(cell.left(),
                                 cell.top() + (cell.height() - IconSize) / 2,
                                 IconSize,
                                 IconSize);
            picture.paint(painter, iconRect);
        }
        // The text moves by 16 + 2 = 18 pixels even when the list has no picture for the number.
        cell.setLeft(cell.left() + IconSize + 2);
    }
    const ReportText text = item.hasCaption()
                                    ? item.caption()
                                    : ReportText::plain(ReportRecordsModel::valueText(item.value()));
    drawText(*painter, cell, text, option.font, colours.textColour, Qt::AlignLeft);
}

QSize ReportDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cast is unchecked: the list's view has to be a ReportView.
    const auto *view = static_cast<const ReportView *>(m_list.view());
    // A line height of 20 with a preview of 30 makes a row 50 high. The width is handed back as it
    // came.
    return {option.rect.width(), lineHeight(option.font) + view->previewHeight(index)};
}

// setEditorData and setModelData cast the editor to QLineEdit unchecked, so another editor class
// here means changing both.
QWidget *ReportDelegate::createEditor(QWidget *parent,
                                      const QStyleOptionViewItem &,
                                      const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("ReportItemEditor"));
    editor->setFrame(false);
    return editor;
}

void ReportDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = static_cast<QLineEdit *>(editor);
    // This is the model's edit text, which can differ from the painted one, since paint prefers an
    // item's caption.
    line->setText(index.data(Qt::EditRole).toString());
    line->selectAll();
}

void ReportDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    m_list.commitEdit(index, static_cast<QLineEdit *>(editor)->text());
}

// Covers just the first line, so the preview below stays visible during editing.
void ReportDelegate::updateEditorGeometry(QWidget *editor,
                                          const QStyleOptionViewItem &option,
                                          const QModelIndex &) const
{
    editor->setGeometry(option.rect.left(),
                        option.rect.top(),
                        option.rect.width(),
                        lineHeight(option.font));
}

} // namespace qx::platform
