// Selection model of the TreeView that lets the tree veto a selection change before it happens.
#pragma once

#include <QItemSelectionModel>

#include <functional>

namespace qx::platform {

// Every change of the current or selected index goes past the gate first; the gate answers
// false to keep the selection where it is. Changes the model makes on its own (rows removed)
// do not pass the gate.
class TreeSelectionModel final : public QItemSelectionModel
{
    Q_OBJECT
    Q_DISABLE_COPY(TreeSelectionModel)

public:
    using Gate = std::function<bool(const QModelIndex &target)>;

    TreeSelectionModel(QAbstractItemModel *model, QObject *parent);

    void setGate(Gate gate) { m_gate = std::move(gate); }

    void setCurrentIndex(const QModelIndex &index,
                         QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection &selection,
                QItemSelectionModel::SelectionFlags command) override;

private:
    bool pass(const QModelIndex &target, QItemSelectionModel::SelectionFlags command) const;

    Gate m_gate;
};

} // namespace qx::platform
