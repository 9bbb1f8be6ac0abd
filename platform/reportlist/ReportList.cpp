/*
 * Holds columns and records and shows them in a tree view through a proxy that filters, sorts and
 * groups. Changes to the orders or the filter are only stored until populate hands them to the
 * proxy, which builds new nodes; the flat sequence of shown rows is then worked out when next
 * asked for. Rows are handed out as a node number with the generation it belongs to, so a row kept
 * across a populate or removal is recognised as stale and ignored. User actions on the header or
 * group box change an order, populate, and only then emit their signal. While m_populating is set,
 * selection changes are not reported.
 */
#include "ReportList.h"

#include "ReportDelegate.h"
#include "ReportFieldChooser.h"
#include "ReportGroupBox.h"
#include "ReportGroupingProxy.h"
#include "ReportHeader.h"
#include "ReportRecordsModel.h"
#include "ReportView.h"

#include <platform/runtime/VirtualKeys.h>

#include <QDateTime>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace qx::platform {

ReportList::ReportList(QWidget *parent)
    : QWidget(parent)
{
    m_records = new ReportRecordsModel(*this);
    m_proxy = new ReportGroupingProxy(*this, *m_records);
    m_groupBox = new ReportGroupBox(*this);
    m_groupBox->hide();
    m_view = new ReportView(*this);
    m_header = new ReportHeader(*this);
    m_view->setHeader(m_header);
    m_view->setItemDelegate(new ReportDelegate(*this));
    m_view->setModel(m_proxy);
    // The tree view makes its header unclickable without its own sorting.
    m_header->setSectionsClickable(true);
    m_header->setSectionsMovable(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupBox);
    layout->addWidget(m_view);
    // Focus given to the list goes to the view, so the keyboard works on the rows.
    setFocusProxy(m_view);

    // The view and header get their mouse events on their viewports, so the filter has to sit
    // there; the group box is watched itself.
    for (QWidget *part : {m_view->viewport(), m_header->viewport(), static_cast<QWidget *>(m_groupBox)})
        part->installEventFilter(this);
    // Opening or closing a group and resetting the model each change which rows shownNodes has to
    // list.
    connect(m_view, &QTreeView::expanded, this, [this] { shownRowsChanged(); });
    connect(m_view, &QTreeView::collapsed, this, [this] { shownRowsChanged(); });
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] { shownRowsChanged(); });
}

ReportList::~ReportList()
{
    // The chooser may by now serve another list, and is then left alone.
    if (m_fieldChooser && m_fieldChooser->list() == this)
        m_fieldChooser->attach(nullptr);
    // The view asks the columns while it goes: it goes before them.
    delete m_view;
    m_view = nullptr;
}

QTreeView *ReportList::view() const
{
    return m_view;
}

QHeaderView *ReportList::header() const
{
    return m_header;
}

QWidget *ReportList::groupBox() const
{
    return m_groupBox;
}

// --- columns ----------------------------------------------------------------------------------

ReportColumn *ReportList::addColumn(int itemIndex, const QString &caption, int width, bool resizable)
{
    // The position is the count before adding, so m_position equals the index in m_columns, which
    // column() relies on. The list owns the column; as each is held by pointer, the returned one
    // stays valid when more are added, until clearColumns.
    const int position = columnCount();
    std::unique_ptr<ReportColumn> column(new ReportColumn(*this, position, itemIndex));
    column->m_caption = caption;
    column->m_width = std::max(width, 0);
    column->m_resizable = resizable;
    m_columns.push_back(std::move(column));
    // The model's columns change: the rows go until the next populate.
    m_records->columnsChanged();
    for (const auto &c : m_columns)
        applyColumn(*c);
    return m_columns.back().get();
}

// Gives null outside the range, which callers such as headerClicked, showColumnAt and editItem use
// as their check of the column number.
ReportColumn *ReportList::column(int position) const
{
    return position >= 0 && position < columnCount() ? m_columns[size_t(position)].get() : nullptr;
}

// Takes the widest text as the delegate measures it in the view's font, but no less than the given
// least: with a least of 60 and texts of 45 and 72, the result is 72.
int ReportList::widthToShow(const QStringList &texts, int least) const
{
    int width = least;
    for (const QString &text : texts)
        width = std::max(width, ReportDelegate::cellWidth(m_view->font(), text));
    return width;
}

int ReportList::timeColumnWidth(int least) const
{
    // Digits are about equally wide; the month names (and with them the widest date) come
    // from the locale.
    QStringList texts;
    // Day 28 exists in every month and has two digits, as have the hour, minute and second, so the
    // twelve texts differ mainly in the month.
    for (int month = 1; month <= 12; ++month)
        texts << ReportRecordsModel::valueText(QDateTime(QDate(2028, month, 28), QTime(23, 58, 58)));
    return widthToShow(texts, least);
}

void ReportList::clearColumns()
{
    // Both orders hold column positions, so they must go with the columns. Column pointers handed
    // out earlier are invalid from here on.
    m_columns.clear();
    m_sortOrder.clear();
    m_groupOrder.clear();
    m_records->columnsChanged();
    m_groupBox->update();
    if (m_fieldChooser)
        m_fieldChooser->refresh();
}

// Carries a column's state over to its header section. If the header has no such section yet
// nothing happens, which is why addColumn applies the columns only after the model has changed.
void ReportList::applyColumn(const ReportColumn &column)
{
    const int section = column.m_position;
    if (section >= m_header->count())
        return;
    m_header->setSectionHidden(section, !column.m_visible);
    // A width of 0 means none was given, and the section keeps the size it has.
    if (column.m_visible && column.m_width > 0)
        m_header->resizeSection(section, column.m_width);
    // Self-sizing wins over resizable: such a column stretches with the view and can't be dragged
    // wider.
    m_header->setSectionResizeMode(section,
                                   column.m_autoSize     ? QHeaderView::Stretch
                                   : column.m_resizable ? QHeaderView::Interactive
                                                        : QHeaderView::Fixed);
    m_header->viewport()->update();
    if (m_fieldChooser)
        m_fieldChooser->refresh();
}

// --- pictures ---------------------------------------------------------------------------------

void ReportList::setIcon(int id, const QIcon &icon)
{
    m_icons.insert(id, icon);
    m_view->viewport()->update();
}

QIcon ReportList::icon(int id) const
{
    // An unknown id gives a null icon.
    return m_icons.value(id);
}

// --- records ----------------------------------------------------------------------------------

ReportRecord &ReportList::addRecord()
{
    return m_records->addRecord();
}

void ReportList::reserveRecords(int count)
{
    m_records->reserve(count);
}

int ReportList::recordCount() const
{
    return m_records->count();
}

ReportRecord &ReportList::record(int index) const
{
    return m_records->record(index);
}

void ReportList::removeRecord(int index)
{
    // The earlier value is put back instead of false, so a removal made while m_populating is
    // already set doesn't end that state.
    const bool populating = m_populating;
    m_populating = true; // the rows go with the record; that is no choice of the user's
    m_records->removeRecord(index);
    m_populating = populating;
    // Node numbers may now stand for other rows, so rows handed out before must stop matching, and
    // the hot node is forgotten for the same reason.
    ++m_generation;
    m_hotNode = -1;
}

void ReportList::clearRecords()
{
    m_populating = true;
    m_records->clear();
    m_populating = false;
    ++m_generation;
    m_hotNode = -1;
}

void ReportList::recordChanged(const ReportRecord &record)
{
    m_records->recordChanged(record.index());
}

// Rebuilds the rows from the stored orders and filter. Rows obtained earlier become stale, and
// groups the user had collapsed are open again afterwards.
void ReportList::populate()
{
    m_populating = true;
    ReportGroupingProxy::Settings settings;
    settings.groupOrder = m_groupOrder;
    settings.sortOrder = m_sortOrder;
    settings.filterText = m_filterText;
    for (const auto &c : m_columns) {
        // The filter searches visible columns only, so hiding a column affects the filter's result
        // at the next populate.
        if (c->m_visible)
            settings.filterColumns.append(c->m_position);
    }
    ++m_generation;
    m_hotNode = -1;
    // Uniform heights let the view measure one row for all, which is wrong once previews make rows
    // differ.
    m_view->setUniformRowHeights(!m_previewMode);
    m_proxy->rebuild(settings);
    if (m_proxy->hasGroups())
        m_view->expandAll();
    // Comes after expandAll, since the shown rows depend on which groups are open.
    shownRowsChanged();
    m_header->viewport()->update();
    m_groupBox->update();
    m_populating = false;
}

void ReportList::redraw()
{
    m_view->viewport()->update();
    m_header->viewport()->update();
}

// --- orders -----------------------------------------------------------------------------------

namespace {

// Keeps the first entry of each column and drops those out of range. With 3 columns, 1 ascending,
// 5 ascending, 1 descending, 0 ascending becomes 1 ascending, 0 ascending.
ReportOrder validOrder(const ReportOrder &order, int columnCount)
{
    ReportOrder valid;
    for (const ReportOrderEntry &e : order) {
        const bool known = std::any_of(valid.cbegin(), valid.cend(), [&](const ReportOrderEntry &v) {
            return v.column == e.column;
        });
        if (e.column >= 0 && e.column < columnCount && !known)
            valid.append(e);
    }
    return valid;
}

} // namespace

// Stores the order and redraws the arrows, but neither sorts the rows nor emits a signal: the
// caller populates when it's done. setGroupOrder works the same way.
void ReportList::setSortOrder(const ReportOrder &order)
{
    m_sortOrder = validOrder(order, columnCount());
    m_header->viewport()->update();
}

void ReportList::setGroupOrder(const ReportOrder &order)
{
    m_groupOrder = validOrder(order, columnCount());
    m_header->viewport()->update();
    m_groupBox->update();
}

// A plain click sorts by that column alone, and turns the direction if it already was the only
// one; Shift adds the column or turns it within the order. From A ascending, Shift and B give A,
// B; a plain click on A then gives A ascending alone, and another one A descending.
void ReportList::headerClicked(int column, Qt::KeyboardModifiers modifiers)
{
    // A click with Ctrl is left to the list's owner (it clears the sort order there).
    if (modifiers & Qt::ControlModifier)
        return;
    const ReportColumn *c = this->column(column);
    if (!c || !c->isSortable())
        return;
    const bool grouped = std::any_of(m_groupOrder.cbegin(), m_groupOrder.cend(), [&](const ReportOrderEntry &g) {
        return g.column == column;
    });
    // The group order comes before the sort order in the rows, so a click on a grouped column
    // turns its group direction, with Shift too, and leaves the sort order alone.
    if (grouped) {
        toggleGroupDirection(column);
        return;
    }
    const auto found = std::find_if(m_sortOrder.begin(), m_sortOrder.end(), [&](const ReportOrderEntry &s) {
        return s.column == column;
    });
    if (modifiers & Qt::ShiftModifier) {
        if (found != m_sortOrder.end())
            found->ascending = !found->ascending;
        else
            m_sortOrder.append({column, true});
    } else if (m_sortOrder.size() == 1 && found != m_sortOrder.end()) {
        found->ascending = !found->ascending;
    } else {
        m_sortOrder = {{column, true}};
    }
    // The rows are rebuilt before the signal, so whoever handles it sees the new ones.
    populate();
    Q_EMIT SortOrderChanged();
}

// Groups by the column or moves it within the group order. A column already grouped keeps its
// direction there; a new one takes its direction from the sort order, or ascending if it isn't
// sorted.
void ReportList::groupByColumn(int column, int position)
{
    bool ascending = true;
    for (const ReportOrderEntry &s : m_sortOrder) {
        if (s.column == column)
            ascending = s.ascending;
    }
    const qsizetype existing = std::distance(m_groupOrder.begin(),
                                             std::find_if(m_groupOrder.begin(),
                                                          m_groupOrder.end(),
                                                          [&](const ReportOrderEntry &g) {
                                                              return g.column == column;
                                                          }));
    // The distance equals the size when the column isn't grouped yet. Otherwise it's taken out
    // first, which shifts later places down by one: moving A in A, B, C to position 2 leaves B, C,
    // position becomes 1, and the result is B, A, C.
    if (existing < m_groupOrder.size()) {
        ascending = m_groupOrder.at(existing).ascending;
        m_groupOrder.removeAt(existing);
        if (existing < position)
            --position;
    }
    m_groupOrder.insert(std::clamp<qsizetype>(position, 0, m_groupOrder.size()), {column, ascending});
    populate();
    Q_EMIT GroupOrderChanged();
}

void ReportList::ungroupColumn(int column)
{
    const qsizetype removed = m_groupOrder.removeIf([&](const ReportOrderEntry &g) {
        return g.column == column;
    });
    // No rebuild and no signal when the column wasn't grouped.
    if (removed == 0)
        return;
    populate();
    Q_EMIT GroupOrderChanged();
}

void ReportList::toggleGroupDirection(int column)
{
    for (ReportOrderEntry &g : m_groupOrder) {
        if (g.column == column) {
            g.ascending = !g.ascending;
            populate();
            Q_EMIT GroupOrderChanged();
            // The loop must end here, as a handler of the signal may change m_groupOrder while
            // it's being walked.
            return;
        }
    }
}

// Shows the column, then moves it. The move itself is silent, so the change is announced once, at
// the end.
void ReportList::showColumnAt(int column, int visualPosition)
{
    ReportColumn *c = this->column(column);
    if (!c)
        return;
    c->setVisible(true);
    moveColumnFromCode(column, visualPosition);
    Q_EMIT ColumnsChanged();
}

// Moves a section without the header announcing it. The flag's former value is restored so that
// nested calls stay silent to the end. A place beyond the end is clamped: with 5 sections, 9
// becomes 4.
void ReportList::moveColumnFromCode(int column, int visualPosition)
{
    const bool before = m_movingColumns;
    m_movingColumns = true;
    m_header->moveSection(m_header->visualIndex(column),
                          std::clamp(visualPosition, 0, m_header->count() - 1));
    m_movingColumns = before;
}

void ReportList::hideColumnByUser(int column)
{
    ReportColumn *c = this->column(column);
    // A column already hidden gives no signal.
    if (!c || !c->isVisible())
        return;
    c->setVisible(false);
    Q_EMIT ColumnsChanged();
}

// --- rows -------------------------------------------------------------------------------------

ReportRow ReportList::rowOfNode(int node) const
{
    // Invalid nodes and the root give an empty row, so callers such as hotRow and rowOfRecord can
    // pass a node on unchecked.
    if (!m_proxy->isValidNode(node) || node == ReportGroupingProxy::RootNode)
        return {};
    return ReportRow(this, node, m_generation);
}

// Uses the leftmost visible column, because the view has no rectangle for a cell in a hidden one
// and could neither scroll to it nor measure it. If all are hidden, column 0 is used.
QModelIndex ReportList::shownIndex(int node) const
{
    int column = 0;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(logical)) {
            column = logical;
            break;
        }
    }
    return m_proxy->indexOfNode(node, column);
}

// The counterpart of rowOfNode: gives -1 for an empty row, one of another list, or one from an
// earlier generation. Methods that take a row go through it before using the node number.
int ReportList::nodeOfRow(const ReportRow &row) const
{
    if (row.m_list != this || row.m_generation != m_generation || !m_proxy->isValidNode(row.m_node)
        || row.m_node == ReportGroupingProxy::RootNode)
        return -1;
    return row.m_node;
}

// Lists the nodes as seen from top to bottom, walking the tree depth first and entering open
// groups only. With G1 open over two records and G2 closed, the result is G1, its two records, G2.
// The result is kept until marked dirty, so the returned reference shouldn't be held across
// changes to the rows.
const std::vector<int> &ReportList::shownNodes() const
{
    if (!m_shownDirty)
        return m_shownNodes;
    m_shownDirty = false;
    m_shownNodes.clear();
    // Each entry is a node and the number of its next child, so the walk resumes where it left off
    // after a group is finished.
    std::vector<std::pair<int, size_t>> stack{{ReportGroupingProxy::RootNode, 0}};
    while (!stack.empty()) {
        const int node = stack.back().first;
        const std::vector<int> &children = m_proxy->children(node);
        if (stack.back().second >= children.size()) {
            stack.pop_back();
            continue;
        }
        // The counter moves on before a group is pushed, as the push may relocate the stack's
        // entries.
        const int child = children[stack.back().second++];
        m_shownNodes.push_back(child);
        if (m_proxy->isGroupNode(child) && m_view->isExpanded(m_proxy->indexOfNode(child)))
            stack.emplace_back(child, 0);
    }
    // The reverse table, from node to place in the list; nodes under closed groups keep -1.
    m_shownIndex.assign(size_t(m_proxy->nodeCount()), -1);
    for (size_t i = 0; i < m_shownNodes.size(); ++i)
        m_shownIndex[size_t(m_shownNodes[i])] = int(i);
    return m_shownNodes;
}

int ReportList::rowCount() const
{
    // Counts group rows too, but not rows inside closed groups.
    return int(shownNodes().size());
}

ReportRow ReportList::row(int index) const
{
    const std::vector<int> &nodes = shownNodes();
    if (index < 0 || index >= int(nodes.size()))
        return {};
    return rowOfNode(nodes[size_t(index)]);
}

ReportRow ReportList::rowOfRecord(const ReportRecord &record) const
{
    // A record that the filter left out has node -1 and gives an empty row.
    return rowOfNode(m_proxy->nodeOfRecord(record.index()));
}

ReportRow ReportList::focusedRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? rowOfNode(m_proxy->nodeOf(current)) : ReportRow();
}

// A snapshot of the current node and the selected ones. Sorting makes two snapshots equal whenever
// the same rows are selected, in whatever sequence the selection model returns them.
ReportList::SelectionState ReportList::selectionState() const
{
    SelectionState state;
    const QModelIndex current = m_view->currentIndex();
    state.current = current.isValid() ? m_proxy->nodeOf(current) : -1;
    if (QItemSelectionModel *selection = m_view->selectionModel()) {
        const QModelIndexList rows = selection->selectedRows();
        state.selected.reserve(rows.size());
        for (const QModelIndex &r : rows)
            state.selected.append(m_proxy->nodeOf(r));
        std::sort(state.selected.begin(), state.selected.end());
    }
    return state;
}

// Callers take a snapshot before they change the selection and pass it here, so one call gives at
// most one signal, and none if nothing changed in the end.
void ReportList::reportSelection(const SelectionState &before)
{
    if (m_populating)
        return;
    if (!(selectionState() == before))
        Q_EMIT SelectionChanged();
}

void ReportList::setFocusedRow(const ReportRow &row)
{
    const SelectionState before = selectionState();
    const int node = nodeOfRow(row);
    QItemSelectionModel *selection = m_view->selectionModel();
    if (node < 0) {
        // An empty or stale row clears the selection and the current index together.
        selection->clear();
    } else {
        const QModelIndex index = shownIndex(node);
        selection->setCurrentIndex(index,
                                   QItemSelectionModel::ClearAndSelect
                                           | QItemSelectionModel::Rows);
        m_view->scrollTo(index);
    }
    reportSelection(before);
}

QList<ReportRow> ReportList::selectedRows() const
{
    QList<ReportRow> rows;
    const QItemSelectionModel *selection = m_view->selectionModel();
    // Going through the shown nodes gives the rows from top to bottom; a selected row inside a
    // closed group is left out.
    for (int node : shownNodes()) {
        if (selection->isSelected(m_proxy->indexOfNode(node)))
            rows.append(rowOfNode(node));
    }
    return rows;
}

void ReportList::setRowSelected(const ReportRow &row, bool selected)
{
    const int node = nodeOfRow(row);
    if (node < 0)
        return;
    const SelectionState before = selectionState();
    // Neither flag clears the rest, so other rows stay selected, and the current row doesn't move.
    m_view->selectionModel()->select(m_proxy->indexOfNode(node),
                                     (selected ? QItemSelectionModel::Select
                                               : QItemSelectionModel::Deselect)
                                             | QItemSelectionModel::Rows);
    reportSelection(before);
}

void ReportList::clearSelection()
{
    const SelectionState before = selectionState();
    // Unlike setFocusedRow with an empty row, this keeps the current index.
    m_view->selectionModel()->clearSelection();
    reportSelection(before);
}

void ReportList::setMultipleSelection(bool on)
{
    m_multipleSelection = on;
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                : QAbstractItemView::SingleSelection);
}

void ReportList::expandAll()
{
    m_view->expandAll();
    // Marks the rows as changed directly, without counting on the view to signal each group that
    // opens.
    shownRowsChanged();
}

void ReportList::collapseAll()
{
    m_view->collapseAll();
    shownRowsChanged();
}

void ReportList::ensureVisible(const ReportRow &row)
{
    const int node = nodeOfRow(row);
    if (node >= 0)
        m_view->scrollTo(shownIndex(node));
}

ReportRow ReportList::hotRow() const
{
    return rowOfNode(m_hotNode);
}

void ReportList::setHotNode(int node)
{
    if (node == m_hotNode)
        return;
    m_hotNode = node;
    // Drawn again only when the hot row changes, not at every movement.
    m_view->viewport()->update();
}

QRect ReportList::rowRect(const ReportRow &row) const
{
    const int node = nodeOfRow(row);
    if (node < 0)
        return {};
    // A row inside a closed group has no rectangle in the view, and the result is then empty.
    const QRect cell = m_view->visualRect(shownIndex(node));
    if (!cell.isValid())
        return {};
    // Only top and height come from the cell; the width is that of the viewport, so the result
    // covers the whole row. It's in the list's coordinates, as hitTest expects them.
    const QRect full(0, cell.top(), m_view->viewport()->width(), cell.height());
    return QRect(m_view->viewport()->mapTo(this, full.topLeft()), full.size());
}

QRect ReportList::headerRect(int column) const
{
    if (column < 0 || column >= m_header->count() || m_header->isSectionHidden(column))
        return {};
    const QRect section(m_header->sectionViewportPosition(column),
                        0,
                        m_header->sectionSize(column),
                        m_header->height());
    return QRect(m_header->viewport()->mapTo(this, section.topLeft()), section.size());
}

// Takes a position in the list's own coordinates and tries the group box, the header and the rows
// in turn; hidden parts are passed over. Below the last row the area is still Rows, with a column
// but an empty row.
ReportHitInfo ReportList::hitTest(const QPoint &position) const
{
    ReportHitInfo hit;
    const auto inside = [&](const QWidget *part) {
        return part->isVisible()
               && QRect(part->mapTo(this, QPoint(0, 0)), part->size()).contains(position);
    };
    if (inside(m_groupBox)) {
        hit.area = ReportArea::GroupBox;
        return hit;
    }
    if (inside(m_header->viewport())) {
        hit.area = ReportArea::Header;
        hit.column = m_header->logicalIndexAt(m_header->viewport()->mapFrom(this, position).x());
        return hit;
    }
    if (inside(m_view->viewport())) {
        const QPoint at = m_view->viewport()->mapFrom(this, position);
        hit.area = ReportArea::Rows;
        hit.column = m_header->logicalIndexAt(at.x());
        const QModelIndex index = m_view->indexAt(at);
        if (index.isValid())
            hit.row = rowOfNode(m_proxy->nodeOf(index));
    }
    return hit;
}

// --- editing ----------------------------------------------------------------------------------

void ReportList::setAllowEdit(bool on)
{
    m_allowEdit = on;
    m_view->setEditTriggers(on ? QAbstractItemView::SelectedClicked
                                       | QAbstractItemView::EditKeyPressed
                               : QAbstractItemView::NoEditTriggers);
}

void ReportList::editItem(const ReportRow &row, int column)
{
    // Group rows, stale rows and unknown columns are ignored, and the proxy's flags decide whether
    // the cell may be edited at all.
    const int node = nodeOfRow(row);
    if (node < 0 || m_proxy->isGroupNode(node) || !this->column(column))
        return;
    const QModelIndex index = m_proxy->indexOfNode(node, column);
    if (!(m_proxy->flags(index) & Qt::ItemIsEditable))
        return;
    // The cell is brought into view first, so that the editor opens where the user can see it.
    m_view->scrollTo(index);
    m_view->edit(index);
}

bool ReportList::isEditing() const
{
    return m_view->isEditing();
}

void ReportList::commitEdit(const QModelIndex &index, const QString &text)
{
    // Writes the editor's text into the record's item. The index names a node of the proxy, which
    // leads to the record; group rows have none and are turned away.
    const int node = m_proxy->nodeOf(index);
    const int recordIndex = m_proxy->recordOfNode(node);
    const ReportColumn *c = column(index.column());
    if (recordIndex < 0 || !c)
        return;
    ReportRecord &r = record(recordIndex);
    ReportItem &item = r.item(c->itemIndex());
    // Unchanged text must not be written back: a value shown as 5 would otherwise turn from a
    // number into a string, and ValueChanged would report an edit that wasn't one.
    if (ReportRecordsModel::displayText(item) == text)
        return;
    // The value is text from now on, and the caption that went with the old value is dropped.
    // Nothing here sorts again; the row finds its new place at the next populate.
    item.setValue(text);
    item.clearCaption();
    m_records->recordChanged(recordIndex);
    Q_EMIT ValueChanged(rowOfNode(node), index.column());
}

// --- look -------------------------------------------------------------------------------------

void ReportList::setEmptyText(const QString &text)
{
    m_emptyText = text;
    m_view->viewport()->update();
}

QString ReportList::groupBoxText() const
{
    return m_groupBox->text();
}

void ReportList::setGroupBoxText(const QString &text)
{
    m_groupBox->setText(text);
}

bool ReportList::isGroupBoxVisible() const
{
    // isHidden tells what was asked for the box itself; isVisible would be false as long as the
    // list isn't on screen.
    return !m_groupBox->isHidden();
}

void ReportList::setGroupBoxVisible(bool visible)
{
    m_groupBox->setVisible(visible);
}

bool ReportList::isHeaderVisible() const
{
    return !m_view->isHeaderHidden();
}

void ReportList::setHeaderVisible(bool visible)
{
    m_view->setHeaderHidden(!visible);
}

void ReportList::setPreviewMode(bool on)
{
    m_previewMode = on;
    m_view->setUniformRowHeights(!on);
    // Rows already measured have the wrong height after the switch, so the view lays them all out
    // again.
    m_view->doItemsLayout();
}

QColor ReportList::backColour() const
{
    // The colour lives in the view's palette, not in a member, so the view's own painting uses it
    // as well.
    return m_view->palette().color(QPalette::Base);
}

void ReportList::setBackColour(const QColor &colour)
{
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, colour);
    m_view->setPalette(palette);
    m_view->viewport()->update();
}

QColor ReportList::selectedBackColour() const
{
    // An invalid colour stands for none set and gives way to the palette, so setSelectedColours
    // with invalid colours returns to the standard look.
    return m_selectedBack.isValid() ? m_selectedBack : m_view->palette().color(QPalette::Highlight);
}

QColor ReportList::selectedTextColour() const
{
    return m_selectedText.isValid() ? m_selectedText
                                    : m_view->palette().color(QPalette::HighlightedText);
}

void ReportList::setSelectedColours(const QColor &back, const QColor &text)
{
    m_selectedBack = back;
    m_selectedText = text;
    m_view->viewport()->update();
}

void ReportList::setPreviewTextColour(const QColor &colour)
{
    m_previewColour = colour;
    m_view->viewport()->update();
}

void ReportList::setRowPaintHook(RowPaintHook hook)
{
    m_paintHook = std::move(hook);
    m_view->viewport()->update();
}

// Colours are settled in three steps: the plain ones, those of a selected row over them, and then
// the paint hook, which sees the result and may change it.
ReportRowPaint ReportList::cellColours(const ReportRow &row, int column) const
{
    ReportRowPaint paint;
    paint.backColour = backColour();
    paint.textColour = m_view->palette().color(QPalette::Text);
    const int node = nodeOfRow(row);
    if (node >= 0 && m_view->selectionModel()
        && m_view->selectionModel()->isSelected(m_proxy->indexOfNode(node))) {
        paint.selected = true;
        paint.backColour = selectedBackColour();
        paint.textColour = selectedTextColour();
    }
    if (m_paintHook && node >= 0) {
        m_paintHook(row, column, paint);
        // A hook that leaves a colour invalid gets the plain one, even on a selected row.
        if (!paint.backColour.isValid())
            paint.backColour = backColour();
        if (!paint.textColour.isValid())
            paint.textColour = m_view->palette().color(QPalette::Text);
    }
    return paint;
}

// --- field chooser ----------------------------------------------------------------------------

ReportFieldChooser *ReportList::fieldChooser() const
{
    return m_fieldChooser;
}

// Keeps list and chooser pointing at each other: the old chooser is detached if it still serves
// this list, and the new one is taken from the list it served before. Null only detaches.
void ReportList::setFieldChooser(ReportFieldChooser *chooser)
{
    if (m_fieldChooser == chooser)
        return;
    if (m_fieldChooser && m_fieldChooser->list() == this)
        m_fieldChooser->attach(nullptr);
    m_fieldChooser = chooser;
    if (!chooser)
        return;
    // The other list must forget the chooser, or it would go on refreshing one that now shows this
    // list's columns.
    if (ReportList *other = chooser->list(); other && other != this)
        other->m_fieldChooser = nullptr;
    chooser->attach(this);
}

// --- events -----------------------------------------------------------------------------------

void ReportList::emitMouse(void (ReportList::*signal)(int, int, const QPoint &),
                           const QMouseEvent &event,
                           const QWidget &from)
{
    // A move has no button of its own, so the buttons held down are reported; a press or release
    // reports the one that caused it, which buttons() no longer contains on release.
    const Qt::MouseButtons buttons = event.type() == QEvent::MouseMove ? event.buttons()
                                                                        : Qt::MouseButtons(event.button());
    (this->*signal)(VirtualKeys::buttonState(buttons),
                    VirtualKeys::shiftState(event.modifiers()),
                    from.mapTo(this, event.position().toPoint()));
}

// Reports mouse events of the three watched parts as signals of the list, in its own coordinates,
// so a handler can pass the position to hitTest. The event isn't consumed here, and the part goes
// on to handle it as usual.
bool ReportList::eventFilter(QObject *watched, QEvent *event)
{
    const auto *from = qobject_cast<QWidget *>(watched);
    if (!from)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        emitMouse(&ReportList::MouseDown, *static_cast<QMouseEvent *>(event), *from);
        break;
    case QEvent::MouseMove:
        emitMouse(&ReportList::MouseMove, *static_cast<QMouseEvent *>(event), *from);
        break;
    case QEvent::MouseButtonRelease:
        emitMouse(&ReportList::MouseUp, *static_cast<QMouseEvent *>(event), *from);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qx::platform
