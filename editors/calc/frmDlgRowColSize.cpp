/*
 * Runs a small modal dialog with one number box that serves four tasks, told apart by the mode
 * handed to Init(). Init() stores the mode, fills the box from the grid and blocks until the
 * dialog closes. OK goes through cmdAction_Click() to apply(), which passes the number to
 * applySizes() or applyMaximum(). Those return a message instead of showing one, and an empty
 * message means that the dialog may close.
 */
#include "frmDlgRowColSize.h"

#include "CalcMemoEditor.h"
#include "VatCalculation.h"
#include "clsSpread.h"

#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/MSubclass.h>
#include <platform/grid/GridTypes.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/ModalWait.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;

namespace {

constexpr int ExclamationOk = 48;
constexpr int QuestionYesNo = 4 + 32;
constexpr int AnswerYes = 6;
// Sizing a run whose last and first index differ by more than this turns the hourglass on: 1 to
// 55556 does not, 1 to 55557 does.
constexpr int HourglassBand = 55555;

} // namespace

frmDlgRowColSize::frmDlgRowColSize(CalcMemoEditor &editor, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_editor(editor)
{
    setObjectName(u"frmDlgRowColSize"_s);
    setWindowTitle(u"Row Height"_s);
    createControls();
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
}

void frmDlgRowColSize::createControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *entry = new QHBoxLayout;
    lblWas = new QLabel(u"&Row Height:"_s, this);
    lblWas->setObjectName(u"lblWas"_s);
    txtValue = new QLineEdit(this);
    txtValue->setObjectName(u"txtValue"_s);
    lblWas->setBuddy(txtValue);
    entry->addWidget(lblWas);
    entry->addWidget(txtValue);
    layout->addLayout(entry);
    auto *buttons = new QHBoxLayout;
    cmdAction[1] = new QPushButton(u"OK"_s, this);
    cmdAction[0] = new QPushButton(u"Cancel"_s, this);
    cmdAction[1]->setDefault(true);
    buttons->addStretch();
    for (int index : {1, 0}) {
        cmdAction[index]->setObjectName(u"cmdAction%1"_s.arg(index));
        buttons->addWidget(cmdAction[index]);
        connect(cmdAction[index], &QPushButton::clicked, this, [this, index] {
            cmdAction_Click(index);
        });
    }
    layout->addLayout(buttons);
}

void frmDlgRowColSize::Init(quint8 iWas)
{
    m_iWas = iWas;
    const G::SpreadGrid &grid = *m_editor.sprGrid;
    const G::Sheet &sheet = grid.sheet();
    switch (iWas) {
    case ColWidth:
        setWindowTitle(u"Column Width"_s);
        lblWas->setText(u"&Column Width:"_s);
        txtValue->setText(QString::number(sheet.columnWidth(grid.activeCol())));
        break;
    case RowMax:
        setWindowTitle(u"Maximum Number of Rows"_s);
        lblWas->setText(u"Row&count:"_s);
        txtValue->setText(QString::number(sheet.maxRows()));
        break;
    case ColMax:
        setWindowTitle(u"Maximum Number of Columns"_s);
        lblWas->setText(u"Column&count:"_s);
        txtValue->setText(QString::number(sheet.maxColumns()));
        break;
    default:
        // Row height needs the value only, since the constructor has set its title and label. The
        // value comes from the active cell's row, even when the selection covers rows of other
        // heights.
        txtValue->setText(QString::number(sheet.rowHeight(grid.activeRow())));
        break;
    }
    txtValue->selectAll();
    platform::ModalWait::Exec(*this, u"dialog"_s);
}

void frmDlgRowColSize::cmdAction_Click(int Index)
{
    if (Index == 1) {
        const auto value = VatCalculation::NumberOf(txtValue->text(), QLocale());
        const QString message = value ? apply(*value)
                                      : u"The entered number can not be used. \r\rA whole "
                                        u"number or a decimal is required."_s;
        // A refused entry leaves the dialog open for another try; Cancel skips this whole block
        // and changes nothing in the grid.
        if (!message.isEmpty()) {
            refuse(message);
            return;
        }
    }
    // Ends the hourglass that applySizes() may have started.
    MSubclass::Hourglass(false);
    accept();
}

void frmDlgRowColSize::refuse(const QString &message)
{
    MSubclass::Hourglass(false);
    Global::ShowMsg(message, ExclamationOk);
    txtValue->setFocus();
    txtValue->selectAll();
}

QString frmDlgRowColSize::apply(double value)
{
    if (m_iWas == RowMax || m_iWas == ColMax)
        return applyMaximum(value);
    return applySizes(value);
}

QString frmDlgRowColSize::applySizes(double value)
{
    G::SpreadGrid &grid = *m_editor.sprGrid;
    G::Sheet &sheet = grid.sheet();
    const G::CellRange s = grid.selection();
    const bool columns = m_iWas == ColWidth;
    // Both ends of the range are allowed, so 0 passes. The check comes before the loop, so a
    // refused value leaves no row or column changed.
    if (value < 0 || value > (columns ? G::Sheet::MaxColumnWidth : G::Sheet::MaxRowHeight))
        return columns ? u"The column width should be between 0 and 1,200 characters"_s
                       : u"The row height should be between 0 and 1,600"_s;
    // A selection of whole columns has -1 as its rows (and whole rows as their columns): -1
    // sets every row or column.
    const int first = columns ? s.col : s.row, last = columns ? s.col2 : s.row2;
    if (last - first > HourglassBand)
        MSubclass::Hourglass(true);
    // For a run of columns 2 to 4 this sets 2, 3 and 4. With -1 at both ends the loop runs once,
    // for -1 itself, and the distance tested above is 0, so no hourglass shows.
    for (int i = first; i <= last; ++i) {
        if (columns)
            sheet.setColumnWidth(i, value);
        else
            sheet.setRowHeight(i, value);
    }
    if (columns)
        m_editor.sprGrid_ColWidthChange(first, last);
    else
        m_editor.sprGrid_RowHeightChange(first, last);
    return {};
}

QString frmDlgRowColSize::applyMaximum(double value)
{
    G::Sheet &sheet = m_editor.sprGrid->sheet();
    const bool rows = m_iWas == RowMax;
    const int limit = rows ? G::MaxRowCount : G::MaxColumnCount;
    // The test on floor() refuses fractions such as 2.5. After it the cast to int loses nothing,
    // because the value is whole and within the grid's limit.
    if (value < 1 || value > limit || value != std::floor(value))
        return (rows ? u"The number of rows should be a whole number between 1 and %1"_s
                     : u"The number of columns should be a whole number between 1 and %1"_s)
                .arg(QLocale(QLocale::English).toString(limit));
    const int count = int(value);
    const int current = rows ? sheet.maxRows() : sheet.maxColumns();
    const int lastData = rows ? sheet.dataRowCount() : sheet.dataColumnCount();
    // Only a smaller maximum drops anything. With 100 rows, data down to row 60 and 40 entered,
    // the question names rows 41 to 60, while the journal gets the band 41 to 100.
    if (count < current) {
        if (lastData > count) {
            const QString question
                    = (rows ? u"Rows %1 to %2 hold data, which a smaller number of rows deletes."_s
                            : u"Columns %1 to %2 hold data, which a smaller number of columns "
                              u"deletes."_s)
                              .arg(count + 1)
                              .arg(lastData)
                      + u"\r\rDo you want to go on?"_s;
            // Any answer but Yes returns the empty text, so the dialog closes as after a success,
            // with the maximum unchanged.
            if (Global::ShowMsg(question, QuestionYesNo) != AnswerYes)
                return {};
        }
        // The dropped band goes into the journal, so that Undo brings it back.
        int r = rows ? count + 1 : G::All, c = rows ? G::All : count + 1;
        int r2 = rows ? current : G::All, c2 = rows ? G::All : current;
        // Has to run before the maximum is lowered below, while the band still exists in the
        // sheet. The first argument is true for columns.
        m_editor.spread().AddUndoDelete(!rows, r, c, r2, c2);
    }
    if (rows)
        sheet.setMaxRows(count);
    else
        sheet.setMaxColumns(count);
    m_editor.spread().SetUndoRedoStatus();
    return {};
}

} // namespace qx
