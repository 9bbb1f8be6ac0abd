/*
 * Presents one Sheet to Qt views and turns the sheet's change calls into model signals. Views
 * count from 0 and the sheet from 1, with row and column 0 holding the header cells, so each read
 * shifts its indexes. The row and column counts are cached, because Qt must be told of a change in
 * size before rowCount and columnCount show it; syncCounts brings the cache up to date. While
 * suspended, changes only set pending flags, and resuming replays them.
 */
#include "SheetTableModel.h"

#include "GridPainter.h"

#include <QFont>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

SheetTableModel::SheetTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

SheetTableModel::~SheetTableModel()
{
    // The pointer is not owned but is used here, so the sheet must outlive the model or be
    // detached first with setSheet(nullptr).
    if (m_sheet)
        m_sheet->setObserver(nullptr);
}

void SheetTableModel::setSheet(Sheet *sheet)
{
    beginResetModel();
    if (m_sheet)
        m_sheet->setObserver(nullptr);
    m_sheet = sheet;
    if (m_sheet)
        m_sheet->setObserver(this);
    // The counts are taken within the reset, so views never see the new sheet with the old size.
    m_rows = m_sheet ? m_sheet->maxRows() : 0;
    m_cols = m_sheet ? m_sheet->maxColumns() : 0;
    endResetModel();
    Q_EMIT sheetLayoutChanged();
}

void SheetTableModel::setSuspended(bool suspended)
{
    if (m_suspended == suspended)
        return;
    m_suspended = suspended;
    if (suspended)
        return;
    // Layout goes first, so that the counts are right before the repaint, which names its last
    // cell by them.
    if (m_pendingLayout) {
        m_pendingLayout = false;
        m_pendingCells = true;
        onLayoutChanged();
    }
    if (m_pendingCells) {
        m_pendingCells = false;
        onCellsChanged({All, All, All, All});
    }
}

int SheetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SheetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant SheetTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_sheet || !index.isValid())
        return {};
    const int col = index.column() + 1, row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return m_sheet->text(col, row);
    case Qt::EditRole:
        return m_sheet->editText(col, row);
    default:
        return {};
    }
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_sheet)
        return {};
    // Section 0 of the horizontal header is cell (1, 0), section 0 of the vertical one is cell (0,
    // 1).
    const int col = orientation == Qt::Horizontal ? section + 1 : 0;
    const int row = orientation == Qt::Horizontal ? 0 : section + 1;
    switch (role) {
    case Qt::DisplayRole: {
        const QString own = m_sheet->text(col, row);
        if (!own.isEmpty())
            return own;
        return orientation == Qt::Horizontal ? columnLetters(col) : QString::number(row);
    }
    case Qt::FontRole:
        return GridPainter::fontOf(m_sheet->format(col, row));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

void SheetTableModel::onCellsChanged(const CellRange &block)
{
    if (m_suspended) {
        m_pendingCells = true;
        return;
    }
    if (m_rows > 0 && m_cols > 0) {
        // Formula results anywhere may follow a change, so what shows is repainted as a whole.
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
    }
    // Header cells lie in row or column 0, and a change to whole columns or rows can alter the
    // header font too.
    if (block.allColumns() || block.allRows() || block.row == 0 || block.col == 0) {
        if (m_cols > 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
        if (m_rows > 0)
            Q_EMIT headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    }
}

void SheetTableModel::syncCounts()
{
    const int rows = m_sheet ? m_sheet->maxRows() : 0;
    const int cols = m_sheet ? m_sheet->maxColumns() : 0;
    // The difference is always reported at the end: growing from 500 to 520 rows announces model
    // rows 500 to 519. Where rows were really inserted further up, the full repaint in
    // onLayoutChanged shows the moved contents.
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    if (cols > m_cols) {
        beginInsertColumns({}, m_cols, cols - 1);
        m_cols = cols;
        endInsertColumns();
    } else if (cols < m_cols) {
        beginRemoveColumns({}, cols, m_cols - 1);
        m_cols = cols;
        endRemoveColumns();
    }
}

void SheetTableModel::onLayoutChanged()
{
    if (m_suspended) {
        m_pendingLayout = true;
        return;
    }
    syncCounts();
    Q_EMIT sheetLayoutChanged();
    onCellsChanged({All, All, All, All});
}

} // namespace qx::platform::grid
