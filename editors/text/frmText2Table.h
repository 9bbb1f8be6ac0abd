// The text-to-table dialog: the separator (tab or one character of the user's), the proposed
// numbers of columns and rows, and how the columns are fitted after the conversion of the
// memo's selected lines.
#pragma once

#include "TextToTable.h"

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
QT_END_NAMESPACE

namespace qx {

class TextMemoHost;

class frmText2Table final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmText2Table)

public:
    // The lines are those of host's selection when the dialog is made.
    explicit frmText2Table(TextMemoHost &host, QWidget *parent = nullptr);
    ~frmText2Table() override;

    // Shows the dialog modally; OK converts and closes it.
    void Init();

    std::array<QRadioButton *, 2> optTrenn{};
    QLineEdit *txtTrenn = nullptr;
    QSpinBox *txtCols = nullptr;
    QSpinBox *txtRows = nullptr;
    std::array<QRadioButton *, 4> optAutoSize{};
    std::array<QPushButton *, 3> cmdAction{};

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void CalculateRowsCols();
    void txtCols_Change();
    void optTrenn_Click();
    void cmdOK_Click();
    QString separator() const;

    TextMemoHost &m_host;
    QStringList m_lines;
    bool m_shapeFound = false; // OK's Tag
};

} // namespace qx
