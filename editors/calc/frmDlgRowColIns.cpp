/*
 * Runs a modal dialog that inserts rows or columns into the grid of a calc editor. The radio
 * buttons choose the axis and the side of the current selection, and a text box gives the count.
 * Pressing OK checks the count, turns the selection into an insert position, asks the editor
 * whether the cells would still fit, and only then changes the grid. A refused entry leaves the
 * dialog open with the count selected for retyping.
 */
#include "frmDlgRowColIns.h"

#include "CalcMemoEditor.h"

#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalText.h>
#include <core/HelpSystem.h>
#include <platform/grid/GridTypes.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/ModalWait.h>

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;

namespace {

constexpr int ExclamationOk = 48;
constexpr int HelpTopic = 19;

// Accepts unsigned digits only, with no surrounding spaces. It is looser than countIsValid in
// other ways: "0" and numbers too large for an int match here and are stopped only on OK.
const QRegularExpression &countPattern()
{
    static const QRegularExpression pattern(u"\\A\\d+\\z"_s);
    return pattern;
}

} // namespace

frmDlgRowColIns::frmDlgRowColIns(CalcMemoEditor &editor, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_editor(editor)
{
    setObjectName(u"frmDlgRowColIns"_s);
    setWindowTitle(u"Insert Rows or Columns"_s);
    createControls();
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
}

// Nothing is returned because cmdAction_Click does the insertion itself before the dialog closes.
// The dialog keeps a reference to the editor, so the editor must outlive this call.
void frmDlgRowColIns::Run(CalcMemoEditor &editor, QWidget *owner)
{
    frmDlgRowColIns dialog(editor, owner);
    platform::ModalWait::Exec(dialog, u"dialog"_s);
}

void frmDlgRowColIns::createControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *panInsert = new QGridLayout;
    // The label indices do not follow the screen order, which is 0, 2, 1 from top to bottom. Index
    // 1 is the caption that optWas_Click rewrites.
    lblInf[0] = new QLabel(u"Paste:"_s, this);
    lblInf[2] = new QLabel(u"Where:"_s, this);
    lblInf[1] = new QLabel(u"Number of Rows:"_s, this);
    for (int i = 0; i < 3; ++i)
        lblInf[i]->setObjectName(u"lblInf%1"_s.arg(i));
    auto *what = new QGroupBox(this);
    auto *whatLayout = new QVBoxLayout(what);
    optWas[0] = new QRadioButton(u"Rows"_s, what);
    optWas[1] = new QRadioButton(u"Columns"_s, what);
    // A separate parent for each pair keeps the two choices independent, since radio buttons
    // exclude one another among siblings.
    auto *where = new QGroupBox(this);
    auto *whereLayout = new QVBoxLayout(where);
    optWo[0] = new QRadioButton(u"Above Selected Row"_s, where);
    optWo[1] = new QRadioButton(u"Below Selected Row"_s, where);
    for (int i = 0; i < 2; ++i) {
        optWas[i]->setObjectName(u"optWas%1"_s.arg(i));
        optWo[i]->setObjectName(u"optWo%1"_s.arg(i));
        whatLayout->addWidget(optWas[i]);
        whereLayout->addWidget(optWo[i]);
        connect(optWas[i], &QRadioButton::clicked, this, &frmDlgRowColIns::optWas_Click);
    }
    // setChecked does not emit clicked, so optWas_Click does not run here. The captions set above
    // must therefore already match the Rows choice.
    optWas[0]->setChecked(true);
    optWo[0]->setChecked(true);
    txtValue = new QLineEdit(u"1"_s, this);
    txtValue->setObjectName(u"txtValue"_s);
    txtValue->installEventFilter(this);
    panInsert->addWidget(lblInf[0], 0, 0, Qt::AlignTop);
    panInsert->addWidget(what, 0, 1);
    panInsert->addWidget(lblInf[2], 1, 0, Qt::AlignTop);
    panInsert->addWidget(where, 1, 1);
    panInsert->addWidget(lblInf[1], 2, 0);
    panInsert->addWidget(txtValue, 2, 1);
    layout->addLayout(panInsert);

    auto *buttons = new QHBoxLayout;
    cmdAction[1] = new QPushButton(u"OK"_s, this);
    cmdAction[0] = new QPushButton(u"Cancel"_s, this);
    cmdAction[2] = new QPushButton(u"Help"_s, this);
    cmdAction[1]->setDefault(true);
    buttons->addStretch();
    // The list gives the left-to-right order, while each index is the action code that
    // cmdAction_Click tests: 1 is OK, 0 is Cancel, 2 is Help.
    for (int index : {1, 0, 2}) {
        cmdAction[index]->setObjectName(u"cmdAction%1"_s.arg(index));
        buttons->addWidget(cmdAction[index]);
        connect(cmdAction[index], &QPushButton::clicked, this, [this, index] {
            cmdAction_Click(index);
        });
    }
    layout->addLayout(buttons);
}

void frmDlgRowColIns::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    txtValue->setFocus();
    txtValue->selectAll();
}

bool frmDlgRowColIns::eventFilter(QObject *watched, QEvent *event)
{
    // The count cannot be left while it is no whole number; Cancel still closes.
    if (watched == txtValue && event->type() == QEvent::FocusOut
        && !countPattern().match(txtValue->text()).hasMatch()) {
        QWidget *next = QApplication::focusWidget();
        // The refocus waits for the event loop, so it runs after the current focus change has
        // finished. With txtValue as context, the call is dropped if the field is destroyed first.
        if (next != cmdAction[0])
            QTimer::singleShot(0, txtValue, [edit = txtValue] { edit->setFocus(); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmDlgRowColIns::optWas_Click()
{
    const bool columns = Global::CheckedOptionIndex(optWas) != 0;
    lblInf[1]->setText(columns ? u"Number of Columns:"_s : u"Number of Rows:"_s);
    optWo[0]->setText(columns ? u"Before Selected Column"_s : u"Above Selected Row"_s);
    optWo[1]->setText(columns ? u"After Selected Column"_s : u"Below Selected Row"_s);
}

// Still needed beside the focus check, because Enter can trigger the default button without the
// field losing focus. Zero fails the range test, and 3000000000 fails because toInt reports
// overflow.
bool frmDlgRowColIns::countIsValid() const
{
    bool ok = false;
    const int count = txtValue->text().trimmed().toInt(&ok);
    return ok && count >= 1;
}

void frmDlgRowColIns::cmdAction_Click(int Index)
{
    if (Index == 0) {
        reject();
        return;
    }
    if (Index == 2) {
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
        return;
    }
    if (!countIsValid()) {
        Global::ShowMsg(u"Enter a positive integer number."_s, ExclamationOk);
        txtValue->setFocus();
        txtValue->selectAll();
        return;
    }
    const int count = txtValue->text().trimmed().toInt();
    const G::CellRange s = m_editor.sprGrid->selection();
    const bool before = Global::CheckedOptionIndex(optWo) == 0;
    const bool rows = Global::CheckedOptionIndex(optWas) == 0;
    // Inserting after the selection starts one past its last row or column. With rows 3 to 5
    // selected, "Above" gives 3 and "Below" gives 6. The axis not being inserted gets position 0
    // and the count G::All.
    const int row = rows ? (before ? s.row : s.row2 + 1) : 0;
    const int col = rows ? 0 : (before ? s.col : s.col2 + 1);
    const int addRows = rows ? count : G::All, addCols = rows ? G::All : count;
    // This must come before the insert, so that a refusal leaves the grid untouched.
    if (!m_editor.insertionKeepsCells(row, col, addRows, addCols)) {
        // The English locale groups digits with commas whatever the system setting, so 65536 would
        // read 65,536.
        const QString limit = QLocale(QLocale::English)
                                      .toString(rows ? G::MaxRowCount : G::MaxColumnCount);
        Global::ShowMsg((rows ? u"Enter a smaller number: cells would move past the last row (%1)."_s
                              : u"Enter a smaller number: cells would move past the last column "
                                u"(%1)."_s)
                                .arg(limit),
                        ExclamationOk);
        txtValue->setFocus();
        txtValue->selectAll();
        return;
    }
    m_editor.SprRowsOrColsInsert(row, col, addRows, addCols);
    accept();
}

} // namespace qx
