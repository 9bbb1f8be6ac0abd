// The tree control's label edit: started by code or the user, decided by BeforeLabelEdit and
// AfterLabelEdit.
#include "TreeView.h"

#include "TreeNodeItem.h"

#include <QLineEdit>

namespace qx::platform {

void TreeView::startLabelEdit()
{
    TreeNodeItem *item = itemOf(selectedNode());
    // When itemOf finds no item, or an editor is already open, nothing happens.
    if (item && !labelEditing())
        editItem(item);
}

void TreeView::endLabelEdit()
{
    if (QWidget *editor = m_labelEditor.data()) {
        // Committed before closing: closeEditor with NoHint submits nothing, so the typed text
        // would be lost.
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
    // A nonzero mode holds back the click on a selected node; startLabelEdit goes through
    // editItem, which uses another trigger and passes.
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
    // A handler of AfterLabelEdit may remove the node, so item is not touched after the signal;
    // the id finds the node again or gives null.
    const quint64 id = item.id;
    bool cancel = false;
    QString text = typed;
    Q_EMIT AfterLabelEdit(cancel, text);
    TreeNodeItem *still = m_items.value(id);
    if (!cancel && still)
        still->setText(0, text);
}

} // namespace qx::platform
