// The find and replace window of a calculation memo: modeless, owned by its memo window and
// working on that window's grid only; closing hides it, so its texts and options stay.
#pragma once

#include "GridReplace.h"

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
QT_END_NAMESPACE

namespace qx {

class CalcMemoEditor;

class frmReplaceGrd final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmReplaceGrd)

public:
    frmReplaceGrd(CalcMemoEditor &editor, QWidget *owner);

    // 0 finds the next match, 1 replaces in every matching cell, 9 finds the next match
    // without any closing message.
    void cmdAktion_Click(int Index);
    void cmdReplace_Click();

    QLineEdit *txtSuch = nullptr;
    QLineEdit *txtErsetz = nullptr;
    std::array<QRadioButton *, 2> optDirection{};
    std::array<QCheckBox *, 2> chkSuch{};
    std::array<QPushButton *, 2> cmdAktion{};
    QPushButton *cmdReplace = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    GridReplace::Options options() const;
    void txtSuch_Change();

    CalcMemoEditor &m_editor;
    GridReplace m_replace;
};

} // namespace qx
