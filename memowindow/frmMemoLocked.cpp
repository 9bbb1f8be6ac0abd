#include "frmMemoLocked.h"

#include <controls/TWXInfoPanelLight.h>
#include <core/GlobalSettings.h>
#include <platform/icons/Icons.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// keep-in-sync: modal-answer-properties (tests/support/MsgBoxAnswers.h)
constexpr char ModalResultProperty[] = "modalResult";

} // namespace

frmMemoLocked::frmMemoLocked(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmMemoLocked"_s);
    setWindowTitle(u" Please wait!"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *top = new QHBoxLayout;
    imgWarte = new QLabel(this);
    imgWarte->setObjectName(u"imgWarte"_s);
    platform::Icons::mapToTheme(u"MemoLocked.Wait"_s, u"appointment-soon"_s);
    imgWarte->setPixmap(platform::Icons::picture(u"MemoLocked.Wait"_s).pixmap(32, 32));
    top->addWidget(imgWarte, 0, Qt::AlignTop);
    auto *who = new QVBoxLayout;
    auto *caption = new QLabel(u"The memo is processed by the following user:"_s, this);
    caption->setObjectName(u"lblInf2"_s);
    who->addWidget(caption);
    lblUser = new QLabel(u"<Unknown>"_s, this);
    lblUser->setObjectName(u"lblUser"_s);
    lblUser->setTextFormat(Qt::PlainText);
    QFont bold = lblUser->font();
    bold.setBold(true);
    lblUser->setFont(bold);
    who->addWidget(lblUser);
    top->addLayout(who, 1);
    layout->addLayout(top);

    pnlInfo = new TWXInfoPanelLight(this);
    pnlInfo->setObjectName(u"pnlInfo"_s);
    const QStringList lines{u"Quillbox has stopped the operation because"_s,
                            u"another user of this memo is under review."_s,
                            QString(),
                            u"If the last session of this processing has not been"_s,
                            u"completed properly (e.g. system cash), this is also"_s,
                            u"recognized by Quillbox and memo released"_s,
                            u"within a few seconds for processing."_s};
    pnlInfo->setText(lines.join(u'\r'));
    // Room for every line inside the panel's text margins.
    const QFontMetrics metrics(pnlInfo->lblHead->font());
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    pnlInfo->setFixedSize(pnlInfo->TextPosLeft() + widest + 5 + 4,
                          pnlInfo->TextPosTop() + int(lines.size()) * metrics.lineSpacing() + 5 + 4);
    pnlInfo->hide();
    layout->addWidget(pnlInfo);

    auto *buttons = new QHBoxLayout;
    cmdHelp = new QPushButton(u"Details"_s, this);
    cmdHelp->setObjectName(u"cmdHelp"_s);
    cmdAktion = new QPushButton(u"Cancel"_s, this);
    cmdAktion->setObjectName(u"cmdAktion"_s);
    cmdAktion->setProperty(ModalResultProperty, CancelledResult);
    for (QPushButton *b : {cmdHelp, cmdAktion}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdAktion);
    layout->addLayout(buttons);

    // Display only: the notice waits without knowing for how long.
    prgrss = new QProgressBar(this);
    prgrss->setObjectName(u"prgrss"_s);
    prgrss->setTextVisible(false);
    prgrss->setMaximumHeight(6);
    prgrss->setValue(0);
    layout->addWidget(prgrss);

    // A button of no size and no action: it keeps the keyboard focus away from the others.
    cmdTabHolder = new QPushButton(this);
    cmdTabHolder->setObjectName(u"cmdTabHolder"_s);
    cmdTabHolder->setAutoDefault(false);
    cmdTabHolder->setFlat(true);
    cmdTabHolder->setFixedSize(0, 0);

    connect(cmdHelp, &QPushButton::clicked, this, &frmMemoLocked::cmdHelp_Click);
    connect(cmdAktion, &QPushButton::clicked, this, [this] { done(CancelledResult); });
    QApplication::beep();
    adjustSize();
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
}

void frmMemoLocked::setUser(const QString &caption)
{
    lblUser->setText(caption);
}

QString frmMemoLocked::user() const
{
    return lblUser->text();
}

void frmMemoLocked::cmdHelp_Click()
{
    cmdTabHolder->setFocus();
    cmdHelp->hide();
    // The layout grows the notice downwards; "Cancel" stays reachable below the text.
    pnlInfo->show();
}

void frmMemoLocked::keyPressEvent(QKeyEvent *event)
{
    // Neither Enter nor Esc ends the wait: only "Cancel" and the heartbeat do.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmMemoLocked::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    cmdTabHolder->setFocus();
}

} // namespace qx
