/*
 * Draws sort and group arrows on the sections and turns mouse input into calls on the list. A
 * press remembers its section; leaving the header upwards or downwards starts a drag that carries
 * the column away, while a plain release reaches the list as a click. Drops coming back from
 * elsewhere ungroup the column or show it at the pointer. The press, move and release handlers
 * share m_pressedSection, m_dragged and m_releaseModifiers, and each must set its part before
 * calling the base class, which emits its signals from inside those calls.
 */
#include "ReportHeader.h"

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

// How far the pointer must leave the header before a press becomes a drag out of it.
constexpr int DragOutDistance = 8;

void paintArrow(QPainter &painter, const QRect &section, bool ascending, const QColor &colour)
{
    // The arrow is centred 9 pixels in from the right edge and reaches 4 to either side, so with
    // right() at 199 it spans x 186 to 194.
    const QPointF c(section.right() - 9, section.center().y());
    QPolygonF arrow;
    if (ascending)
        arrow << QPointF(c.x() - 4, c.y() + 2) << QPointF(c.x() + 4, c.y() + 2)
              << QPointF(c.x(), c.y() - 3);
    else
        arrow << QPointF(c.x() - 4, c.y() - 2) << QPointF(c.x() + 4, c.y() - 2)
              << QPointF(c.x(), c.y() + 3);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(arrow);
    painter.restore();
}

} // namespace

ReportHeader::ReportHeader(ReportList &list)
    : QHeaderView(Qt::Horizontal, &list)
    , m_list(list)
{
    setObjectName(QStringLiteral("ReportHeader"));
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // A drag out of the header ends with a made-up release, which could count as a click;
    // m_dragged keeps that from sorting. It stays set until the next press.
    connect(this, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (!m_dragged)
            m_list.headerClicked(logical, m_releaseModifiers);
    });
    // Moves made through moveColumnFromCode set m_movingColumns, so this signal tells only of
    // other moves, such as the user dragging a section.
    connect(this, &QHeaderView::sectionMoved, this, [this] {
        if (!m_list.m_movingColumns)
            Q_EMIT m_list.ColumnsChanged();
    });
}

void ReportHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    const QColor colour = palette().color(QPalette::ButtonText);
    // Group entries are looked at first and end the search: a column that is both grouped and
    // sorted gets one arrow, in its group direction.
    for (const ReportOrderEntry &g : m_list.groupOrder()) {
        if (g.column == logicalIndex) {
            paintArrow(*painter, rect, g.ascending, colour);
            return;
        }
    }
    for (const ReportOrderEntry &s : m_list.sortOrder()) {
        if (s.column == logicalIndex) {
            paintArrow(*painter, rect, s.ascending, colour);
            return;
        }
    }
}

void ReportHeader::mousePressEvent(QMouseEvent *event)
{
    m_dragged = false;
    m_pressPosition = event->position().toPoint();
    // Other buttons leave -1 here, so they can't start a drag out.
    m_pressedSection = event->button() == Qt::LeftButton ? logicalIndexAt(m_pressPosition) : -1;
    QHeaderView::mousePressEvent(event);
}

void ReportHeader::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Only the vertical distance counts, as sideways movement belongs to the base class's section
    // moving. With a height of 24, the drag starts at y below -8 or above 32.
    if (m_pressedSection >= 0 && (event->buttons() & Qt::LeftButton)
        && (at.y() < -DragOutDistance || at.y() > height() + DragOutDistance)) {
        startColumnDrag();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void ReportHeader::startColumnDrag()
{
    // Copied first, because the member is cleared so that further moves don't start a second drag.
    const int column = m_pressedSection;
    m_pressedSection = -1;
    m_dragged = true;
    // The header's own press ends where it began, so it neither moves nor clicks a section.
    QMouseEvent release(QEvent::MouseButtonRelease,
                        QPointF(m_pressPosition),
                        mapToGlobal(QPointF(m_pressPosition)),
                        Qt::LeftButton,
                        Qt::NoButton,
                        Qt::NoModifier);
    // The base class is called directly, not the override, so m_releaseModifiers keeps its value.
    QHeaderView::mouseReleaseEvent(&release);
    auto *drag = new QDrag(this);
    drag->setMimeData(ReportDrag::columnData(m_list, ReportDrag::Origin::Header, column));
    const QRect section(sectionViewportPosition(column), 0, sectionSize(column), height());
    drag->setPixmap(viewport()->grab(section));
    // Blocks until the column is dropped or the drag is given up.
    drag->exec(Qt::MoveAction);
}

void ReportHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // Must be stored before the base call below, which emits sectionClicked and so reads it.
    m_releaseModifiers = event->modifiers();
    m_pressedSection = -1;
    QHeaderView::mouseReleaseEvent(event);
}

bool ReportHeader::takesDrop(const QMimeData *data) const
{
    // Columns dragged from a header are refused: reordering them is done by moving sections, not
    // by a drop.
    const auto column = ReportDrag::column(data, m_list);
    return column && column->origin != ReportDrag::Origin::Header;
}

void ReportHeader::dragEnterEvent(QDragEnterEvent *event)
{
    ReportDrag::answer(*event, takesDrop(event->mimeData()));
}

void ReportHeader::dragMoveEvent(QDragMoveEvent *event)
{
    ReportDrag::answer(*event, takesDrop(event->mimeData()));
}

void ReportHeader::dropEvent(QDropEvent *event)
{
    const auto column = ReportDrag::column(event->mimeData(), m_list);
    if (!column || column->origin == ReportDrag::Origin::Header) {
        event->ignore();
        return;
    }
    // A column from the group box only leaves the group order; its place in the header stays. One
    // from elsewhere is shown at the section under the pointer. Past the last section
    // visualIndexAt gives -1, and count() is then clamped to the last place.
    if (column->origin == ReportDrag::Origin::GroupBox) {
        m_list.ungroupColumn(column->column);
    } else {
        const int at = visualIndexAt(event->position().toPoint().x());
        m_list.showColumnAt(column->column, at < 0 ? count() : at);
    }
    event->acceptProposedAction();
}

} // namespace qx::platform
