#include "TreeViewDelegate.h"

#include "TreeNodeItem.h"
#include "TreeTitleLines.h"
#include "TreeView.h"

#include <QHeaderView>
#include <QLineEdit>

#include <algorithm>

namespace qx::platform {

namespace {

// Wrapped titles are kept for the rows measured and painted; beyond this many they are
// measured afresh rather than held for nodes long gone.
constexpr qsizetype MaxWrappedTitles = 20000;

} // namespace

TreeViewDelegate::TreeViewDelegate(TreeView &tree)
    : QStyledItemDelegate(&tree)
    , m_tree(tree)
{}

// The editor exists only when BeforeLabelEdit let the edit start; a null editor ends it.
QWidget *TreeViewDelegate::createEditor(QWidget *parent,
                                        const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    return m_tree.openLabelEditor(parent);
}

// Enter, focus loss and endLabelEdit() come here; Esc closes the editor without passing here.
void TreeViewDelegate::setModelData(QWidget *editor,
                                    QAbstractItemModel *,
                                    const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    TreeNodeItem *item = m_tree.nodeItem(index);
    if (lineEdit && item)
        m_tree.commitLabel(*item, lineEdit->text());
}

void TreeViewDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const TreeNodeItem *item = m_tree.nodeItem(index);
    if (!item)
        return;
    // The decoration of a node with a tag picture is both pictures side by side.
    if (item->tagPicture > 0 && !option->icon.isNull())
        option->decorationSize = m_tree.tagDecorationSize();
    if (m_tree.isDropHighlight(*item))
        option->state |= QStyle::State_Selected;
    // The style's size hint and painting then take the wrapped lines as they are.
    if (m_tree.MaxLines() > 1)
        option->text = wrappedTitle(*item, *option);
}

QString TreeViewDelegate::wrappedTitle(const TreeNodeItem &item,
                                       const QStyleOptionViewItem &option) const
{
    const int width = titleWidth(item, option);
    const int maxLines = m_tree.MaxLines();
    auto found = m_wrapped.find(item.id);
    if (found != m_wrapped.end() && found->width == width && found->maxLines == maxLines
        && found->title == option.text && found->font == option.font) {
        return found->shown;
    }
    if (found == m_wrapped.end() && m_wrapped.size() >= MaxWrappedTitles)
        m_wrapped.clear();
    WrappedTitle wrapped{option.text,
                         option.font,
                         width,
                         maxLines,
                         TreeTitleLines::wrapped(option.text, option.font, width, maxLines)};
    return m_wrapped.insert(item.id, std::move(wrapped))->shown;
}

// The row's cell starts after the indentation of the node's level, as the view draws it; the
// style places picture and text in it.
int TreeViewDelegate::titleWidth(const TreeNodeItem &item, const QStyleOptionViewItem &option) const
{
    int level = m_tree.rootIsDecorated() ? 1 : 0;
    for (const QTreeWidgetItem *parent = item.parent(); parent; parent = parent->parent())
        ++level;
    QStyleOptionViewItem cell = option;
    cell.rect = QRect(0,
                      0,
                      std::max(m_tree.header()->sectionSize(0) - level * m_tree.indentation(), 1),
                      std::max(option.rect.height(), 1));
    const QStyle *style = m_tree.style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, &m_tree);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &m_tree) + 1;
    return std::max(text.width() - 2 * margin, 1);
}

} // namespace qx::platform
