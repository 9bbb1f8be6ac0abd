/*
 * Drives find and replace in the grid of one calculation memo. The window only gathers the texts
 * and check boxes; options() packs their present state on each click and m_replace does the
 * searching and replacing. Find Next and Replace All share cmdAktion_Click(), and Replace changes
 * the active cell and then calls the same method to move on to the next match.
 */
#include "frmReplaceGrd.h"

#include "CalcMemoEditor.h"

#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <platform/grid/SpreadGrid.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int Information = 64;
constexpr int Exclamation = 48;
const QString Title = u"Quillbox"_s;

} // namespace

frmReplaceGrd::frmReplaceGrd(CalcMemoEditor &editor, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_editor(editor)
    , m_replace(editor)
{
    setObjectName(u"frmReplaceGrd"_s);
    setWindowTitle(u"Replace"_s);
    setModal(false);
    createControls();
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
    // The box starts empty and textChanged has not fired, so this first call is what disables the
    // three buttons.
    txtSuch_Change();
}

void frmReplaceGrd::createControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *texts = new QGridLayout;
    txtSuch = new QLineEdit(this);
    txtSuch->setObjectName(u"txtSuch"_s);
    txtErsetz = new QLineEdit(this);
    txtErsetz->setObjectName(u"txtErsetz"_s);
    texts->addWidget(new QLabel(u"Searching for:"_s, this), 0, 0);
    texts->addWidget(txtSuch, 0, 1);
    texts->addWidget(new QLabel(u"Replace with:"_s, this), 1, 0);
    texts->addWidget(txtErsetz, 1, 1);
    layout->addLayout(texts);
    for (QLineEdit *box : {txtSuch, txtErsetz})
        box->installEventFilter(this);
    connect(txtSuch, &QLineEdit::textChanged, this, &frmReplaceGrd::txtSuch_Change);

    auto *options = new QHBoxLayout;
    auto *direction = new QGroupBox(u"Search:"_s, this);
    auto *directionLayout = new QVBoxLayout(direction);
    optDirection[0] = new QRadioButton(u"Rows"_s, direction);
    optDirection[1] = new QRadioButton(u"Columns"_s, direction);
    optDirection[0]->setChecked(true);
    auto *checks = new QVBoxLayout;
    chkSuch[0] = new QCheckBox(u"&Case Sensitive"_s, this);
    chkSuch[1] = new QCheckBox(u"Total &cell content of"_s, this);
    for (int i = 0; i < 2; ++i) {
        optDirection[i]->setObjectName(u"optDirection%1"_s.arg(i));
        directionLayout->addWidget(optDirection[i]);
        chkSuch[i]->setObjectName(u"chkSuch%1"_s.arg(i));
        checks->addWidget(chkSuch[i]);
    }
    options->addWidget(direction);
    options->addLayout(checks);
    layout->addLayout(options);

    auto *buttons = new QHBoxLayout;
    cmdAktion[0] = new QPushButton(u"&Find Next"_s, this);
    cmdAktion[1] = new QPushButton(u"Replace &All"_s, this);
    cmdReplace = new QPushButton(u"R&eplace"_s, this);
    cmdReplace->setObjectName(u"cmdReplace"_s);
    cmdClose = new QPushButton(u"Close"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    cmdAktion[0]->setDefault(true);
    for (int index : {0, 1}) {
        cmdAktion[index]->setObjectName(u"cmdAktion%1"_s.arg(index));
        connect(cmdAktion[index], &QPushButton::clicked, this, [this, index] {
            cmdAktion_Click(index);
        });
    }
    connect(cmdReplace, &QPushButton::clicked, this, &frmReplaceGrd::cmdReplace_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
    buttons->addWidget(cmdAktion[0]);
    buttons->addWidget(cmdReplace);
    buttons->addWidget(cmdAktion[1]);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
}

GridReplace::Options frmReplaceGrd::options() const
{
    // Filled by position: search text, replacement, by columns, case, whole cell. The last three
    // are all bool, so a swapped order would compile and search wrongly.
    return {txtSuch->text(),
            txtErsetz->text(),
            optDirection[1]->isChecked(),
            chkSuch[0]->isChecked(),
            chkSuch[1]->isChecked()};
}

void frmReplaceGrd::txtSuch_Change()
{
    const bool any = !txtSuch->text().isEmpty();
    cmdAktion[0]->setEnabled(any);
    cmdAktion[1]->setEnabled(any);
    cmdReplace->setEnabled(any);
}

void frmReplaceGrd::cmdAktion_Click(int Index)
{
    platform::grid::SpreadGrid &grid = *m_editor.sprGrid;
    grid.setRedraw(false);
    // Turns drawing back on along each way out, including the early returns and an exception.
    const auto redraw = qScopeGuard([&grid] { grid.setRedraw(true); });
    const GridReplace::Options o = options();
    int count = 0;
    // Each index but 1 searches for the next match. A hit returns without a message; a search
    // without a hit goes on with count still 0.
    if (Index == 1)
        count = m_replace.replaceAll(o);
    else if (m_replace.findNext(o))
        return;
    // cmdReplace_Click() passes 9: a cell has just been replaced, so a missing next match is not
    // reported.
    if (Index == 9)
        return;
    // Drawing must be on before the message box opens, or the grid would stay frozen behind it
    // until the box is closed. The guard's own call comes only after that.
    grid.setRedraw(true);
    if (count > 0)
        Global::ShowMsg(u"Quillbox has completed the search and "_s + QString::number(count)
                                + u" Replacement"_s + (count == 1 ? QString() : u"s"_s)
                                + u" made."_s,
                        Information,
                        Title);
    else
        Global::ShowMsg(u"Quillbox can not find any replaceable data.\rPlease check whether you "
                        u"have entered your search criteria correctly."_s,
                        Information,
                        Title);
}

void frmReplaceGrd::cmdReplace_Click()
{
    const GridReplace::Options o = options();
    // The active cell is tested again with the present options, since the user may have moved the
    // cursor or changed the texts after the last search. Without a match nothing is replaced.
    if (!m_replace.activeCellMatches(o)) {
        Global::ShowMsg(u"Quillbox can not find any matches."_s,
                        Exclamation,
                        Title,
                        {},
                        0,
                        0,
                        u"This event can occur if you click <b>Replace</b>, Click<br> before you "
                        u"click on the button <b>Find Next</b>."_s);
        return;
    }
    m_replace.replaceInActiveCell(o);
    // Moves on to the next match, so that repeated clicks walk through the matches one by one.
    cmdAktion_Click(9);
}

void frmReplaceGrd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Gaining the focus also selects the old search text through eventFilter(), so typing replaces
    // it.
    txtSuch->setFocus();
}

void frmReplaceGrd::closeEvent(QCloseEvent *event)
{
    // The close box hides: the texts and options stay for the next opening.
    event->ignore();
    // The ignored event stops Qt's own close, so the window has to be hidden by hand.
    hide();
}

bool frmReplaceGrd::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only watched: the base class result is returned, so the box still handles its
    // focus as usual.
    if (event->type() == QEvent::FocusIn && (watched == txtSuch || watched == txtErsetz))
        static_cast<QLineEdit *>(watched)->selectAll();
    return QDialog::eventFilter(watched, event);
}

} // namespace qx
