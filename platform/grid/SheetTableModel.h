// One sheet as a Qt table model: data row 1 is model row 0, the header cells are header data.
#pragma once

#include "Sheet.h"

#include <QAbstractTableModel>

namespace qx::platform::grid {

// Changes of the sheet reach the views as coarse notifications (a repaint of what shows);
// while suspended they are only noted and delivered once on resume.
class SheetTableModel final
    : public QAbstractTableModel
    , public SheetObserver
{
    Q_OBJECT
    Q_DISABLE_COPY(SheetTableModel)

public:
    explicit SheetTableModel(QObject *parent = nullptr);
    ~SheetTableModel() override;

    Sheet *sheet() const { return m_sheet; }
    void setSheet(Sheet *sheet);
    void setSuspended(bool suspended);
    bool suspended() const { return m_suspended; }

    QModelIndex indexOf(int col, int row) const { return index(row - 1, col - 1); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void onCellsChanged(const CellRange &block) override;
    void onLayoutChanged() override;

Q_SIGNALS:
    // Sizes, flags, spans, panes or headers of the sheet changed.
    void sheetLayoutChanged();

private:
    void syncCounts();

    Sheet *m_sheet = nullptr;
    int m_rows = 0;
    int m_cols = 0;
    bool m_suspended = false;
    bool m_pendingCells = false;
    bool m_pendingLayout = false;
};

} // namespace qx::platform::grid
