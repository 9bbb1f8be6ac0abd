/*
 * Computes the tax lines for one amount and lets the user change the rate or the direction. The
 * amount is fixed at construction; the rate passes as text through the rate box, is checked when
 * the box loses focus, and is then turned into RateFactor. Calculate() reads the chosen option,
 * Amount and RateFactor and fills the labels, so a typed rate shows its effect only after
 * txtMwSt_Validate() has accepted it. Clicks on the result labels, which have no click signal of
 * their own, arrive through eventFilter().
 */
#include "frmMwStCalc.h"

#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalText.h>
#include <core/HelpSystem.h>
#include <platform/runtime/ModalWait.h>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int ExclamationOk = 48;
constexpr int HelpTopic = 1340; // keep-in-sync: help-topics
constexpr double DefaultRate = 19;

// "#0.##": at most two decimals, no separator for a whole rate.
QString rateText(double rate, QLocale locale)
{
    // The locale is a copy, so the option does not reach the caller. Without it a rate of 1000
    // could get a group separator in the rate box.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(std::round(rate * 100) / 100, 'f', 2);
    const QString point = locale.decimalPoint();
    if (text.contains(point)) {
        // 7.5 becomes "7.50", then "7.5"; 19 becomes "19.00", then "19." and, with the point
        // dropped, "19". The point stops the loop, so the zeros of 100 stay.
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

} // namespace

void frmMwStCalc::Run(const Selection &selection, QWidget *parent, const QLocale &locale)
{
    if (!selection.amount) {
        Global::ShowMsg(u"First, you must select "_s
                                + (selection.fromGrid ? u"one or more cells with numerical values"_s
                                                      : u"a Text with a numerical value"_s)
                                + u"."_s,
                        ExclamationOk,
                        u"Calculation not possible."_s);
        return;
    }
    frmMwStCalc dialog(*selection.amount, locale, parent);
    platform::ModalWait::Exec(dialog, u"dialog"_s);
}

frmMwStCalc::frmMwStCalc(double amount, const QLocale &locale, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_locale(locale)
    , Amount(Currency::fromDouble(amount))
{
    setObjectName(u"frmMwStCalc"_s);
    setWindowTitle(u"Tax Calculator"_s);
    createControls();
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
    m_acceptedRate = storedRateText();
    txtMwSt->setText(m_acceptedRate);
    RateFactor = VatCalculation::RateFactor(NumberOf(m_acceptedRate));
    // Stays on show if Calculate() gets no lines, as it then leaves the labels alone.
    lblBetrag->setText(money(Amount));
    Calculate();
}

double frmMwStCalc::NumberOf(const QString &text) const
{
    return VatCalculation::NumberOf(text, m_locale).value_or(0);
}

void frmMwStCalc::createControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *options = new QHBoxLayout;
    // The order is binding: Calculate() casts the index of the checked button to
    // VatCalculation::Direction.
    const QString optionTexts[] = {u"Gross>>> Net"_s, u"Net>>> Gross"_s, u"Gross of Tax"_s};
    for (int i = 0; i < 3; ++i) {
        optVar[i] = new QRadioButton(optionTexts[i], this);
        optVar[i]->setObjectName(u"optVar%1"_s.arg(i));
        options->addWidget(optVar[i]);
        connect(optVar[i], &QRadioButton::clicked, this, [this] {
            Calculate();
            cmdOK->setFocus();
        });
    }
    // setChecked() raises no clicked(), so nothing is computed here, before the labels exist.
    optVar[0]->setChecked(true);
    layout->addLayout(options);

    auto *rate = new QHBoxLayout;
    lblInf[3] = new QLabel(u"Tax Rate:"_s, this);
    txtMwSt = new QLineEdit(this);
    txtMwSt->setObjectName(u"txtMwSt"_s);
    txtMwSt->installEventFilter(this);
    rate->addWidget(lblInf[3]);
    rate->addWidget(txtMwSt);
    rate->addWidget(new QLabel(u"%"_s, this));
    layout->addLayout(rate);

    auto *lines = new QGridLayout;
    const char *const captions[] = {"xVon:", "xWas", "xNach:"};
    lblBetrag = new QLabel(this);
    lblWas = new QLabel(this);
    lblTotal = new QLabel(this);
    QLabel *const results[] = {lblBetrag, lblWas, lblTotal};
    const QString resultNames[] = {u"lblBetrag"_s, u"lblWas"_s, u"lblTotal"_s};
    for (int i = 0; i < 3; ++i) {
        lblInf[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        lblInf[i]->setObjectName(u"lblInf%1"_s.arg(i));
        results[i]->setObjectName(resultNames[i]);
        results[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        results[i]->setCursor(Qt::PointingHandCursor);
        results[i]->installEventFilter(this);
        lines->addWidget(lblInf[i], i, 0);
        lines->addWidget(results[i], i, 1);
    }
    layout->addLayout(lines);

    auto *buttons = new QHBoxLayout;
    cmdOK = new QPushButton(u"OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdHelp = new QPushButton(u"Help"_s, this);
    cmdHelp->setObjectName(u"cmdHelp"_s);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdHelp);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdHelp, &QPushButton::clicked, this, [] {
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
    });
}

QString frmMwStCalc::storedRateText() const
{
    const QVariant stored = Global::ReadSetting(u"CalcProz"_s, DefaultRate);
    return rateText(NumberOf(stored.toString()), m_locale);
}

QString frmMwStCalc::money(Currency value) const
{
    return m_locale.toCurrencyString(value.toDouble());
}

void frmMwStCalc::Calculate()
{
    const int direction = Global::CheckedOptionIndex(optVar);
    // A negative index must not reach the cast to Direction below.
    if (direction < 0)
        return;
    // Computed first and shown whole: a failure leaves the previous lines as they were.
    const auto lines = VatCalculation::Compute(VatCalculation::Direction(direction),
                                               Amount,
                                               RateFactor);
    if (!lines)
        return;
    lblInf[0]->setText(lines->caption1);
    lblInf[1]->setText(lines->caption2);
    lblInf[2]->setText(lines->caption3);
    lblBetrag->setText(money(lines->amount));
    lblWas->setText(money(lines->second));
    lblTotal->setText(money(lines->result));
}

bool frmMwStCalc::txtMwSt_Validate()
{
    // The text must begin with a digit; what follows is left to NumberOf(). Empty text, "-5" or
    // "abc" fail here without a message, and the event filter puts the focus back.
    static const QRegularExpression pattern(u"\\A\\d+.*\\z"_s,
                                            QRegularExpression::DotMatchesEverythingOption);
    const QString text = txtMwSt->text().trimmed();
    if (!pattern.match(text).hasMatch())
        return false;
    const double rate = NumberOf(text);
    // No rate leaves no tax to compute a gross amount from.
    if (rate <= 0) {
        Global::ShowMsg(u"The tax rate must be greater than 0."_s,
                        ExclamationOk,
                        u"Tax Calculator"_s);
        return false;
    }
    // The rate is written back in its rounded form, 7.567 as 7.57 for example, and the factor
    // comes from that text, so that box and lines agree.
    m_acceptedRate = rateText(rate, m_locale);
    txtMwSt->setText(m_acceptedRate);
    RateFactor = VatCalculation::RateFactor(NumberOf(m_acceptedRate));
    Calculate();
    return true;
}

void frmMwStCalc::CopyAmount(QLabel &label)
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(VatCalculation::WithoutCurrencySymbol(label.text(), m_locale));
    accept();
}

bool frmMwStCalc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtMwSt) {
        if (event->type() == QEvent::KeyPress) {
            auto *keyEvent = static_cast<QKeyEvent *>(event);
            if (HelpSystem::HelpKey(keyEvent, HelpTopic))
                return true;
            const int key = keyEvent->key();
            // Moving the focus makes the box lose it, which runs the validation. The key is
            // swallowed so that the dialog does not also take it as OK: the first Enter takes the
            // rate over, the next one closes.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmdOK->setFocus();
                return true;
            }
            // Puts the stored rate back into the box and is swallowed, or the dialog would close.
            // The lines follow at the next loss of focus.
            if (key == Qt::Key_Escape) {
                m_acceptedRate = storedRateText();
                txtMwSt->setText(m_acceptedRate);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !txtMwSt_Validate()) {
            txtMwSt->selectAll();
            // The focus is still on its way out here, so it is fetched back once the event loop
            // runs again. The box as context object drops the call if the dialog is gone by then.
            QTimer::singleShot(0, txtMwSt, [edit = txtMwSt] { edit->setFocus(); });
        }
        return false;
    }
    auto *label = qobject_cast<QLabel *>(watched);
    if (label && (label == lblBetrag || label == lblWas || label == lblTotal)) {
        // Built on entry so that the tip names the amount the label shows now.
        if (event->type() == QEvent::Enter)
            label->setToolTip(u"Click here to copy "_s + label->text() + u" to the Clipboard"_s);
        else if (event->type() == QEvent::MouseButtonRelease) {
            CopyAmount(*label);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMwStCalc::keyPressEvent(QKeyEvent *event)
{
    // Catches the help key while the focus is outside the rate box, whose own keys eventFilter()
    // sees first. Other keys keep the behaviour of QDialog, such as Escape to close.
    if (!HelpSystem::HelpKey(event, HelpTopic))
        QDialog::keyPressEvent(event);
}

} // namespace qx
