/*
 * Draws the rows itself on top of QTreeView and passes input on to the list. Events and painting
 * start from a model index; the grouping proxy turns it into a node number, and the list supplies
 * the record, colours and row handle for that node. Mouse handlers run the base class inside
 * tracked, as does a key press that no receiver stopped, so a changed selection is reported
 * afterwards. Drags keep state between events: entering sets two flags, the later handlers act on
 * them, and leaving or dropping clears them.
 */
#include "ReportView.h"

#include "ReportDelegate.h"
#include "ReportDrag.h"
#include "ReportGroupingProxy.h"
#include "ReportList.h"

#include <platform/runtime/DataText.h>
#include <platform/runtime/ItemViewAccessible.h>
#include <platform/runtime/VirtualKeys.h>

#include <QHeaderView>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace qx::platform {

namespace {

constexpr int PreviewIndent = 20;
constexpr int PreviewMaxLines = 3;
constexpr int ExpandButtonSize = 11;
// The bits of Qt's copy, move and link actions, so a masked effect can be cast back to
// Qt::DropAction.
constexpr int EffectMask = 1 | 2 | 4;

enum DragState { DragEnter = 0, DragLeave = 1, DragMove = 2 };

} // namespace

ReportView::ReportView(ReportList &list)
    : QTreeView(&list)
    , m_list(list)
{
    setObjectName(QStringLiteral("ReportRows"));
    UseVisibleCellsAccessible(staticMetaObject);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No click or key opens an editor by itself; editing starts from code.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, move events would come only while a button is held, and the hot row would
    // not follow the pointer.
    setMouseTracking(true);
    // Our own drop handling: the view's drag-and-drop mode would switch drops off again.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setIndentation(16);
    setFrameShape(QFrame::NoFrame);
}

int ReportView::previewHeight(const QModelIndex &index) const
{
    if (!m_list.previewMode())
        return 0;
    const int record = m_list.proxy().recordOfNode(m_list.proxy().nodeOf(index));
    // Group rows have no record and so no preview.
    if (record < 0)
        return 0;
    const QString text = m_list.record(record).previewText();
    if (text.isEmpty())
        return 0;
    const QFontMetrics metrics(font());
    // The lower bound keeps the wrap width usable when the viewport is very narrow or not laid out
    // yet.
    const int width = std::max(viewport()->width() - PreviewIndent - 4, 40);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 10000),
                                              Qt::TextWordWrap,
                                              text);
    // Counts the wrapped lines and limits them to one to three. With a line spacing of 16, a text
    // 80 high has 5 lines, is cut to 3 and gives a height of 3 * 16 + 4 = 52.
    const int lines = std::clamp(bounds.height() / std::max(metrics.lineSpacing(), 1),
                                 1,
                                 PreviewMaxLines);
    return lines * metrics.lineSpacing() + 4;
}

QRect ReportView::expandButtonRect(const QModelIndex &index) const
{
    const int node = m_list.proxy().nodeOf(index);
    const QRect row = visualRect(m_list.shownIndex(node));
    const int depth = m_list.proxy().depth(node);
    const int lineHeight = static_cast<ReportDelegate *>(itemDelegate())->lineHeight(font());
    // The button is centred in the first text line, not in the whole row. At depth 1 with an
    // indentation of 16 it starts at x = 20; with a line height of 19 it sits 4 below the row's
    // top.
    return {depth * indentation() + 4,
            row.top() + (lineHeight - ExpandButtonSize) / 2,
            ExpandButtonSize,
            ExpandButtonSize};
}

void ReportView::drawRow(QPainter *painter,
                         const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    // Spans the viewport from its left edge whatever the horizontal scroll position, so
    // backgrounds and group rows fill the full width.
    const QRect rowRect(0, option.rect.top(), viewport()->width(), option.rect.height());
    if (m_list.proxy().isGroupNode(m_list.proxy().nodeOf(index))) {
        paintGroupRow(*painter, rowRect, index);
        return;
    }
    const ReportRow row = m_list.rowOfNode(m_list.proxy().nodeOf(index));
    // The row's own back colour under the indentation and right of the last column.
    painter->fillRect(rowRect, m_list.cellColours(row, -1).backColour);
    QStyleOptionViewItem cellOption = option;
    cellOption.font = font();
    // Goes through the sections in visual order and maps each to its logical column, because the
    // user may have moved columns.
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int logical = header()->logicalIndex(visual);
        if (header()->isSectionHidden(logical))
            continue;
        const QModelIndex cell = index.siblingAtColumn(logical);
        QRect rect = visualRect(cell);
        // Only the horizontal extent comes from the cell; top and height follow the row being
        // drawn.
        rect.setTop(option.rect.top());
        rect.setHeight(option.rect.height());
        // Columns scrolled out of the viewport on either side need no painting.
        if (rect.right() < 0 || rect.left() > viewport()->width())
            continue;
        cellOption.rect = rect;
        itemDelegate()->paint(painter, cellOption, cell);
    }
    // Comes after the cells, whose rectangles cover the full row height, so that they cannot paint
    // over the preview.
    paintPreview(*painter, rowRect, index);
    // Compares row and parent but not the column, since the focus frame belongs to the whole row
    // whichever cell is current.
    if (currentIndex().isValid() && currentIndex().row() == index.row()
        && currentIndex().parent() == index.parent() && hasFocus()) {
        painter->save();
        QPen pen(m_list.cellColours(row, -1).textColour, 1, Qt::DotLine);
        painter->setPen(pen);
        // A one-pixel outline extends one pixel past the rectangle's size, so it is shrunk to stay
        // inside the row.
        painter->drawRect(rowRect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

void ReportView::paintGroupRow(QPainter &painter, const QRect &rowRect, const QModelIndex &index) const
{
    const ReportRow row = m_list.rowOfNode(m_list.proxy().nodeOf(index));
    const ReportRowPaint colours = m_list.cellColours(row, -1);
    painter.fillRect(rowRect, colours.backColour);
    const bool selected = selectionModel()->isSelected(index);
    // On a selected row the arrow, caption and line take the row's text colour; the highlight
    // colour could vanish against the selection.
    const QColor accent = selected ? colours.textColour : palette().color(QPalette::Highlight);

    const QRect button = expandButtonRect(index);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    const QPointF c = QRectF(button).center();
    QPolygonF arrow;
    // The arrow points down for an expanded group and right for a collapsed one.
    if (isExpanded(index))
        arrow << QPointF(c.x() - 4, c.y() - 2) << QPointF(c.x() + 4, c.y() - 2)
              << QPointF(c.x(), c.y() + 3);
    else
        arrow << QPointF(c.x() - 2, c.y() - 4) << QPointF(c.x() + 3, c.y())
              << QPointF(c.x() - 2, c.y() + 4);
    painter.drawPolygon(arrow);
    painter.restore();

    QFont bold = font();
    bold.setBold(true);
    const int lineHeight = static_cast<ReportDelegate *>(itemDelegate())->lineHeight(font());
    // Starts 6 after the button and ends 4 short of the row's right edge. In a row 300 wide with
    // the button's right at 14, the text begins at 20 and is 276 wide, up to 296.
    const QRect text(button.right() + 6,
                     rowRect.top(),
                     rowRect.width() - button.right() - 10,
                     lineHeight);
    ReportDelegate::drawText(painter,
                             text,
                             ReportText::plain(index.data(Qt::DisplayRole).toString()),
                             bold,
                             selected ? colours.textColour : accent,
                             Qt::AlignLeft);
    painter.save();
    painter.setPen(accent);
    painter.drawLine(button.left(), rowRect.bottom() - 1, rowRect.right() - 4, rowRect.bottom() - 1);
    painter.restore();
}

void ReportView::paintPreview(QPainter &painter, const QRect &rowRect, const QModelIndex &index) const
{
    // Zero covers preview mode being off, a group row and an empty text, so the record lookup
    // below has a valid number.
    const int height = previewHeight(index);
    if (height <= 0)
        return;
    const int record = m_list.proxy().recordOfNode(m_list.proxy().nodeOf(index));
    const int depth = m_list.proxy().depth(m_list.proxy().nodeOf(index));
    // Measured up from the row's bottom, below the cell text. For a row with bottom 59 and a
    // preview height of 52, the area starts at 8 and is 50 high, which leaves 2 free underneath.
    const QRect area(depth * indentation() + PreviewIndent,
                     rowRect.bottom() - height + 1,
                     rowRect.width() - depth * indentation() - PreviewIndent - 4,
                     height - 2);
    // On the selection's background the preview takes the selected text's colour.
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    painter.save();
    painter.setPen(selected ? m_list.selectedTextColour() : m_list.previewTextColour());
    painter.setFont(font());
    // previewHeight limits the lines but the full text is drawn, so the clip cuts off what does
    // not fit.
    painter.setClipRect(area);
    painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     m_list.record(record).previewText());
    painter.restore();
}

void ReportView::paintEvent(QPaintEvent *event)
{
    // With no top-level rows the base class is skipped, and the background and optional message
    // are painted here.
    if (model() && model()->rowCount() == 0) {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), m_list.backColour());
        if (!m_list.emptyText().isEmpty()) {
            painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
            painter.drawText(viewport()->rect().adjusted(8, 12, -8, 0),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                             m_list.emptyText());
        }
        return;
    }
    QTreeView::paintEvent(event);
}

// Runs a view handler and reports a selection it changed.
template<typename Body>
void ReportView::tracked(Body body)
{
    // Must be taken before the handler runs, as reportSelection needs the earlier state to tell
    // whether anything changed.
    const ReportList::SelectionState before = m_list.selectionState();
    body();
    m_list.reportSelection(before);
}

void ReportView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A left press on the button toggles the group and ends there, leaving selection and current
    // row alone. The margin of 3 on each side makes the 11-pixel button a 17-pixel target.
    if (index.isValid() && m_list.proxy().isGroupNode(m_list.proxy().nodeOf(index))
        && event->button() == Qt::LeftButton
        && expandButtonRect(index).adjusted(-3, -3, 3, 3).contains(event->position().toPoint())) {
        setExpanded(index, !isExpanded(index));
        event->accept();
        return;
    }
    tracked([&] { QTreeView::mousePressEvent(event); });
}

void ReportView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // -1 means that no row is under the pointer.
    m_list.setHotNode(index.isValid() ? m_list.proxy().nodeOf(index) : -1);
    tracked([&] { QTreeView::mouseMoveEvent(event); });
}

void ReportView::mouseReleaseEvent(QMouseEvent *event)
{
    tracked([&] { QTreeView::mouseReleaseEvent(event); });
}

void ReportView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    tracked([&] { QTreeView::mouseDoubleClickEvent(event); });
    if (index.isValid() && event->button() == Qt::LeftButton)
        Q_EMIT m_list.RowDblClick(m_list.rowOfNode(m_list.proxy().nodeOf(index)), index.column());
}

void ReportView::keyPressEvent(QKeyEvent *event)
{
    // Not const, because receivers of the signals below may change it.
    int keyCode = VirtualKeys::fromQtKey(event->key());
    const int shift = VirtualKeys::shiftState(event->modifiers());
    if (keyCode != 0) {
        bool handled = false;
        // A receiver stops the key by setting handled or by zeroing the key code. Both are read
        // right after the emit, so receivers have to be connected directly. A handled preview
        // suppresses KeyDown, and KeyDown can still stop the key by zeroing its code. Keys without
        // a virtual key code skip both signals and go to the tree.
        Q_EMIT m_list.PreviewKeyDown(keyCode, shift, handled);
        if (!handled && keyCode != 0)
            Q_EMIT m_list.KeyDown(keyCode, shift);
        if (handled || keyCode == 0) {
            event->accept();
            return;
        }
    }
    tracked([&] { QTreeView::keyPressEvent(event); });
}

void ReportView::keyReleaseEvent(QKeyEvent *event)
{
    const bool swallowed = VirtualKeys::keySwallowed(*event, [this](int &keyCode, int shift) {
        // keyCode is passed on by reference, so a KeyUp receiver can change it for keySwallowed to
        // judge.
        Q_EMIT m_list.KeyUp(keyCode, shift);
    });
    if (swallowed)
        event->accept();
    else
        QTreeView::keyReleaseEvent(event);
}

bool ReportView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        // Over empty space the index is invalid and gives an empty text, which hides any tooltip
        // still showing.
        const QString tip = indexAt(help->pos()).data(Qt::ToolTipRole).toString();
        if (tip.trimmed().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainToolTip(tip), viewport());
        // Handled here in full; the base class would otherwise show the tip through its own
        // tooltip code.
        return true;
    }
    case QEvent::Leave:
        m_list.setHotNode(-1);
        // Leaves the switch without returning, so the base class still gets the leave event.
        break;
    default:
        break;
    }
    return QTreeView::viewportEvent(event);
}

void ReportView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    // Preview lines wrap at the new width.
    if (m_list.previewMode())
        scheduleDelayedItemsLayout();
}

void ReportView::dragEnterEvent(QDragEnterEvent *event)
{
    const auto column = ReportDrag::column(event->mimeData(), m_list);
    // At most one flag is set. A column from the group box may be dropped here, any other column
    // of the list sets neither flag and is refused, and foreign data counts only when the drop
    // mode is 1.
    m_groupDragOver = column && column->origin == ReportDrag::Origin::GroupBox;
    m_oleDragOver = !column && m_list.oleDropMode() == 1;
    dragOver(*event, DragEnter);
}

void ReportView::dragMoveEvent(QDragMoveEvent *event)
{
    dragOver(*event, DragMove);
}

void ReportView::dragOver(QDragMoveEvent &event, int state)
{
    // Kept for dragLeaveEvent, whose event carries no position.
    m_lastDragPosition = event.position().toPoint();
    if (m_groupDragOver) {
        event.acceptProposedAction();
        return;
    }
    if (!m_oleDragOver) {
        event.ignore();
        return;
    }
    // Goes out as the actions the source allows and comes back as the receiver's choice. With copy
    // and move allowed it starts at 3; a receiver that sets 2 picks move, and 0 refuses the drop.
    int effect = int(event.possibleActions()) & EffectMask;
    Q_EMIT m_list.OLEDragOver(event.mimeData(),
                              effect,
                              VirtualKeys::buttonState(event.buttons()),
                              VirtualKeys::shiftState(event.modifiers()),
                              viewport()->mapTo(&m_list, m_lastDragPosition),
                              state);
    effect &= EffectMask;
    if (effect == 0) {
        event.ignore();
        return;
    }
    event.setDropAction(Qt::DropAction(effect));
    event.accept();
}

void ReportView::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_oleDragOver) {
        int effect = 0;
        // Receivers get a null data pointer with the leave state, so they must check the state
        // before reading the data. The effect is not read back.
        Q_EMIT m_list.OLEDragOver(nullptr,
                                  effect,
                                  0,
                                  0,
                                  viewport()->mapTo(&m_list, m_lastDragPosition),
                                  DragLeave);
    }
    m_groupDragOver = m_oleDragOver = false;
    event->accept();
}

void ReportView::dropEvent(QDropEvent *event)
{
    // Copied before the flags are reset. Qt sends no leave event after a drop, so the reset has to
    // happen here.
    const bool ole = m_oleDragOver;
    m_oleDragOver = m_groupDragOver = false;
    // Looks at the data again rather than at the flag; dropping a group-box column on the rows
    // removes it from the grouping.
    if (const auto column = ReportDrag::column(event->mimeData(), m_list)) {
        if (column->origin == ReportDrag::Origin::GroupBox) {
            m_list.ungroupColumn(column->column);
            event->acceptProposedAction();
        } else {
            event->ignore();
        }
        return;
    }
    if (!ole) {
        event->ignore();
        return;
    }
    // Starts from the action settled during the drag, not from all possible ones; a receiver can
    // still refuse by setting 0.
    int effect = int(event->dropAction()) & EffectMask;
    Q_EMIT m_list.OLEDragDrop(event->mimeData(),
                              effect,
                              VirtualKeys::buttonState(event->buttons()),
                              VirtualKeys::shiftState(event->modifiers()),
                              viewport()->mapTo(&m_list, event->position().toPoint()));
    effect &= EffectMask;
    if (effect == 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::DropAction(effect));
    event->accept();
}

} // namespace qx::platform
