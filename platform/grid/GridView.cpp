/*
 * Shows a sheet in a table view whose cells are drawn by GridPainter, and offers keys, mouse, tool
 * tips and drags to the host. A paint asks the host for the sheet, takes the visible range from
 * the headers, lets the host fill the options and reads cell places from the same headers. Sheet
 * columns and rows count from 1 and Qt's sections from 0, so the shift by one is made here.
 * Presses, moves and double clicks reach QTableView where the host declines them; releases go to
 * both.
 */
#include "GridView.h"

#include "GridPainter.h"

#include <platform/runtime/ItemViewAccessible.h>

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace qx::platform::grid {

namespace {

// Column and row places of a view, from its headers (viewport coordinates).
class ViewGeometry final : public GridGeometry
{
public:
    // Keeps references to the view's headers and reads them at each call, so it must not outlive
    // the view; paintEvent makes a new one for each paint.
    explicit ViewGeometry(const QTableView &view)
        : m_h(*view.horizontalHeader())
        , m_v(*view.verticalHeader())
    {}

    double columnLeft(int col) const override { return place(m_h, col - 1); }
    double columnWidth(int col) const override { return size(m_h, col - 1); }
    double rowTop(int row) const override { return place(m_v, row - 1); }
    double rowHeight(int row) const override { return size(m_v, row - 1); }

private:
    static double size(const QHeaderView &h, int section)
    {
        // Column or row 0 arrives as section -1 and gets size 0, like hidden sections and those
        // past the end.
        if (section < 0 || section >= h.count() || h.isSectionHidden(section))
            return 0;
        return h.sectionSize(section);
    }
    // A hidden section stands where the next shown one begins.
    static double place(const QHeaderView &h, int section)
    {
        // Indexes outside the model are placed a million pixels before the first section or after
        // the start of the last, far out of the viewport.
        if (section < 0)
            return h.sectionViewportPosition(0) - 1e6;
        if (section >= h.count())
            return h.sectionViewportPosition(h.count() - 1) + 1e6;
        // sectionPosition ignores scrolling, so the offset is taken off: position 300 with the
        // header scrolled by 120 gives 180.
        return h.sectionPosition(section) - h.offset();
    }

    const QHeaderView &m_h;
    const QHeaderView &m_v;
};

// Asks the header which sections lie under the first and last pixel. With unscrolled sections of
// 100 pixels and an extent of 300, pixels 0 and 299 hit sections 0 and 2, which gives {1, 3}. An
// empty result is {0, -1}.
std::pair<int, int> visibleSections(const QHeaderView &header, int extent)
{
    if (header.count() == 0)
        return {0, -1};
    const int first = header.logicalIndexAt(0);
    if (first < 0)
        return {0, -1};
    int last = header.logicalIndexAt(extent - 1);
    // The sections end before the far edge of the viewport, so the range runs to the last one.
    if (last < 0)
        last = header.count() - 1;
    return {first + 1, last + 1};
}

} // namespace

GridView::GridView(Role role, GridViewHost &host, QWidget *parent)
    : QTableView(parent)
    , m_role(role)
    , m_host(host)
{
    setObjectName(role == Main ? QStringLiteral("gridMain") : QStringLiteral("gridFrozen"));
    UseVisibleCellsAccessible(staticMetaObject);
    setShowGrid(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectItems);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // The drag-and-drop mode of the view would switch drops off: the control takes them.
    setDragDropMode(NoDragDrop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // Sheet accepts sizes down to 0, which the headers' default minimum would not let through.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The panes take their position from the main view, so they get no focus, scroll bars or
    // automatic scrolling of their own.
    if (role != Main) {
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAutoScroll(false);
        setCornerButtonEnabled(false);
    }
}

std::pair<int, int> GridView::cellAtViewport(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return {0, 0};
    return {index.column() + 1, index.row() + 1};
}

std::pair<int, int> GridView::visibleColumns() const
{
    return visibleSections(*horizontalHeader(), viewport()->width());
}

std::pair<int, int> GridView::visibleRows() const
{
    return visibleSections(*verticalHeader(), viewport()->height());
}

void GridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (m_role != Main)
        return; // the panes follow the main view's scroll bars
    // The host decides here because frozen panes can cover a cell that Qt counts as visible. It
    // can use baseScrollTo for Qt's own scrolling without coming back to this method.
    if (hint == EnsureVisible)
        m_host.viewScrollTo(index);
    else
        QTableView::scrollTo(index, hint);
}

// Maps a key to Qt's cursor action and returns the index moveCursor finds for it, without making
// that index current. Other keys give an invalid index.
QModelIndex GridView::cursorTarget(QKeyEvent *event)
{
    CursorAction action;
    switch (event->key()) {
    case Qt::Key_Up:
        action = MoveUp;
        break;
    case Qt::Key_Down:
        action = MoveDown;
        break;
    case Qt::Key_Left:
        action = MoveLeft;
        break;
    case Qt::Key_Right:
        action = MoveRight;
        break;
    case Qt::Key_Home:
        action = MoveHome;
        break;
    case Qt::Key_End:
        action = MoveEnd;
        break;
    case Qt::Key_PageUp:
        action = MovePageUp;
        break;
    case Qt::Key_PageDown:
        action = MovePageDown;
        break;
    case Qt::Key_Tab:
        action = MoveNext;
        break;
    case Qt::Key_Backtab:
        action = MovePrevious;
        break;
    default:
        return {};
    }
    return moveCursor(action, event->modifiers());
}

void GridView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    // The fill comes before the early returns, so the area beyond the cells, or the whole view
    // when there is no sheet, still gets its colour.
    p.fillRect(event->rect(), m_host.grayAreaColor());
    const Sheet *sheet = m_host.viewSheet();
    if (!sheet || !model())
        return;
    const auto [c1, c2] = visibleColumns();
    const auto [r1, r2] = visibleRows();
    if (c1 < 1 || r1 < 1 || c2 < c1 || r2 < r1)
        return;
    GridPaintOptions options;
    m_host.fillPaintOptions(options);
    // Set after the host has filled the options, so that each view paints its own visible range.
    options.cells = {c1, r1, c2, r2};
    const ViewGeometry geometry(*this);
    GridPainter(*sheet, geometry, options).paint(p);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    if (!m_host.viewKeyPress(event))
        QTableView::keyPressEvent(event);
}

void GridView::keyReleaseEvent(QKeyEvent *event)
{
    m_host.viewKeyRelease(event);
    QTableView::keyReleaseEvent(event);
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    if (!m_host.viewMousePress(this, event))
        QTableView::mousePressEvent(event);
}

void GridView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_host.viewMouseMove(this, event))
        QTableView::mouseMoveEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt ends its own handling of the press first; the host is told afterwards.
    QTableView::mouseReleaseEvent(event);
    m_host.viewMouseRelease(this, event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_host.viewMouseDoubleClick(this, event))
        QTableView::mouseDoubleClickEvent(event);
}

bool GridView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip
        && m_host.viewToolTip(this, static_cast<QHelpEvent *>(event)))
        return true;
    return QTableView::viewportEvent(event);
}

void GridView::dragEnterEvent(QDragEnterEvent *event)
{
    // The base class is not called for drags, so accepting or ignoring the event is left to the
    // host.
    m_host.viewDragEvent(this, event);
}

void GridView::dragMoveEvent(QDragMoveEvent *event)
{
    m_host.viewDragEvent(this, event);
}

void GridView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_host.viewDragEvent(this, event);
}

void GridView::dropEvent(QDropEvent *event)
{
    m_host.viewDragEvent(this, event);
}

} // namespace qx::platform::grid
