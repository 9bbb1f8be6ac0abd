/*
 * Builds the comment window and turns each way of leaving it into an answer for the caller. The
 * constructor makes and places the controls; the caller then sets txtTag before the text of txt,
 * because a text change is compared with txtTag at that moment. "&Save" accepts and leaves Tag as
 * it was, while the other ways out run through reject(), which marks Tag. Button clicks meet in
 * cmdAction_Click, and the help key is handled with the same topic as the help button.
 */
#include "frmKommentarMemo.h"

#include "LimitedTextEdit.h"

#include <core/GlobalSettings.h>
#include <core/HelpSystem.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int HelpTopic = 1170;
constexpr int CommentLength = 255;
// keep-in-sync: modal-answer-properties (tests/support/MsgBoxAnswers.h)
constexpr char ModalResultProperty[] = "modalResult";

} // namespace

frmKommentarMemo::frmKommentarMemo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmKommentarMemo"_s);
    setWindowTitle(u"Comment"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    createControls();
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
}

void frmKommentarMemo::createControls()
{
    auto *layout = new QVBoxLayout(this);
    txt = new LimitedTextEdit(CommentLength, this);
    txt->setObjectName(u"txt"_s);
    txt->setMinimumSize(360, 120);
    layout->addWidget(txt);

    auto *facts = new QGridLayout;
    // The arrays run in step, one entry per grid row: row 2 is "Date Modified:" with the value
    // label lblLastEdit. The assignments after the loop and the indices 2 and 3 in showLastEdit
    // and showLastUser rely on this order.
    const char16_t *captions[] = {u"Date Created:", u"Created by:", u"Date Modified:",
                                  u"Modified by:"};
    std::array<QLabel *, 4> values{};
    const char16_t *names[] = {u"lblFirstEdit", u"lblFirstUsr", u"lblLastEdit", u"lblLastUsr"};
    const char16_t *designTexts[] = {u"00.00.0000", u"...", u"00.00.0000", u"..."};
    for (int i = 0; i < 4; ++i) {
        lblInf[i] = new QLabel(QString::fromUtf16(captions[i]), this);
        lblInf[i]->setObjectName(u"lblInf%1"_s.arg(i));
        values[i] = new QLabel(QString::fromUtf16(designTexts[i]), this);
        values[i]->setTextFormat(Qt::PlainText);
        values[i]->setObjectName(QString::fromUtf16(names[i]));
        facts->addWidget(lblInf[i], i, 0);
        facts->addWidget(values[i], i, 1);
    }
    facts->setColumnStretch(1, 1);
    lblFirstEdit = values[0];
    lblFirstUsr = values[1];
    lblLastEdit = values[2];
    lblLastUsr = values[3];
    layout->addLayout(facts);
    showLastEdit(false);
    showLastUser(false);

    auto *buttons = new QHBoxLayout;
    const char16_t *texts[] = {u"&Close", u"&Save", u"Help <F1>"};
    for (int i = 0; i < 3; ++i) {
        cmdAction[i] = new QPushButton(QString::fromUtf16(texts[i]), this);
        cmdAction[i]->setObjectName(u"cmdAction%1"_s.arg(i));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        cmdAction[i]->setAutoDefault(false);
        connect(cmdAction[i], &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
    }
    // The help button gets no result, since it leaves the window open.
    cmdAction[0]->setProperty(ModalResultProperty, int(QDialog::Rejected));
    cmdAction[1]->setProperty(ModalResultProperty, int(QDialog::Accepted));
    cmdAction[1]->setEnabled(false);
    buttons->addWidget(cmdAction[2]);
    buttons->addStretch();
    buttons->addWidget(cmdAction[1]);
    buttons->addWidget(cmdAction[0]);
    layout->addLayout(buttons);

    connect(txt, &QPlainTextEdit::textChanged, this, &frmKommentarMemo::txt_Change);
}

void frmKommentarMemo::showLastEdit(bool shown)
{
    lblInf[2]->setVisible(shown);
    lblLastEdit->setVisible(shown);
}

void frmKommentarMemo::showLastUser(bool shown)
{
    lblInf[3]->setVisible(shown);
    lblLastUsr->setVisible(shown);
}

// With "&Save" hidden, the buttons left are help and "&Close", so closing ends in reject() and the
// caller finds nothing to store.
void frmKommentarMemo::makeReadOnly()
{
    txt->setReadOnly(true);
    QPalette palette = txt->palette();
    palette.setColor(QPalette::Base, QColor(245, 245, 245));
    txt->setPalette(palette);
    cmdAction[1]->setVisible(false);
}

// An exact comparison: a changed letter case or an added blank is enough to enable "&Save".
void frmKommentarMemo::txt_Change()
{
    // Typing back to the stored text leaves nothing to save.
    cmdAction[1]->setEnabled(txt->text() != txtTag);
}

void frmKommentarMemo::cmdAction_Click(int Index)
{
    switch (Index) {
    case 0:
        reject();
        break;
    case 1:
        accept();
        break;
    default:
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
        break;
    }
}

void frmKommentarMemo::reject()
{
    // "&Close", Esc and the close box: nothing is to be stored.
    Tag = u"x"_s;
    // Tag is set first, because the base call ends the dialog and the caller may read it from then
    // on.
    QDialog::reject();
}

void frmKommentarMemo::keyPressEvent(QKeyEvent *event)
{
    if (HelpSystem::HelpKey(event, HelpTopic))
        return;
    // Esc has to get this far: QDialog turns it into reject().
    QDialog::keyPressEvent(event);
}

} // namespace qx
