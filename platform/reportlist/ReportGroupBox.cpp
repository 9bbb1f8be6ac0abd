/*
 * Draws the list's group order as a row of buttons and translates mouse actions on them into calls
 * on the list. The order is not kept here: it is read from the list at each use. buttonRect() is
 * the one source of the geometry, shared by painting, hit testing, drop positions and the drag
 * picture. A press is remembered in m_pressedButton until it becomes either a drag, once the
 * pointer has moved far enough, or a click on release.
 */
#include "ReportGroupBox.h"

#include "ReportColumn.h"
#include "ReportDrag.h"
#include "ReportList.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace qx::platform {

namespace {

constexpr int Margin = 5;
constexpr int Gap = 6;
constexpr int ArrowRoom = 16;

} // namespace

ReportGroupBox::ReportGroupBox(ReportList &list)
    : QWidget(&list)
    , m_list(list)
{
    setObjectName(QStringLiteral("ReportGroupBox"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
}

void ReportGroupBox::setText(const QString &text)
{
    m_text = text;
    update();
}

QSize ReportGroupBox::sizeHint() const
{
    // One button, which is the font height plus 8, with a margin above and below: a font 16 high
    // gives 16 + 10 + 8 = 34.
    return {200, fontMetrics().height() + 2 * Margin + 8};
}

QString ReportGroupBox::captionOf(int column) const
{
    const ReportColumn *c = m_list.column(column);
    if (!c)
        return {};
    // A column without a caption is named by its number, such as "#3".
    return c->caption().isEmpty() ? QStringLiteral("#%1").arg(column) : c->caption();
}

QRect ReportGroupBox::buttonRect(int position) const
{
    const ReportOrder groups = m_list.groupOrder();
    if (position < 0 || position >= groups.size())
        return {};
    int x = Margin;
    const int h = fontMetrics().height() + 8;
    // Widths vary with the captions, so the buttons before this one are walked to find x. A
    // caption 40 wide makes a button of 40 + 16 + 12 = 68, and the next one starts at 5 + 68 + 6 =
    // 79.
    for (int i = 0; i <= position; ++i) {
        const ReportColumn *c = m_list.column(groups.at(i).column);
        // The icon stands in for a missing caption and never appears beside one. The same
        // condition decides in paintEvent(), and the two must agree for the content to fit its
        // button.
        const int iconRoom = c && c->caption().isEmpty() && c->headerIcon() >= 0 ? 18 : 0;
        const int w = fontMetrics().horizontalAdvance(iconRoom ? QString() : captionOf(groups.at(i).column))
                      + iconRoom + ArrowRoom + 12;
        if (i == position)
            return {x, Margin, w, h};
        x += w + Gap;
    }
    return {};
}

int ReportGroupBox::buttonAt(const QPoint &at) const
{
    for (int i = 0; i < m_list.groupOrder().size(); ++i) {
        if (buttonRect(i).contains(at))
            return i;
    }
    return -1;
}

int ReportGroupBox::insertPosition(int x) const
{
    const int count = int(m_list.groupOrder().size());
    for (int i = 0; i < count; ++i) {
        // The middle of a button divides the drops: left of it goes before the button, the rest
        // goes on to the next. Right of the last middle, or with no groups, the result is the
        // count, which appends.
        if (x < buttonRect(i).center().x())
            return i;
    }
    return count;
}

void ReportGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ReportOrder groups = m_list.groupOrder();
    if (groups.isEmpty()) {
        // The hint lies on the darker Mid background: the disabled text colour is unreadable there.
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(Margin + 2, 0, -Margin, 0),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_text, Qt::ElideRight, width() - 2 * Margin));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < groups.size(); ++i) {
        const QRect r = buttonRect(i);
        painter.setPen(palette().color(QPalette::Dark));
        painter.setBrush(palette().color(QPalette::Button));
        painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        const ReportColumn *c = m_list.column(groups.at(i).column);
        // Keeps the right end free for the arrow, which is drawn into ArrowRoom below.
        QRect content = r.adjusted(6, 0, -ArrowRoom, 0);
        if (c && c->caption().isEmpty() && c->headerIcon() >= 0) {
            m_list.icon(c->headerIcon()).paint(&painter, content.left(), r.top() + (r.height() - 16) / 2, 16, 16);
        } else {
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawText(content, Qt::AlignVCenter | Qt::AlignLeft, captionOf(groups.at(i).column));
        }
        const QPointF a(r.right() - 10, r.center().y());
        QPolygonF arrow;
        // The arrow points up for ascending and down for descending.
        if (groups.at(i).ascending)
            arrow << QPointF(a.x() - 4, a.y() + 2) << QPointF(a.x() + 4, a.y() + 2)
                  << QPointF(a.x(), a.y() - 3);
        else
            arrow << QPointF(a.x() - 4, a.y() - 2) << QPointF(a.x() + 4, a.y() - 2)
                  << QPointF(a.x(), a.y() + 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::ButtonText));
        painter.drawPolygon(arrow);
        // A line across the gap joins neighbouring buttons; the last one has no neighbour to join.
        if (i + 1 < groups.size()) {
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(r.right(), r.center().y(), r.right() + Gap, r.center().y());
        }
    }
}

void ReportGroupBox::mousePressEvent(QMouseEvent *event)
{
    m_pressPosition = event->position().toPoint();
    // Any other mouse button, or a press beside the buttons, leaves -1, so neither a drag nor a
    // click can follow.
    m_pressedButton = event->button() == Qt::LeftButton ? buttonAt(m_pressPosition) : -1;
    QWidget::mousePressEvent(event);
}

void ReportGroupBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedButton >= 0 && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPosition).manhattanLength()
                   >= QApplication::startDragDistance()) {
        const ReportOrder groups = m_list.groupOrder();
        const int column = groups.at(m_pressedButton).column;
        const QRect r = buttonRect(m_pressedButton);
        // Cleared before exec(), which runs the drag to its end, so that no later move starts a
        // second drag and no release counts as a click.
        m_pressedButton = -1;
        auto *drag = new QDrag(this);
        drag->setMimeData(ReportDrag::columnData(m_list, ReportDrag::Origin::GroupBox, column));
        drag->setPixmap(grab(r));
        drag->exec(Qt::MoveAction);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void ReportGroupBox::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressedButton;
    m_pressedButton = -1;
    // It is a click only when the release falls on the button that was pressed.
    if (pressed >= 0 && buttonAt(event->position().toPoint()) == pressed)
        m_list.toggleGroupDirection(m_list.groupOrder().at(pressed).column);
    QWidget::mouseReleaseEvent(event);
}

bool ReportGroupBox::takesDrop(const QMimeData *data) const
{
    const auto column = ReportDrag::column(data, m_list);
    const ReportColumn *c = column ? m_list.column(column->column) : nullptr;
    // A button of this box may be dropped back into it, which moves the column within the order.
    // Columns from the field chooser are refused.
    return c && c->isGroupable() && column->origin != ReportDrag::Origin::FieldChooser;
}

void ReportGroupBox::dragEnterEvent(QDragEnterEvent *event)
{
    ReportDrag::answer(*event, takesDrop(event->mimeData()));
}

void ReportGroupBox::dragMoveEvent(QDragMoveEvent *event)
{
    ReportDrag::answer(*event, takesDrop(event->mimeData()));
}

void ReportGroupBox::dropEvent(QDropEvent *event)
{
    const auto column = ReportDrag::column(event->mimeData(), m_list);
    if (!takesDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    // The position counts the buttons as they stand now, including the dragged one when it came
    // from this box.
    m_list.groupByColumn(column->column, insertPosition(event->position().toPoint().x()));
    event->acceptProposedAction();
}

} // namespace qx::platform
