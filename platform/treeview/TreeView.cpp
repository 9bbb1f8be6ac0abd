#include "TreeView.h"

#include "TreeNodeItem.h"
#include "TreeViewDelegate.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/ItemViewAccessible.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTreeWidgetItemIterator>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

const QString deletedKey = u"DELETED"_s;
const QString errorSource = u"TreeView"_s;
constexpr int tagPictureGap = 2;
constexpr int nodesPerRequest = 256;

enum DragState { DragEnter = 0, DragLeave = 1, DragMove = 2 };

// The effects are the same numbers as Qt's copy, move and link actions.
constexpr int effectMask = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Marks a node drag and names the tree it started in; never leaves the program.
class NodeDragData final : public QMimeData
{
public:
    explicit NodeDragData(TreeView *source)
        : source(source)
    {
        setData(u"application/x-quillbox-tree-node"_s, {});
    }
    const QPointer<TreeView> source;
};

// Nodes without a key, and nodes whose key was given up, are not found by key.
bool isIndexedKey(const QString &key)
{
    return !key.isEmpty() && key.compare(deletedKey, Qt::CaseInsensitive) != 0;
}

[[noreturn]] void raiseKeyTaken(const QString &key)
{
    throw ComError(35602, u"Key is not unique in collection: %1"_s.arg(key), errorSource);
}

} // namespace

TreeView::TreeView(QWidget *parent)
    : QTreeWidget(parent)
{
    UseVisibleCellsAccessible(staticMetaObject);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // MouseMove also reports moves without a button (the hover underline of the memo tree).
    viewport()->setMouseTracking(true);
    setColumnCount(1);
    setHeaderHidden(true);
    // Uniform rows keep a folder of thousands of nodes cheap to lay out.
    setUniformRowHeights(true);
    setSelectionMode(SingleSelection);
    setEditTriggers(EditKeyPressed | SelectedClicked);
    setAnimated(false);
    setItemDelegate(new TreeViewDelegate(*this));

    // Each completed change ends a step; the next change is asked about afresh.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { m_askedTarget = 0; });

    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *expanded) {
        if (TreeNodeItem *node = nodeItem(expanded))
            nodeExpanded(*node);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *collapsed) {
        if (TreeNodeItem *node = nodeItem(collapsed))
            nodeCollapsed(*node);
    });
}

TreeView::~TreeView()
{
    if (m_nodeDrag)
        QApplication::restoreOverrideCursor();
    // The items unregister themselves, so they must go while the indexes still exist.
    clear();
}

// ---- nodes ----

TreeNode TreeView::add(const TreeNode &relative,
                       int relation,
                       const QString &key,
                       const QString &text,
                       int picture,
                       int selectedPicture,
                       const QString &dataKey)
{
    TreeNodeItem *near = nullptr;
    if (relative.m_id != 0) {
        near = itemOf(relative);
        if (!near)
            throw ComError(35601, u"Element not found"_s, errorSource);
        if (relation < TreeRelation::First || relation > TreeRelation::Child)
            throw ComError(5, u"Invalid procedure call or argument"_s, errorSource);
    }
    const QString folded = isIndexedKey(key) ? key.toCaseFolded() : QString();
    if (!folded.isEmpty() && m_keys.contains(folded))
        raiseKeyTaken(key);

    auto *item = new TreeNodeItem(*this, ++m_lastId);
    item->setText(0, text);
    item->key = key;
    item->dataKey = dataKey;
    item->picture = picture;
    item->selectedPicture = selectedPicture;
    m_items.insert(item->id, item);
    if (!folded.isEmpty())
        m_keys.insert(folded, item);
    if (near) {
        insertNear(*near, relation, item);
        if (item->parent())
            item->topLevel = near->topLevel;
    } else {
        addTopLevelItem(item);
    }
    return handle(item);
}

void TreeView::insertNear(TreeNodeItem &near, int relation, TreeNodeItem *item)
{
    if (relation == TreeRelation::Child) {
        near.addChild(item);
        return;
    }
    QTreeWidgetItem *parent = near.parent();
    const int row = indexFromItem(&near).row();
    int at = row + 1; // Next
    if (relation == TreeRelation::First)
        at = 0;
    else if (relation == TreeRelation::Last)
        at = parent ? parent->childCount() : topLevelItemCount();
    else if (relation == TreeRelation::Previous)
        at = row;
    if (parent)
        parent->insertChild(at, item);
    else
        insertTopLevelItem(at, item);
}

TreeNode TreeView::add(const QString &key,
                       const QString &text,
                       int picture,
                       int selectedPicture,
                       const QString &dataKey)
{
    return add(TreeNode(), TreeRelation::Last, key, text, picture, selectedPicture, dataKey);
}

void TreeView::remove(const TreeNode &node)
{
    // The view moves its current row off a removed node: that is code, not the user.
    const QScopedValueRollback fromCode(m_selectingFromCode, true);
    delete itemOf(node);
}

TreeNode TreeView::node(const QString &key) const
{
    return isIndexedKey(key) ? handle(m_keys.value(key.toCaseFolded())) : TreeNode();
}

QList<TreeNode> TreeView::allNodes() const
{
    QList<TreeNode> nodes;
    nodes.reserve(m_items.size());
    for (QTreeWidgetItemIterator it(const_cast<TreeView *>(this)); *it; ++it)
        nodes.append(handle(nodeItem(*it)));
    return nodes;
}

TreeNode TreeView::firstNode() const
{
    return handle(nodeItem(topLevelItem(0)));
}

int TreeView::positionOf(const TreeNodeItem &item) const
{
    int position = 1;
    for (QTreeWidgetItemIterator it(const_cast<TreeView *>(this)); *it; ++it, ++position) {
        if (*it == &item)
            return position;
    }
    return 0;
}

TreeNodeItem *TreeView::itemOf(const TreeNode &node) const
{
    return node.m_tree == this ? m_items.value(node.m_id) : nullptr;
}

TreeNodeItem *TreeView::nodeItem(const QTreeWidgetItem *item) const
{
    return item && item->type() == QTreeWidgetItem::UserType
                   ? static_cast<TreeNodeItem *>(const_cast<QTreeWidgetItem *>(item))
                   : nullptr;
}

TreeNode TreeView::handle(const TreeNodeItem *item) const
{
    return item ? TreeNode(const_cast<TreeView *>(this), item->id) : TreeNode();
}

void TreeView::setNodeKey(TreeNodeItem &item, const QString &key)
{
    const QString folded = key.toCaseFolded();
    if (isIndexedKey(key)) {
        TreeNodeItem *holder = m_keys.value(folded);
        if (holder && holder != &item)
            raiseKeyTaken(key);
    }
    if (isIndexedKey(item.key))
        m_keys.remove(item.key.toCaseFolded());
    item.key = key;
    if (isIndexedKey(key))
        m_keys.insert(folded, &item);
}

void TreeView::unregister(TreeNodeItem &item)
{
    m_items.remove(item.id);
    if (isIndexedKey(item.key)) {
        const auto found = m_keys.constFind(item.key.toCaseFolded());
        if (found != m_keys.cend() && found.value() == &item)
            m_keys.erase(found);
    }
}

// Qt has expanded the node already; the handler of Expand then finds it open. A node without
// expand button is closed again when the user opened it.
void TreeView::nodeExpanded(TreeNodeItem &item)
{
    if (m_userInput && item.expandButtonMode == TreeExpandButton::None) {
        const QScopedValueRollback refusing(m_refusingExpand, true);
        item.setExpanded(false);
        return;
    }
    // What the handlers do from here on is code, not the user.
    const QScopedValueRollback fromCode(m_userInput, false);
    const quint64 id = item.id;
    if (m_loadOnDemand && !item.childrenRequested)
        requestChildren(&item);
    // The handlers may have added or removed children, collapsed the node again or removed it.
    if (TreeNodeItem *still = m_items.value(id))
        Q_EMIT Expand(handle(still));
    if (TreeNodeItem *still = m_items.value(id))
        still->updateIndicator();
}

void TreeView::nodeCollapsed(TreeNodeItem &item)
{
    if (m_refusingExpand)
        return;
    const QScopedValueRollback fromCode(m_userInput, false);
    const quint64 id = item.id;
    Q_EMIT Collapse(handle(&item));
    if (TreeNodeItem *still = m_items.value(id))
        still->updateIndicator();
}

// ---- load on demand ----

void TreeView::refill()
{
    clear();
    requestChildren(nullptr);
}

// Asks for one level in rounds of nodesPerRequest until a round brings fewer.
void TreeView::requestChildren(TreeNodeItem *parent)
{
    const quint64 parentId = parent ? parent->id : 0;
    if (parent)
        parent->childrenRequested = true;
    const auto currentParent = [&]() -> QTreeWidgetItem * {
        return parentId ? static_cast<QTreeWidgetItem *>(m_items.value(parentId))
                        : invisibleRootItem();
    };
    bool none = false;
    Q_EMIT ChildrenWanted(handle(parent), none);
    TreeNode reference;
    while (!none) {
        QTreeWidgetItem *level = currentParent();
        if (!level)
            return; // the handler removed the node
        const int before = level->childCount();
        Q_EMIT NodesWanted(handle(parent ? nodeItem(level) : nullptr), reference, nodesPerRequest);
        level = currentParent();
        if (!level)
            return;
        const int after = level->childCount();
        if (after - before < nodesPerRequest)
            return;
        reference = handle(nodeItem(level->child(after - 1)));
    }
}

// ---- selection ----

TreeNode TreeView::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? TreeNode() : handle(nodeItem(selected.first()));
}

void TreeView::setSelectedNode(const TreeNode &node)
{
    selectFromCode(itemOf(node));
}

void TreeView::selectFromCode(QTreeWidgetItem *item)
{
    const QScopedValueRollback fromCode(m_selectingFromCode, true);
    if (item)
        setCurrentItem(item);
    else
        clearSelection();
}

// Asked before the current or selected node moves. Only a move the user makes is asked about,
// once per step; the answer of BeforeSelectionChange decides.
bool TreeView::selectionGate(const QModelIndex &target)
{
    if (m_selectingFromCode)
        return true;
    TreeNodeItem *item = nodeItem(target);
    if (!item || item->isSelected())
        return true;
    const quint64 id = item->id;
    if (m_askedTarget == id)
        return m_askedAllowed;
    m_askedTarget = id;
    m_askedAllowed = true;
    bool cancel = false;
    {
        const QScopedValueRollback fromCode(m_userInput, false);
        Q_EMIT BeforeSelectionChange(handle(item), cancel);
    }
    // The handler may have selected from code (which ends a step) or removed the node.
    m_askedTarget = id;
    m_askedAllowed = !cancel && m_items.contains(id);
    if (m_askedAllowed)
        m_userChosen = id;
    else
        m_vetoed = true;
    return m_askedAllowed;
}

// The view asks for the command right before it moves the selection, also for the moves the
// user makes with keys; the function is const only because the view never expected a veto.
QItemSelectionModel::SelectionFlags TreeView::selectionCommand(const QModelIndex &index,
                                                               const QEvent *event) const
{
    if (!const_cast<TreeView *>(this)->selectionGate(index))
        return QItemSelectionModel::NoUpdate;
    return QTreeWidget::selectionCommand(index, event);
}

void TreeView::beginUserInput()
{
    m_askedTarget = 0;
    m_userChosen = 0;
    m_vetoed = false;
}

// A node the user selected in this input event gets its NodeClick now, after the view is done.
// After a veto the view may still have moved its current (focus) row: it goes back.
void TreeView::endUserInput()
{
    const quint64 chosen = std::exchange(m_userChosen, 0);
    m_askedTarget = 0;
    if (std::exchange(m_vetoed, false)) {
        const QList<QTreeWidgetItem *> selected = selectedItems();
        if (!selected.isEmpty() && currentItem() != selected.first())
            selectionModel()->setCurrentIndex(indexFromItem(selected.first()),
                                              QItemSelectionModel::NoUpdate);
    }
    TreeNodeItem *item = m_items.value(chosen);
    if (item && item->isSelected())
        Q_EMIT NodeClick(handle(item));
}

TreeNode TreeView::dropHighlight() const
{
    return handle(m_items.value(m_dropHighlight));
}

void TreeView::setDropHighlight(const TreeNode &node)
{
    TreeNodeItem *before = m_items.value(m_dropHighlight);
    TreeNodeItem *after = itemOf(node);
    m_dropHighlight = after ? after->id : 0;
    if (before != after) {
        if (before)
            before->changed();
        if (after)
            after->changed();
    }
}

bool TreeView::isDropHighlight(const TreeNodeItem &item) const
{
    return item.id == m_dropHighlight;
}

void TreeView::setRedraw(bool on)
{
    setUpdatesEnabled(on);
}

// ---- label edit ----

void TreeView::startLabelEdit()
{
    TreeNodeItem *item = itemOf(selectedNode());
    if (item && !labelEditing())
        editItem(item);
}

void TreeView::endLabelEdit()
{
    if (QWidget *editor = m_labelEditor.data()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool TreeView::labelEditing() const
{
    return state() == EditingState;
}

bool TreeView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (trigger == SelectedClicked && m_labelEditMode != 0)
        return false;
    return QTreeWidget::edit(index, trigger, event);
}

QWidget *TreeView::openLabelEditor(QWidget *parent)
{
    bool cancel = false;
    Q_EMIT BeforeLabelEdit(cancel);
    if (cancel)
        return nullptr;
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAccessibleName(tr("Title"));
    m_labelEditor = editor;
    return editor;
}

void TreeView::commitLabel(TreeNodeItem &item, const QString &typed)
{
    const quint64 id = item.id;
    bool cancel = false;
    QString text = typed;
    Q_EMIT AfterLabelEdit(cancel, text);
    TreeNodeItem *still = m_items.value(id);
    if (!cancel && still)
        still->setText(0, text);
}

// ---- pictures ----

void TreeView::setPictureSource(TreePictureSource source)
{
    m_pictureSource = std::move(source);
    m_pictures.clear();
    m_tagDecorations.clear();
    viewport()->update();
}

QIcon TreeView::picture(int number) const
{
    if (number <= 0 || !m_pictureSource)
        return {};
    auto found = m_pictures.constFind(number);
    if (found == m_pictures.cend())
        found = m_pictures.insert(number, m_pictureSource(number));
    return found.value();
}

int TreeView::pictureExtent() const
{
    const QSize size = iconSize();
    return size.isValid() ? size.height()
                          : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
}

QSize TreeView::tagDecorationSize() const
{
    const int extent = pictureExtent();
    return {2 * extent + tagPictureGap, extent};
}

// The picture of the node's state, with the tag picture drawn beside it when there is one.
QIcon TreeView::decoration(const TreeNodeItem &item) const
{
    const int number = item.currentPicture();
    if (item.tagPicture <= 0)
        return picture(number);
    const quint64 cacheKey = (quint64(quint32(number)) << 32) | quint32(item.tagPicture);
    auto found = m_tagDecorations.constFind(cacheKey);
    if (found != m_tagDecorations.cend())
        return found.value();

    const int extent = pictureExtent();
    QPixmap both(tagDecorationSize());
    both.fill(Qt::transparent);
    {
        QPainter painter(&both);
        picture(number).paint(&painter, QRect(0, 0, extent, extent));
        picture(item.tagPicture).paint(&painter, QRect(extent + tagPictureGap, 0, extent, extent));
    }
    return m_tagDecorations.insert(cacheKey, QIcon(both)).value();
}

// ---- geometry ----

TreeNode TreeView::nodeAt(double xTwips, double yTwips) const
{
    return handle(nodeItemAt(QPoint(twipsToPixels(xTwips), twipsToPixels(yTwips))));
}

bool TreeView::onNodePictures(double xTwips, double yTwips) const
{
    const QPoint at(twipsToPixels(xTwips), twipsToPixels(yTwips));
    QTreeWidgetItem *item = itemAt(at);
    if (!item || !nodeItemAt(at))
        return false;
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return at.x() < visualItemRect(item).left() + 2 * margin + tagDecorationSize().width();
}

// A point left of a node's picture (its expand button, the indentation) hits no node.
TreeNodeItem *TreeView::nodeItemAt(const QPoint &at) const
{
    QTreeWidgetItem *item = itemAt(at);
    return item && at.x() >= visualItemRect(item).left() ? nodeItem(item) : nullptr;
}

TreeNode TreeView::firstVisibleNode() const
{
    return handle(nodeItem(itemAt(0, 0)));
}

void TreeView::setFirstVisibleNode(const TreeNode &node)
{
    if (TreeNodeItem *item = itemOf(node))
        scrollToItem(item, PositionAtTop);
}

int TreeView::visibleCount() const
{
    QTreeWidgetItem *first = itemAt(0, 0);
    const int rowHeight = first ? visualItemRect(first).height() : sizeHintForRow(0);
    return rowHeight > 0 ? viewport()->height() / rowHeight : 0;
}

TreeNode TreeView::visibleNode(int row) const
{
    if (row < 1 || row > visibleCount())
        return {};
    QTreeWidgetItem *item = itemAt(0, 0);
    for (int i = 1; item && i < row; ++i)
        item = itemBelow(item);
    return handle(nodeItem(item));
}

// ---- drag and drop ----

QMimeData *TreeView::createNodeDragData()
{
    return new NodeDragData(this);
}

TreeView *TreeView::nodeDragSource(const QMimeData *data)
{
    const auto *nodeDrag = dynamic_cast<const NodeDragData *>(data);
    return nodeDrag ? nodeDrag->source.data() : nullptr;
}

namespace {

QCursor dragCursor(const QPixmap &icon)
{
    return icon.isNull() ? QCursor(Qt::DragMoveCursor) : QCursor(icon);
}

} // namespace

void TreeView::setDragIcon(const QPixmap &icon)
{
    m_dragIcon = icon;
    if (m_nodeDrag)
        QApplication::changeOverrideCursor(dragCursor(m_dragIcon));
}

// Our own drag loop rather than QDrag's: it runs on the mouse events the tree gets anyway, so
// it behaves the same on every platform, including one without a window system.
void TreeView::startNodeDrag()
{
    if (m_nodeDrag)
        return;
    m_nodeDrag = true;
    m_nodeDragTarget = nullptr;
    QApplication::setOverrideCursor(dragCursor(m_dragIcon));
}

TreeView *TreeView::nodeTreeAt(const QPointF &globalPos)
{
    for (QWidget *w = QApplication::widgetAt(globalPos.toPoint()); w; w = w->parentWidget()) {
        auto *tree = qobject_cast<TreeView *>(w);
        if (!tree)
            continue;
        const QPoint inViewport = tree->viewport()->mapFromGlobal(globalPos.toPoint());
        return tree->viewport()->rect().contains(inViewport) ? tree : nullptr;
    }
    return nullptr;
}

QPointF TreeView::twipsIn(const QPointF &globalPos) const
{
    return viewport()->mapFromGlobal(globalPos) * TwipsPerPixel;
}

void TreeView::followNodeDrag(const QPointF &globalPos)
{
    const QPointer<TreeView> source(this);
    TreeView *under = nodeTreeAt(globalPos);
    int state = DragMove;
    if (under != m_nodeDragTarget) {
        if (TreeView *left = m_nodeDragTarget.data()) {
            const QPointF at = m_nodeDragTargetAt;
            m_nodeDragTarget = nullptr;
            Q_EMIT left->DragOver(this, at.x(), at.y(), DragLeave);
            if (!source)
                return;
        }
        m_nodeDragTarget = under;
        state = DragEnter;
    }
    if (!under)
        return;
    m_nodeDragTargetAt = under->twipsIn(globalPos);
    Q_EMIT under->DragOver(this, m_nodeDragTargetAt.x(), m_nodeDragTargetAt.y(), state);
}

// A drop goes to the tree under the mouse; given up, the tree it was over hears it leave.
void TreeView::endNodeDrag(const QPointF &globalPos, bool drop)
{
    if (!m_nodeDrag)
        return;
    m_nodeDrag = false;
    QApplication::restoreOverrideCursor();
    const QPointer<TreeView> over = std::exchange(m_nodeDragTarget, nullptr);
    TreeView *target = drop ? nodeTreeAt(globalPos) : nullptr;
    if (over && over != target) {
        Q_EMIT over->DragOver(this, m_nodeDragTargetAt.x(), m_nodeDragTargetAt.y(), DragLeave);
    }
    if (target) {
        const QPointF at = target->twipsIn(globalPos);
        Q_EMIT target->DragDrop(this, at.x(), at.y());
    }
}

void TreeView::dragEnterEvent(QDragEnterEvent *event)
{
    m_dragOverSource = nodeDragSource(event->mimeData());
    m_oleDragOver = !m_dragOverSource && m_oleDropMode == 1;
    dragOverEvent(*event, DragEnter);
}

void TreeView::dragMoveEvent(QDragMoveEvent *event)
{
    dragOverEvent(*event, DragMove);
}

// A node drag is always taken: its drop handler decides by the drop highlight. Other data is
// taken with the effect that OLEDragOver chose.
void TreeView::dragOverEvent(QDragMoveEvent &event, int state)
{
    const QPointF at = event.position();
    m_dragPosition = at;
    if (m_dragOverSource) {
        Q_EMIT DragOver(m_dragOverSource, at.x() * TwipsPerPixel, at.y() * TwipsPerPixel, state);
        event.acceptProposedAction();
        return;
    }
    if (!m_oleDragOver) {
        event.ignore();
        return;
    }
    int effect = int(event.possibleActions()) & effectMask;
    Q_EMIT OLEDragOver(event.mimeData(),
                       effect,
                       VirtualKeys::buttonState(event.buttons()),
                       VirtualKeys::shiftState(event.modifiers()),
                       at.x() * TwipsPerPixel,
                       at.y() * TwipsPerPixel,
                       state);
    effect &= effectMask;
    if (effect == 0) {
        event.ignore();
        return;
    }
    event.setDropAction(Qt::DropAction(effect));
    event.accept();
}

void TreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    const double x = m_dragPosition.x() * TwipsPerPixel;
    const double y = m_dragPosition.y() * TwipsPerPixel;
    if (TreeView *source = m_dragOverSource.data()) {
        Q_EMIT DragOver(source, x, y, DragLeave);
    } else if (m_oleDragOver) {
        int effect = 0;
        Q_EMIT OLEDragOver(nullptr, effect, 0, 0, x, y, DragLeave);
    }
    m_dragOverSource = nullptr;
    m_oleDragOver = false;
    event->accept();
}

void TreeView::dropEvent(QDropEvent *event)
{
    const QPointF at = event->position();
    const QPointer<TreeView> source = m_dragOverSource;
    const bool ole = m_oleDragOver;
    m_dragOverSource = nullptr;
    m_oleDragOver = false;
    if (source) {
        event->acceptProposedAction();
        Q_EMIT DragDrop(source, at.x() * TwipsPerPixel, at.y() * TwipsPerPixel);
        return;
    }
    if (!ole) {
        event->ignore();
        return;
    }
    int effect = int(event->dropAction()) & effectMask;
    Q_EMIT OLEDragDrop(event->mimeData(),
                       effect,
                       VirtualKeys::buttonState(event->buttons()),
                       VirtualKeys::shiftState(event->modifiers()),
                       at.x() * TwipsPerPixel,
                       at.y() * TwipsPerPixel);
    effect &= effectMask;
    if (effect == 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::DropAction(effect));
    event->accept();
}

// ---- input ----

void TreeView::emitMouse(void (TreeView::*event)(int, int, double, double),
                         Qt::MouseButtons buttons,
                         const QMouseEvent &mouse)
{
    const QPointF at = mouse.position();
    Q_EMIT(this->*event)
    (VirtualKeys::buttonState(buttons),
     VirtualKeys::shiftState(mouse.modifiers()),
     at.x() * TwipsPerPixel,
     at.y() * TwipsPerPixel);
}

// MouseDown comes first, so that its handler can select and open the node itself; then the
// view selects (asking BeforeSelectionChange) and a press on a selected node is a NodeClick.
void TreeView::mousePressEvent(QMouseEvent *event)
{
    emitMouse(&TreeView::MouseDown, event->button(), *event);
    beginUserInput();
    // A press on the expand button opens or closes, it does not click.
    TreeNodeItem *pressed = nodeItemAt(event->position().toPoint());
    const quint64 pressedId = pressed ? pressed->id : 0;
    // The view would move its current row before it asks for the selection: ask first.
    if (pressed && !selectionGate(indexFromItem(pressed))) {
        event->accept();
        endUserInput();
        return;
    }
    userGesture([&] { QTreeWidget::mousePressEvent(event); });
    m_userChosen = 0;
    TreeNodeItem *still = m_items.value(pressedId);
    if (still && still->isSelected())
        Q_EMIT NodeClick(handle(still));
    endUserInput();
}

// Moving with a button held neither selects nor drags here: a drag is the caller's to start.
void TreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_nodeDrag) {
        event->accept();
        followNodeDrag(event->globalPosition());
        return;
    }
    emitMouse(&TreeView::MouseMove, event->buttons(), *event);
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void TreeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_nodeDrag) {
        event->accept();
        endNodeDrag(event->globalPosition(), /*drop*/ true);
        return;
    }
    emitMouse(&TreeView::MouseUp, event->button(), *event);
    beginUserInput();
    userGesture([&] { QTreeWidget::mouseReleaseEvent(event); });
    endUserInput();
}

// A double click opens or closes the node, unless it has no expand button.
void TreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    beginUserInput();
    userGesture([&] { QTreeWidget::mouseDoubleClickEvent(event); });
    endUserInput();
}

void TreeView::keyPressEvent(QKeyEvent *event)
{
    if (m_nodeDrag) {
        event->accept();
        if (event->key() == Qt::Key_Escape)
            endNodeDrag(QCursor::pos(), /*drop*/ false);
        return;
    }
    if (VirtualKeys::keySwallowed(*event, [this](int &keyCode, int shift) {
            Q_EMIT KeyDown(keyCode, shift);
        })) {
        event->accept();
        return;
    }
    beginUserInput();
    userGesture([&] { QTreeWidget::keyPressEvent(event); });
    endUserInput();
}

void TreeView::keyReleaseEvent(QKeyEvent *event)
{
    if (VirtualKeys::keySwallowed(*event, [this](int &keyCode, int shift) {
            Q_EMIT KeyUp(keyCode, shift);
        })) {
        event->accept();
        return;
    }
    QTreeWidget::keyReleaseEvent(event);
}

void TreeView::focusInEvent(QFocusEvent *event)
{
    QTreeWidget::focusInEvent(event);
    // The focus coming back from a menu or with the window is the focus the tree had: a menu's
    // chosen entry is triggered after this, and must find its command as the menu showed it.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        Q_EMIT GotFocus();
}

void TreeView::focusOutEvent(QFocusEvent *event)
{
    QTreeWidget::focusOutEvent(event);
    Q_EMIT LostFocus();
}

} // namespace qx::platform
