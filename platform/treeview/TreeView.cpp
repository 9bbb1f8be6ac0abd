// The tree control: its construction, the lines of its titles, its nodes by key and handle,
// expanding and load on demand.
#include "TreeView.h"

#include "TreeNodeItem.h"
#include "TreeViewDelegate.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/ItemViewAccessible.h>

#include <QApplication>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTreeWidgetItemIterator>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

const QString deletedKey = u"DELETED"_s;
const QString errorSource = u"TreeView"_s;
constexpr int nodesPerRequest = 256;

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
    // Wrapped titles take other lines in another width; the view measures its rows again only
    // when it lays them out.
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (m_maxLines > 1)
            scheduleDelayedItemsLayout();
    });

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

void TreeView::setMaxLines(int lines)
{
    lines = std::max(lines, 1);
    if (lines == m_maxLines)
        return;
    m_maxLines = lines;
    // Rows of one line keep uniform heights, so that a folder of thousands of nodes is laid out
    // without measuring each; wrapped rows are measured as they come into view.
    setUniformRowHeights(lines == 1);
    scheduleDelayedItemsLayout();
    viewport()->update();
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

} // namespace qx::platform
