#include "frmKommentar.h"

#include "LimitedTextEdit.h"

#include <core/GlobalSettings.h>
#include <platform/runtime/ModalWait.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// A comment lives in a cell's note or a text column; the box keeps any sensible length.
constexpr int MostCharacters = 32000;
// keep-in-sync: modal-answer-properties (tests/support/MsgBoxAnswers.h)
constexpr char ModalResultProperty[] = "modalResult";

} // namespace

frmKommentar::frmKommentar(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmKommentar"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    auto *layout = new QVBoxLayout(this);
    txt = new LimitedTextEdit(MostCharacters, this);
    txt->setObjectName(u"txt"_s);
    txt->setMinimumSize(360, 120);
    layout->addWidget(txt);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const std::array<QString, 2> captions{u"C&ancel"_s, u"&OK"_s};
    const std::array<int, 2> results{QDialog::Rejected, QDialog::Accepted};
    for (size_t i : {size_t(1), size_t(0)}) {
        cmdAction[i] = new QPushButton(captions[i], this);
        cmdAction[i]->setObjectName(u"cmdAction%1"_s.arg(i));
        cmdAction[i]->setAutoDefault(false);
        cmdAction[i]->setProperty(ModalResultProperty, results[i]);
        buttons->addWidget(cmdAction[i]);
    }
    layout->addLayout(buttons);
    cmdAction[1]->setEnabled(false);
    connect(cmdAction[1], &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAction[0], &QPushButton::clicked, this, &frmKommentar::reject);
    connect(txt, &QPlainTextEdit::textChanged, this, &frmKommentar::txt_Change);
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
}

frmKommentar::Answer frmKommentar::Edit(QWidget *owner,
                                        const QString &caption,
                                        const QString &comment)
{
    frmKommentar dialog(owner);
    dialog.txtTag = comment;
    dialog.setWindowTitle(caption);
    dialog.txt->setText(comment);
    dialog.txt->selectAll();
    platform::ModalWait::Exec(dialog, u"frmKommentar"_s);
    return {dialog.txtTag, dialog.txt->text()};
}

void frmKommentar::txt_Change()
{
    // Typing back to the caller's text leaves nothing to take over.
    cmdAction[1]->setEnabled(txt->text() != txtTag);
}

void frmKommentar::reject()
{
    // Cancel, Esc and the close box: whatever was typed counts as unchanged.
    txtTag = txt->text().trimmed();
    QDialog::reject();
}

} // namespace qx
