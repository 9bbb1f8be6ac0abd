#include "TreeSelectionModel.h"

namespace qx::platform {

TreeSelectionModel::TreeSelectionModel(QAbstractItemModel *model, QObject *parent)
    : QItemSelectionModel(model, parent)
{}

// Only a move to another index is asked about: re-selecting the current index and clearing
// pass, so that the gate sees each user step once.
bool TreeSelectionModel::pass(const QModelIndex &target, SelectionFlags command) const
{
    if (!m_gate || !target.isValid())
        return true;
    if (command != NoUpdate && !(command & (Select | Toggle | Current)))
        return true;
    return m_gate(target);
}

void TreeSelectionModel::setCurrentIndex(const QModelIndex &index, SelectionFlags command)
{
    if (pass(index, command))
        QItemSelectionModel::setCurrentIndex(index, command);
}

void TreeSelectionModel::select(const QModelIndex &index, SelectionFlags command)
{
    if (pass(index, command))
        QItemSelectionModel::select(index, command);
}

void TreeSelectionModel::select(const QItemSelection &selection, SelectionFlags command)
{
    const QModelIndex target = selection.isEmpty() ? QModelIndex()
                                                   : QModelIndex(selection.first().topLeft());
    if (pass(target, command))
        QItemSelectionModel::select(selection, command);
}

} // namespace qx::platform
