/*
 * Shows the attached list's hidden columns as entries and turns drags into and out of itself into
 * column moves. refresh() rebuilds the entries from scratch and tags each with its column number,
 * which columnOf() reads back when a drag starts. In the other direction takesDrop() judges a drag
 * on enter, on move and again on drop, and the drop itself only asks the list to hide the column.
 */
#include "ReportFieldChooser.h"

#include "ReportColumn.h"
#include "ReportDrag.h"
#include "ReportList.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

namespace qx::platform {

namespace {

constexpr int ColumnRole = Qt::UserRole + 1;

} // namespace

ReportFieldChooser::ReportFieldChooser(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("Chooser"));
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

ReportFieldChooser::~ReportFieldChooser()
{
    // The list may have gone first, which leaves m_list null, or may use another chooser by now.
    // Only a list that still points here is told to let go.
    if (m_list && m_list->fieldChooser() == this)
        m_list->setFieldChooser(nullptr);
}

ReportList *ReportFieldChooser::list() const
{
    return m_list;
}

void ReportFieldChooser::attach(ReportList *list)
{
    m_list = list;
    refresh();
}

void ReportFieldChooser::setEmptyText(const QString &text)
{
    m_emptyText = text;
    viewport()->update();
}

void ReportFieldChooser::refresh()
{
    clear();
    if (!m_list)
        return;
    for (int c = 0; c < m_list->columnCount(); ++c) {
        const ReportColumn *column = m_list->column(c);
        if (column->isVisible() || !column->showsInFieldChooser())
            continue;
        auto *entry = new QListWidgetItem(column->caption(), this);
        if (column->headerIcon() >= 0)
            entry->setIcon(m_list->icon(column->headerIcon()));
        // Row and column numbers differ: with columns 1 and 3 offered, rows 0 and 1 carry 1 and 3.
        entry->setData(ColumnRole, c);
    }
    viewport()->update();
}

int ReportFieldChooser::columnOf(const QListWidgetItem *item) const
{
    return item ? item->data(ColumnRole).toInt() : -1;
}

void ReportFieldChooser::paintEvent(QPaintEvent *event)
{
    QListWidget::paintEvent(event);
    // The hint is painted over the empty view, after the base class has drawn it.
    if (count() > 0 || m_emptyText.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(4, 8, -4, 0),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     m_emptyText);
}

void ReportFieldChooser::startDrag(Qt::DropActions)
{
    const QListWidgetItem *entry = currentItem();
    if (!m_list || !entry)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(
            ReportDrag::columnData(*m_list, ReportDrag::Origin::FieldChooser, columnOf(entry)));
    drag->exec(Qt::MoveAction);
}

bool ReportFieldChooser::takesDrop(const QMimeData *data) const
{
    if (!m_list)
        return false;
    const auto column = ReportDrag::column(data, *m_list);
    const ReportColumn *c = column ? m_list->column(column->column) : nullptr;
    // Only a shown header can be hidden by a drop. Entries dragged from the chooser itself and
    // buttons from the group box are refused.
    return c && c->showsInFieldChooser() && column->origin == ReportDrag::Origin::Header;
}

void ReportFieldChooser::dragEnterEvent(QDragEnterEvent *event)
{
    ReportDrag::answer(*event, takesDrop(event->mimeData()));
}

void ReportFieldChooser::dragMoveEvent(QDragMoveEvent *event)
{
    ReportDrag::answer(*event, takesDrop(event->mimeData()));
}

void ReportFieldChooser::dropEvent(QDropEvent *event)
{
    if (!takesDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    // takesDrop() has just accepted the same data, so the optional holds a column here.
    m_list->hideColumnByUser(ReportDrag::column(event->mimeData(), *m_list)->column);
    event->acceptProposedAction();
}

} // namespace qx::platform
