/*
 * Gives assistive technology a table or tree whose children are the cells now in the viewport. The
 * visible cells are worked out anew for each question, and an object for a cell is made when it is
 * first asked for, registered with QAccessible and remembered by id, so that a client gets the
 * same object again. Model changes move the remembered ids to the cells' new places. Registering a
 * view class also installs, once, a factory that makes these interfaces and an update handler that
 * redirects focus and selection events to the current cell.
 */
#include "ItemViewAccessible.h"
#include "WidgetItemAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QSet>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace qx::platform {

namespace {

// Cells kept for clients beyond those on screen; past this the ones out of view are dropped.
constexpr int CellCacheLimit = 1024;
// A viewport shows far fewer rows than this even with the smallest font.
constexpr int MaxVisibleRows = 2000;

// The rows (their first cell) and columns a view shows in its viewport, in screen order.
struct VisibleCells
{
    QList<QModelIndex> rows;
    QList<int> columns;

    // Cells are numbered row by row. With three columns, number 7 is the second column of the
    // third row, as 7 / 3 = 2 and 7 % 3 = 1.
    qsizetype count() const { return rows.size() * columns.size(); }
    // Needs 0 <= i < count(); without columns the division would be by zero, and the callers'
    // check against count() rules that out.
    QModelIndex at(qsizetype i) const
    {
        const QModelIndex first = rows.at(i / columns.size());
        return first.sibling(first.row(), columns.at(i % columns.size()));
    }
    // The reverse of at(), or -1 for a cell out of view. Parents are compared too, because in a
    // tree rows under different parents share the same row numbers.
    qsizetype indexOf(const QModelIndex &cell) const
    {
        const qsizetype column = columns.indexOf(cell.column());
        if (column < 0)
            return -1;
        for (qsizetype r = 0; r < rows.size(); ++r)
            if (rows.at(r).row() == cell.row() && rows.at(r).parent() == cell.parent())
                return r * columns.size() + column;
        return -1;
    }
};

// Walks the header in visual order and returns logical indexes, so columns the user has moved come
// out as they stand on screen while still naming model columns.
QList<int> visibleColumns(const QHeaderView &header, int viewportWidth)
{
    QList<int> columns;
    // From the first column in view: a sheet scrolled far to the right has thousands before it.
    for (int visual = qMax(header.visualIndexAt(0), 0); visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (header.isSectionHidden(logical))
            continue;
        const int left = header.sectionViewportPosition(logical);
        if (left >= viewportWidth)
            break;
        // Leaves out a section that ends at or before the left edge; one that is partly scrolled
        // off still counts.
        if (left + header.sectionSize(logical) > 0)
            columns.append(logical);
    }
    return columns;
}

VisibleCells tableCells(const QTableView &view)
{
    VisibleCells cells;
    const QAbstractItemModel *model = view.model();
    const QRect area = view.viewport()->rect();
    const QModelIndex root = view.rootIndex();
    if (!model || area.isEmpty())
        return cells;
    // No row at the top edge means there is nothing to show, as in an empty model.
    const int firstRow = view.rowAt(0);
    if (firstRow < 0)
        return cells;
    // When the rows end above the bottom edge there is no row at that point, and the last row of
    // the model is the last one in view.
    int lastRow = view.rowAt(area.height() - 1);
    if (lastRow < 0)
        lastRow = model->rowCount(root) - 1;
    for (int row = firstRow; row <= lastRow && cells.rows.size() < MaxVisibleRows; ++row)
        if (!view.isRowHidden(row))
            cells.rows.append(model->index(row, 0, root));
    cells.columns = visibleColumns(*view.horizontalHeader(), area.width());
    return cells;
}

// Finds the row at the top edge and steps down with indexBelow, which passes through expanded
// children and back out to the next parent. This costs as much as the rows on screen, not as the
// whole tree.
VisibleCells treeCells(const QTreeView &view)
{
    VisibleCells cells;
    const QRect area = view.viewport()->rect();
    if (!view.model() || area.isEmpty())
        return cells;
    cells.columns = visibleColumns(*view.header(), area.width());
    if (cells.columns.isEmpty())
        return cells;
    const int x = view.header()->sectionViewportPosition(cells.columns.first());
    // The first visible column may begin left of the viewport, with a negative x; the point is
    // then moved to the edge so that it still hits a cell.
    QModelIndex row = view.indexAt(QPoint(qMax(x, 0), 0));
    while (row.isValid() && cells.rows.size() < MaxVisibleRows) {
        // The hit may be in any column, while VisibleCells keeps each row by its first cell.
        row = row.sibling(row.row(), 0);
        if (view.visualRect(row).top() >= area.height())
            break;
        cells.rows.append(row);
        row = view.indexBelow(row);
    }
    return cells;
}

VisibleCells visibleCells(const QAbstractItemView &view)
{
    if (!view.isVisible())
        return {}; // a frozen pane's view while nothing is frozen, a hidden page
    if (const auto *table = qobject_cast<const QTableView *>(&view))
        return tableCells(*table);
    if (const auto *tree = qobject_cast<const QTreeView *>(&view))
        return treeCells(*tree);
    return {};
}

// One cell of a view, made when a client asks for it.
class CellAccessible final
    : public WidgetItemAccessible<QAbstractItemView>
    , public QAccessibleTableCellInterface
{
public:
    CellAccessible(QAbstractItemView *view, const QModelIndex &index, QAccessible::Role role)
        : WidgetItemAccessible(view)
        , m_index(index)
        , m_role(role)
    {}

    QModelIndex index() const { return m_index; }

    // A cell ends with its view or with its node in the model. A client may hold the object longer
    // than either, so the answers that touch the view check this first.
    bool isValid() const override { return m_widget && m_index.isValid(); }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return m_index.data(Qt::AccessibleTextRole).toString().isEmpty()
                           ? m_index.data(Qt::DisplayRole).toString()
                           : m_index.data(Qt::AccessibleTextRole).toString();
        case QAccessible::Description:
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualRect is in viewport coordinates, while clients expect screen coordinates.
        const QRect r = m_widget->visualRect(m_index);
        return r.translated(m_widget->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return m_role; }
    QAccessible::State state() const override
    {
        if (!isValid())
            return invalidState();
        QAccessible::State s;
        const Qt::ItemFlags flags = m_index.flags();
        s.selectable = flags.testFlag(Qt::ItemIsSelectable);
        s.focusable = true;
        s.selected = isSelected();
        // The current cell has the focus only while the view itself has it.
        s.focused = m_widget->hasFocus() && m_widget->currentIndex() == m_index;
        // A cell object outlives scrolling, so it may be asked about its state when it is no
        // longer on screen.
        if (!m_widget->visualRect(m_index).intersects(m_widget->viewport()->rect()))
            s.offscreen = s.invisible = true;
        // Only the first column of a tree carries the branch, so the other cells of a row report
        // nothing about expanding.
        if (const auto *tree = qobject_cast<const QTreeView *>(m_widget.data());
            tree && m_index.column() == 0 && m_index.model()->hasChildren(m_index)) {
            s.expandable = true;
            s.expanded = tree->isExpanded(m_index);
            s.collapsed = !s.expanded;
        }
        if (flags.testFlag(Qt::ItemIsUserCheckable)) {
            s.checkable = true;
            // A partially checked cell counts as not checked.
            s.checked = m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed because the class has two bases: the caller gets a void pointer and
        // reads it as the table cell interface, which does not start where the object does.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override
    {
        return isValid() && m_widget->selectionModel()
               && m_widget->selectionModel()->isSelected(m_index);
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_index.column(); }
    int rowIndex() const override { return m_index.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    // Persistent, so it follows its cell when rows are inserted, moved or sorted and turns invalid
    // when the cell is removed. rekeyCells() relies on this to learn where a cell has gone.
    QPersistentModelIndex m_index;
    QAccessible::Role m_role;
};

// The view: its children are the cells in its viewport.
class ViewAccessible final
    : public QAccessibleWidget
    , public QAccessibleTableInterface
{
public:
    explicit ViewAccessible(QAbstractItemView *view)
        : QAccessibleWidget(view,
                            qobject_cast<QTreeView *>(view) ? QAccessible::Tree : QAccessible::Table)
    {}

    // The cells are registered with QAccessible under ids of their own, so they have to be deleted
    // explicitly when the view's interface goes.
    ~ViewAccessible() override { dropCells(); }

    QAbstractItemView *view() const { return static_cast<QAbstractItemView *>(object()); }

    // After the cells the viewport while it holds an open editor (a label being renamed).
    int childCount() const override
    {
        return int(visibleCells(*view()).count()) + (holdsEditor() ? 1 : 0);
    }
    // Uses the same numbering as childCount(): first the visible cells, then the viewport if it
    // holds an editor. With 12 cells in view, 0 to 11 are cells and 12 is the viewport.
    QAccessibleInterface *child(int index) const override
    {
        const VisibleCells cells = visibleCells(*view());
        if (index == cells.count() && holdsEditor())
            return QAccessible::queryAccessibleInterface(view()->viewport());
        if (index < 0 || index >= cells.count())
            return nullptr;
        return cell(cells.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child->object() && child->object() == view()->viewport())
            return holdsEditor() ? int(visibleCells(*view()).count()) : -1;
        const auto *c = dynamic_cast<const CellAccessible *>(child);
        // A cell of another view is no child of this one. A cell of this view that has scrolled
        // away passes the check and gets -1 from the search below.
        if (!c || !c->isValid() || c->parent() != this)
            return -1;
        return int(visibleCells(*view()).indexOf(c->index()));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
        // A point beside the cells gives an invalid index, for which cell() returns null.
        return cell(view()->indexAt(at));
    }
    // The current cell is given even when it is scrolled out of view and so is not among the
    // children.
    QAccessibleInterface *focusChild() const override { return cell(view()->currentIndex()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    // Reaches a cell by its place in the model, on screen or not, so a client can go straight to
    // one without walking children. Rows and columns are counted under the view's root.
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        const QAbstractItemModel *m = model();
        return m ? cell(m->index(row, column, view()->rootIndex())) : nullptr;
    }
    // Adds up the areas of the selected ranges without visiting their cells: 3 rows by 4 columns
    // add 12. It covers the whole selection directly under the root, so it can be larger than the
    // list from selectedCells().
    int selectedCellCount() const override
    {
        int count = 0;
        if (const QItemSelectionModel *selection = view()->selectionModel())
            for (const QItemSelectionRange &range : selection->selection())
                if (range.parent() == view()->rootIndex())
                    count += range.width() * range.height();
        return count;
    }
    // Only the selected cells on screen: a selected sheet would be a quarter million objects.
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> selected;
        const VisibleCells cells = visibleCells(*view());
        const QItemSelectionModel *selection = view()->selectionModel();
        for (qsizetype i = 0; selection && i < cells.count(); ++i)
            if (const QModelIndex index = cells.at(i); selection->isSelected(index))
                selected.append(cell(index));
        return selected;
    }
    QString columnDescription(int column) const override
    {
        const QAbstractItemModel *m = model();
        return m ? m->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int row) const override
    {
        const QAbstractItemModel *m = model();
        return m ? m->headerData(row, Qt::Vertical).toString() : QString();
    }
    int columnCount() const override
    {
        const QAbstractItemModel *m = model();
        return m ? m->columnCount(view()->rootIndex()) : 0;
    }
    int rowCount() const override
    {
        const QAbstractItemModel *m = model();
        return m ? m->rowCount(view()->rootIndex()) : 0;
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    // A column is listed when all of its rows are selected; a few selected cells in it are not
    // enough. The same holds for rows below.
    QList<int> selectedColumns() const override
    {
        QList<int> columns;
        if (const QItemSelectionModel *selection = view()->selectionModel())
            for (const QModelIndex &index : selection->selectedColumns())
                columns.append(index.column());
        return columns;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (const QItemSelectionModel *selection = view()->selectionModel())
            for (const QModelIndex &index : selection->selectedRows())
                rows.append(index.row());
        return rows;
    }
    bool isColumnSelected(int column) const override
    {
        const QItemSelectionModel *selection = view()->selectionModel();
        return selection && selection->isColumnSelected(column, view()->rootIndex());
    }
    bool isRowSelected(int row) const override
    {
        const QItemSelectionModel *selection = view()->selectionModel();
        return selection && selection->isRowSelected(row, view()->rootIndex());
    }
    // The selection is the view's own; clients read it.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // A client keeps the cells it found: only those whose node went are dropped, the others
    // follow their rows.
    void modelChange(QAccessibleTableModelChangeEvent *event) override
    {
        // Changed data leaves the cells where they are, so the keys stay right; other changes can
        // shift or remove them.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            rekeyCells();
    }

private:
    QAbstractItemModel *model() const { return view()->model(); }

    // An open editor is a direct child widget of the viewport. Hidden children are ignored, so
    // that they do not add a child to the view.
    bool holdsEditor() const
    {
        const QList<QWidget *> inside = view()->viewport()->findChildren<QWidget *>(
                Qt::FindDirectChildrenOnly);
        return std::any_of(inside.cbegin(), inside.cend(), [](const QWidget *w) {
            return w->isVisible();
        });
    }

    // The one place where cell objects are made. It returns the remembered object if that still
    // stands at this index, and null for an invalid index or one from another model. The result
    // belongs to QAccessible's registry, so callers must not delete it.
    QAccessibleInterface *cell(const QModelIndex &index) const
    {
        if (!index.isValid() || index.model() != model())
            return nullptr;
        if (const auto found = m_cells.constFind(index); found != m_cells.cend()) {
            QAccessibleInterface *known = QAccessible::accessibleInterface(found.value());
            // The object follows its cell while the key stays as it was. After a row is inserted
            // above row 3, the object stored under row 3 may already stand for row 4, and must not
            // be returned for the new row 3.
            if (known && static_cast<CellAccessible *>(known)->index() == index)
                return known;
            if (known)
                QAccessible::deleteAccessibleInterface(found.value());
            m_cells.erase(found);
        }
        // Done before the new cell is added, since that cell may itself be out of view and would
        // be dropped at once.
        if (m_cells.size() >= CellCacheLimit)
            dropCellsOutOfView();
        auto *made = new CellAccessible(view(),
                                        index,
                                        role() == QAccessible::Tree ? QAccessible::TreeItem
                                                                    : QAccessible::Cell);
        m_cells.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    // Keeps the visible cells and the current one, which the focus events refer to. The limit is
    // therefore not strict: if that many cells are in view, the map grows past it.
    void dropCellsOutOfView() const
    {
        const VisibleCells cells = visibleCells(*view());
        const QModelIndex current = view()->currentIndex();
        for (auto it = m_cells.begin(); it != m_cells.end();) {
            if (it.key() != current && cells.indexOf(it.key()) < 0) {
                QAccessible::deleteAccessibleInterface(it.value());
                it = m_cells.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Builds the map again from where each cell object stands now. With one row inserted above,
    // the object under row 3 moves to row 4 and keeps its id, so the client's reference stays
    // good. Objects whose cell is gone, belongs to a replaced model or lands on a place already
    // taken are deleted.
    void rekeyCells() const
    {
        QHash<QModelIndex, QAccessible::Id> kept;
        for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
            const auto *known = static_cast<CellAccessible *>(
                    QAccessible::accessibleInterface(it.value()));
            const QModelIndex now = known ? known->index() : QModelIndex();
            if (now.isValid() && now.model() == model() && !kept.contains(now))
                kept.insert(now, it.value());
            else if (known)
                QAccessible::deleteAccessibleInterface(it.value());
        }
        m_cells = std::move(kept);
    }

    void dropCells() const
    {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // Ids rather than pointers, because looking up an id whose interface has been deleted gives
    // null instead of a dangling pointer. Mutable, as the const queries of the interface fill it.
    mutable QHash<QModelIndex, QAccessible::Id> m_cells;
};

QSet<QByteArray> &viewClasses()
{
    static QSet<QByteArray> classes;
    return classes;
}

// Qt asks the factories with the object's own class name and then with those of its superclasses,
// so a registered name also serves its subclasses. Null lets Qt go on to its other factories.
QAccessibleInterface *viewFactory(const QString &className, QObject *object)
{
    auto *view = qobject_cast<QAbstractItemView *>(object);
    if (!view || !viewClasses().contains(className.toLatin1()))
        return nullptr;
    if (!qobject_cast<QTableView *>(view) && !qobject_cast<QTreeView *>(view))
        return nullptr;
    return new ViewAccessible(view);
}

// The handler that was installed before deliverCellEvents, or null if there was none.
// UseVisibleCellsAccessible() sets it and deliver() passes events on to it.
QAccessible::UpdateHandler &nextHandler()
{
    static QAccessible::UpdateHandler handler = nullptr;
    return handler;
}

void deliver(QAccessibleEvent *event)
{
    if (const QAccessible::UpdateHandler next = nextHandler()) {
        next(event);
        return;
    }
    // No handler came before this one: the platform's own delivery, for this event alone.
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    // With the handler taken out, this goes to the platform; otherwise it would come back to
    // deliverCellEvents() and from there here again, without end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(current);
}

void deliverCellEvents(QAccessibleEvent *event)
{
    QAccessibleInterface *target = CellEventTarget(*event);
    if (!target) {
        deliver(event);
        return;
    }
    // Built on the target interface itself, so it carries no child number that would have to be
    // looked up among the visible cells.
    QAccessibleEvent corrected(target, event->type());
    deliver(&corrected);
}

} // namespace

QAccessibleInterface *CellEventTarget(QAccessibleEvent &event)
{
    const QAccessible::Event type = event.type();
    const bool aboutCell = type == QAccessible::Focus || type == QAccessible::Selection
                           || type == QAccessible::SelectionAdd
                           || type == QAccessible::SelectionRemove;
    auto *view = qobject_cast<QAbstractItemView *>(event.object());
    // A negative child number means the event is about the view as a whole, so there is no cell to
    // correct.
    if (!aboutCell || !view || event.child() < 0)
        return nullptr;
    // A view whose class was not registered has another interface, and its events stay unchanged.
    auto *iface = dynamic_cast<ViewAccessible *>(QAccessible::queryAccessibleInterface(view));
    if (!iface)
        return nullptr;
    QAccessibleInterface *current = iface->focusChild();
    return current ? current : iface;
}

void UseVisibleCellsAccessible(const QMetaObject &viewClass)
{
    QSet<QByteArray> &classes = viewClasses();
    // An empty set marks the first call. Installing the handler a second time would return
    // deliverCellEvents as its own predecessor, and deliver() would then call it endlessly.
    if (classes.isEmpty()) {
        QAccessible::installFactory(viewFactory);
        nextHandler() = QAccessible::installUpdateHandler(deliverCellEvents);
    }
    classes.insert(QByteArray(viewClass.className()));
}

} // namespace qx::platform
