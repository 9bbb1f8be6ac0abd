#include "frmMemoLocked.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

frmMemoLocked::frmMemoLocked(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmMemoLocked"_s);
    setWindowTitle(u" Please wait!"_s);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"This memo is being edited by"_s, this));
    lblUser = new QLabel(u"<Unknown>"_s, this);
    lblUser->setObjectName(u"lblUser"_s);
    QFont bold = lblUser->font();
    bold.setBold(true);
    lblUser->setFont(bold);
    layout->addWidget(lblUser);

    pnlInfo = new QLabel(this);
    pnlInfo->setObjectName(u"pnlInfo"_s);
    pnlInfo->setText(u"Quillbox has stopped the operation because\n"
                     "another user of this memo is under review.\n\n"
                     "If the last session of this processing has not been\n"
                     "completed properly (e.g. system cash), this is also\n"
                     "recognized by Quillbox and memo released\n"
                     "within a few seconds for processing."_s);
    pnlInfo->hide();
    layout->addWidget(pnlInfo);

    auto *buttons = new QHBoxLayout;
    cmdHelp = new QPushButton(u"Details"_s, this);
    cmdHelp->setObjectName(u"cmdHelp"_s);
    cmdAktion = new QPushButton(u"Cancel"_s, this);
    cmdAktion->setObjectName(u"cmdAktion"_s);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdAktion);
    layout->addLayout(buttons);

    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        pnlInfo->show();
        cmdHelp->hide();
        adjustSize();
    });
    connect(cmdAktion, &QPushButton::clicked, this, &QDialog::reject);
    QApplication::beep();
}

void frmMemoLocked::setUser(const QString &caption)
{
    lblUser->setText(caption);
}

QString frmMemoLocked::user() const
{
    return lblUser->text();
}

} // namespace qx
