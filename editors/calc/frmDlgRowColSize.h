// The size dialog of calculation memos: the height of the selected rows, the width of the
// selected columns, or the grid's maximum number of rows or columns. A smaller maximum that
// would drop data asks first, and the dropped band is kept in the journal.
#pragma once

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace qx {

class CalcMemoEditor;

class frmDlgRowColSize final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmDlgRowColSize)

public:
    enum Mode : quint8 { RowHeight = 10, ColWidth = 20, RowMax = 30, ColMax = 40 };

    frmDlgRowColSize(CalcMemoEditor &editor, QWidget *owner);

    // Prepares the dialog for the mode and shows it modally; returns when it is closed.
    void Init(quint8 iWas);
    // 1 OK, 0 Cancel.
    void cmdAction_Click(int Index);

    QLabel *lblWas = nullptr;
    QLineEdit *txtValue = nullptr;
    std::array<QPushButton *, 2> cmdAction{};

private:
    void createControls();
    // The message that refuses the entry; empty when it was applied.
    QString apply(double value);
    QString applySizes(double value);
    QString applyMaximum(double value);
    void refuse(const QString &message);

    CalcMemoEditor &m_editor;
    quint8 m_iWas = RowHeight;
};

} // namespace qx
