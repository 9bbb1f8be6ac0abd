// The tax calculator: splits an amount selected in the memo into net amount, tax and gross
// amount at a tax rate, in three lines; clicking a line copies its amount and closes.
#pragma once

#include "VatCalculation.h"

#include <QDialog>
#include <QLocale>

#include <array>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
QT_END_NAMESPACE

namespace qx {

class frmMwStCalc final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmMwStCalc)

public:
    // What the memo offers: the amount found in its selection, and whether it is a grid's.
    struct Selection
    {
        std::optional<double> amount;
        bool fromGrid = false;
    };

    // The command "MwStCalc": the dialog over the selection, modal; without an amount only the
    // message that says what to select.
    static void Run(const Selection &selection, QWidget *parent, const QLocale &locale = {});

    frmMwStCalc(double amount, const QLocale &locale, QWidget *parent = nullptr);

    // Shows the three lines for the selected direction at the accepted rate.
    void Calculate();
    // The rate box is left: false keeps the focus in it.
    bool txtMwSt_Validate();
    // Copies a result line's amount without the currency symbol and closes.
    void CopyAmount(QLabel &label);

    std::array<QRadioButton *, 3> optVar{};
    QLineEdit *txtMwSt = nullptr;
    std::array<QLabel *, 4> lblInf{};
    QLabel *lblBetrag = nullptr;
    QLabel *lblWas = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdHelp = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    QString storedRateText() const;
    QString money(Currency value) const;
    double NumberOf(const QString &text) const; // 0 for no number

    QLocale m_locale;
    Currency Amount;
    Currency RateFactor;
    QString m_acceptedRate;
};

} // namespace qx
