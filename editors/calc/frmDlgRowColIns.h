// The insertion dialog of calculation memos: a number of rows above or below the selected
// rows, or of columns before or after the selected columns.
#pragma once

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
QT_END_NAMESPACE

namespace qx {

class CalcMemoEditor;

class frmDlgRowColIns final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmDlgRowColIns)

public:
    frmDlgRowColIns(CalcMemoEditor &editor, QWidget *owner);

    // Shown modally by the command handler; inserts on OK.
    static void Run(CalcMemoEditor &editor, QWidget *owner);
    // 1 OK, 0 Cancel, 2 Help.
    void cmdAction_Click(int Index);

    std::array<QRadioButton *, 2> optWas{};
    std::array<QRadioButton *, 2> optWo{};
    QLineEdit *txtValue = nullptr;
    std::array<QLabel *, 3> lblInf{};
    std::array<QPushButton *, 3> cmdAction{};

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void optWas_Click();
    bool countIsValid() const;

    CalcMemoEditor &m_editor;
};

} // namespace qx
