/*
 * Supplies what a tree row shows by working out icon, colours and font from the item's plain
 * fields whenever the view asks, instead of storing them in Qt's roles. Code that writes such a
 * field must therefore call changed() to have the row redrawn.
 */
#include "TreeNodeItem.h"

#include "TreeView.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace qx::platform {

namespace {

// Colours arrive as 0x00BBGGRR: red in the low byte.
QColor fromBgr(int color)
{
    // For example, 0x000080FF gives red 255, green 128 and blue 0.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace

TreeNodeItem::TreeNodeItem(TreeView &owner, quint64 nodeId)
    : QTreeWidgetItem(UserType)
    , tree(owner)
    , id(nodeId)
{
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
}

TreeNodeItem::~TreeNodeItem()
{
    // The key and id are still intact here. The base destructor then deletes the children, which
    // unregister themselves the same way, so the tree's indexes must outlive its items.
    tree.unregister(*this);
}

QVariant TreeNodeItem::data(int column, int role) const
{
    if (column != 0)
        return QTreeWidgetItem::data(column, role);
    switch (role) {
    case Qt::DecorationRole: {
        const QIcon icon = tree.decoration(*this);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::BackgroundRole:
        return backColor >= 0 ? QVariant(QBrush(fromBgr(backColor))) : QVariant();
    case Qt::ForegroundRole:
        return foreColor >= 0 ? QVariant(QBrush(fromBgr(foreColor))) : QVariant();
    case Qt::FontRole: {
        if (!bold && !underline)
            return {};
        QFont font = tree.font();
        font.setBold(bold);
        font.setUnderline(underline);
        return font;
    }
    default:
        return QTreeWidgetItem::data(column, role);
    }
}

// An on-demand button stays until the node is expanded; an expansion that found no children
// leaves the node without a button.
void TreeNodeItem::updateIndicator()
{
    ChildIndicatorPolicy policy = DontShowIndicatorWhenChildless;
    if (expandButtonMode == TreeExpandButton::None)
        policy = DontShowIndicator;
    else if ((expandButtonMode == TreeExpandButton::OnDemand
              || expandButtonMode == TreeExpandButton::Kept)
             && !isExpanded())
        policy = ShowIndicator;
    setChildIndicatorPolicy(policy);
}

int TreeNodeItem::currentPicture() const
{
    // An open node's picture wins over a selected one's, and 0 falls through: with 1, 2 and 3 as
    // plain, selected and expanded pictures, an open selected node shows 3, a closed selected one
    // 2.
    if (expandedPicture > 0 && isExpanded())
        return expandedPicture;
    if (selectedPicture > 0 && isSelected())
        return selectedPicture;
    return picture;
}

} // namespace qx::platform
