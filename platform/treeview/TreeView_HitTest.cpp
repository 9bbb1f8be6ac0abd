// Where the tree control's nodes are: the node at a point in twips, the pictures' area, and the
// rows in view.
#include "TreeView.h"

#include "TreeNodeItem.h"

#include <platform/runtime/Twips.h>

#include <algorithm>

namespace qx::platform {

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
    int rowHeight = first ? visualItemRect(first).height() : sizeHintForRow(0);
    if (rowHeight <= 0)
        return 0;
    const int height = viewport()->height();
    if (uniformRowHeights())
        return height / rowHeight;
    // Rows of wrapped titles differ: those of the nodes in view that fit whole, then the empty
    // rows below the last node, as high as the lowest row.
    int rows = 0;
    int bottom = 0;
    for (QTreeWidgetItem *item = first; item; item = itemBelow(item)) {
        const QRect row = visualItemRect(item);
        if (row.bottom() >= height)
            return rows;
        ++rows;
        bottom = row.bottom() + 1;
        rowHeight = std::min(rowHeight, row.height());
    }
    return rows + std::max(height - bottom, 0) / rowHeight;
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

} // namespace qx::platform
