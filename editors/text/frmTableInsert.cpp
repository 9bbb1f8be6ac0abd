/*
 * Lets the user choose the size, style, labels and borders of a table, shows the choice on a small
 * sample and inserts the finished table at the caret of the target editor. The constructor creates
 * the controls and then fills them, and Init runs the dialog modally. A change of style, labels or
 * borders restyles the one sample table. On Apply the table is built in a separate scratch editor,
 * saved to memory and only then put into the target, so an error while building leaves the
 * target's text alone.
 */
#include "frmTableInsert.h"
#include "TableInsertion.h"
#include "TableStyles.h"

#include <controls/TWXProgress.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalText.h>
#include <core/MSubclass.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using platform::TextControl;
using platform::TextTables;

constexpr int ExclamationOk = 48;
// The caption above the sample, "Preview (5x5 table):", repeats this number as text, so the two
// must change together.
constexpr int PreviewSize = 5;
constexpr int PreviewPageWidth = 5590;
// The progress bar appears when either limit is exceeded: 20 rows by 15 columns goes without it,
// 21 rows by 2 columns shows it.
constexpr int ProgressRows = 20;
constexpr int ProgressColumns = 15;
constexpr int NotBuilt = 5;

// The leading number of a text, rounded; 0 without one.
int leadingNumber(const QString &text)
{
    // Text after the number is ignored: "12 rows" gives 12 and "2.5" gives 3. A sign is kept, so
    // "-3" gives -3, which cmdApply_Click refuses just as it does 0.
    static const QRegularExpression number(u"^\\s*([-+]?\\d*\\.?\\d+)"_s);
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? int(std::lround(match.captured(1).toDouble())) : 0;
}

QStringList numbersUpTo(int last)
{
    QStringList numbers;
    for (int n = 1; n <= last; ++n)
        numbers.append(QString::number(n));
    return numbers;
}

// Turns a false result into an exception, so that buildTable stops at the first failed step and
// cmdApply_Click handles it in one place.
void require(bool done)
{
    if (!done)
        throw platform::ComError(NotBuilt, u"The table could not be built."_s);
}

} // namespace

// The target is held by reference and must outlive the dialog. The controls have to exist before
// Form_Load, which fills them.
frmTableInsert::frmTableInsert(TextControl &target, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_target(target)
{
    setObjectName(u"frmTableInsert"_s);
    setWindowTitle(u" Insert Table"_s);
    setFont(QFont(u"Tahoma"_s, 8));
    createControls();
    Form_Load();
}

frmTableInsert::~frmTableInsert() = default;

void frmTableInsert::createControls()
{
    lstStil = new QListWidget(this);
    lstStil->setObjectName(u"lstStil"_s);
    cboHeaders = new QComboBox(this);
    cboHeaders->setObjectName(u"cboHeaders"_s);
    cboCols = new QComboBox(this);
    cboCols->setObjectName(u"cboCols"_s);
    cboCols->setEditable(true);
    cboRows = new QComboBox(this);
    cboRows->setObjectName(u"cboRows"_s);
    cboRows->setEditable(true);
    chkTableBorder = new QCheckBox(u"with Table Borders"_s, this);
    chkTableBorder->setObjectName(u"chkTableBorder"_s);
    txSample = new TextControl(this);
    txSample->setObjectName(u"txSample"_s);
    txSample->setFont(QFont(u"Arial"_s));
    // Room for the preview's page and the editor's frame and margins.
    txSample->setMinimumSize(platform::twipsToPixels(PreviewPageWidth) + 40, 150);
    Progress = new TWXProgress(this);
    Progress->setObjectName(u"Progress"_s);
    Progress->setFixedHeight(platform::twipsToPixels(TWXProgress::BarHeight));
    Progress->hide();
    lblInf5 = new QLabel(u"Table is being generated…"_s, this);
    lblInf5->setObjectName(u"lblInf5"_s);
    QFont notice(u"Tahoma"_s, 10);
    notice.setBold(true);
    lblInf5->setFont(notice);
    lblInf5->setStyleSheet(u"color: #FF8000"_s);
    lblInf5->hide();
    cmdAction[0] = new QPushButton(u"&Apply"_s, this);
    cmdAction[0]->setObjectName(u"cmdApply"_s);
    cmdAction[0]->setDefault(true);
    cmdAction[1] = new QPushButton(u"Cancel"_s, this);
    cmdAction[1]->setObjectName(u"cmdCancel"_s);

    auto *choices = new QVBoxLayout;
    choices->addWidget(new QLabel(u"Table Style:"_s, this));
    choices->addWidget(lstStil);
    choices->addWidget(cboHeaders);
    auto *sizes = new QFormLayout;
    auto *colsLabel = new QLabel(u"Column&s:"_s, this);
    colsLabel->setBuddy(cboCols);
    auto *rowsLabel = new QLabel(u"&Rows:"_s, this);
    rowsLabel->setBuddy(cboRows);
    sizes->addRow(colsLabel, cboCols);
    sizes->addRow(rowsLabel, cboRows);
    choices->addLayout(sizes);
    choices->addWidget(chkTableBorder);
    auto *preview = new QVBoxLayout;
    preview->addWidget(new QLabel(u"Preview (5x5 table):"_s, this));
    preview->addWidget(txSample, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(choices);
    top->addLayout(preview, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblInf5);
    buttons->addWidget(Progress, 1);
    buttons->addStretch();
    buttons->addWidget(cmdAction[0]);
    buttons->addWidget(cmdAction[1]);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(cmdAction[0], &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdAction[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(lstStil, &QListWidget::currentRowChanged, this, [this] { drawPreview(); });
    connect(cboHeaders, &QComboBox::currentTextChanged, this, [this] { drawPreview(); });
    connect(chkTableBorder, &QCheckBox::toggled, this, [this] { drawPreview(); });
    cboCols->lineEdit()->installEventFilter(this);
    cboRows->lineEdit()->installEventFilter(this);
}

void frmTableInsert::Form_Load()
{
    // Each step on its own: one that fails leaves the others done.
    platform::IgnoreErrors([&] { Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false); });
    // The lists offer 1 to 35 columns and 1 to 100 rows; both boxes are editable, so other numbers
    // can be typed. Index 1 is the second entry, so the dialog starts with a table of 2 by 2.
    Global::FillListFromString(cboCols, numbersUpTo(35).join(u'|'));
    Global::FillListFromString(cboRows, numbersUpTo(100).join(u'|'));
    cboCols->setCurrentIndex(1);
    cboRows->setCurrentIndex(1);
    {
        // Filling the lists and choosing the first entries would otherwise redraw the preview at
        // each change, before its table has been inserted below. The blockers end with this block,
        // and one call at the end of the function draws the starting choice.
        const QSignalBlocker styles(lstStil);
        const QSignalBlocker headers(cboHeaders);
        Global::FillListFromString(cboHeaders, TableStyles::LabelingChoices().join(u'|'));
        Global::FillListFromString(lstStil, TableStyles::StyleNames().join(u'|'));
        lstStil->setCurrentRow(0);
        cboHeaders->setCurrentText(u"Numbers and Letters"_s);
    }
    // Without side margins the sample table has the full page width. The id is kept because each
    // later preview restyles this same table.
    platform::IgnoreErrors([&] {
        txSample->setBackColor(0xFFFFFF);
        platform::PageSettings page;
        page.PageWidth = PreviewPageWidth;
        page.MarginLeft = 0;
        page.MarginRight = 0;
        txSample->setPageSettings(page);
        m_previewTable = txSample->tableInsert(PreviewSize, PreviewSize);
    });
    drawPreview();
}

void frmTableInsert::Init()
{
    platform::ModalWait::Exec(*this, u"frmTableInsert"_s);
}

void frmTableInsert::drawPreview()
{
    // Without a sample table there is nothing to style, and the dialog still works without its
    // preview.
    if (m_previewTable == 0)
        return;
    txSample->hide();
    txSample->setBulkUpdate(true);
    // The guard also runs when styling throws, so the sample does not stay hidden or stuck in its
    // bulk update.
    auto shown = qScopeGuard([&] {
        txSample->setBulkUpdate(false);
        txSample->show();
    });
    // Unlike buildTable, this writes the 0 as well: the sample is used again and may still have
    // the borders of an earlier choice.
    txSample->tables().setCellAttribute(m_previewTable, 0, 0, TextTables::CellBorders,
                                        chkTableBorder->isChecked() ? 1 : 0);
    TableStyles::ApplyTableStyle(*txSample, m_previewTable, PreviewSize, PreviewSize,
                                 lstStil->currentItem() ? lstStil->currentItem()->text() : QString(),
                                 TableStyles::LabelingOf(cboHeaders->currentText()),
                                 QDate::currentDate());
}

bool frmTableInsert::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == cboCols->lineEdit())
            checkLimit(*cboCols);
        else if (watched == cboRows->lineEdit())
            checkLimit(*cboRows);
    }
    return QDialog::eventFilter(watched, event);
}

// Serves both boxes and tells them apart by address, which selects the limit and the message. Text
// without a number reads as 0 and passes here; cmdApply_Click turns it down later. A number over
// the limit is replaced by the limit itself after the message.
void frmTableInsert::checkLimit(QComboBox &box)
{
    const bool columns = &box == cboCols;
    const int limit = columns ? MaxColumns : MaxRows;
    if (leadingNumber(box.currentText()) <= limit)
        return;
    if (columns)
        Global::ShowMsg(u"You can create up to %1 columns."_s.arg(limit), ExclamationOk,
                        u"Limit of Columns exceeded."_s);
    else
        Global::ShowMsg(u"You can create up to %1 rows."_s.arg(limit), ExclamationOk,
                        u"Limit of Lines exceeded."_s);
    box.setCurrentText(QString::number(limit));
}

// Returns the styled table in the editor's own format and throws when the table or its borders
// cannot be made. The scratch editor is released on either way out.
QByteArray frmTableInsert::buildTable(int rows, int cols)
{
    // Laid out for the target's page and font, so the copy fits where it goes.
    const std::unique_ptr<TextControl> scratch = TableInsertion::ScratchEditor(m_target);
    scratch->setBulkUpdate(true);
    const int id = scratch->tableInsert(rows, cols);
    require(id != 0);
    // A new table needs no call for the unchecked case.
    if (chkTableBorder->isChecked())
        require(scratch->tables().setCellAttribute(id, 0, 0, TextTables::CellBorders, 1));
    // A table of a single row or column gets no style or labels: 1 by 8 comes out plain, with
    // borders if they were chosen.
    if (rows > 1 && cols > 1) {
        // The scale is the sum of both sizes, so 30 rows and 4 columns give 34; the styling
        // reports its progress through the callback passed below.
        Progress->setMaxValue(rows + cols);
        Progress->UpdateTo(1);
        TableStyles::ApplyTableStyle(*scratch, id, rows, cols,
                                     lstStil->currentItem() ? lstStil->currentItem()->text() : QString(),
                                     TableStyles::LabelingOf(cboHeaders->currentText()),
                                     QDate::currentDate(),
                                     [this](int done) { Progress->UpdateTo(done); });
    }
    scratch->setBulkUpdate(false);
    return scratch->saveToMemory(TextControl::FormatOwn);
}

void frmTableInsert::insertIntoTarget(const QByteArray &table, int rows, int cols)
{
    m_target.setFocus();
    // An id of 0 means that there is no table to place the caret in, so the caret is left where
    // the insertion put it.
    const int id = TableInsertion::InsertAtCaret(m_target, table);
    // The caret goes into the first data cell; a one-row or one-column table keeps it behind.
    if (id != 0 && rows > 1 && cols > 1)
        m_target.setSelStart(m_target.tables().cellStart(id, 2, 2) - 1);
}

// Checks the numbers, asks the target whether it admits such a table, builds it and inserts it.
// The first two steps return with the dialog still open, so the user can correct the numbers;
// after them the dialog closes whether or not the table could be built.
void frmTableInsert::cmdApply_Click()
{
    const int rows = leadingNumber(cboRows->currentText());
    const int cols = leadingNumber(cboCols->currentText());
    // Clears what an earlier attempt may have left on the bar.
    Progress->UpdateTo(0);
    if (rows < 1 || cols < 1) {
        Global::ShowMsg(u"Wrong number of Rows or Columns."_s, ExclamationOk,
                        u"Table can not be generated."_s);
        return;
    }
    // A table the memo could not be stored with is not built; the editor says why, and the
    // dialog stays for other numbers.
    platform::DocumentAddition wanted;
    wanted.tableRows = rows;
    wanted.tableColumns = cols;
    if (!m_target.admits(m_target.textCursor(), wanted))
        return;
    lblInf5->show();
    if (rows > ProgressRows || cols > ProgressColumns)
        Progress->show();
    // Paints at once. The build runs inside this click handler, so an ordinary paint request would
    // wait until the work is over and the notice would not be seen in time.
    repaint();
    MSubclass::Hourglass(true);
    // Keeps the buttons and boxes from taking input while the table is being built.
    setEnabled(false);
    // Ends the hourglass on every way out, also for an exception that is not a ComError and so
    // passes the catch below.
    auto idle = qScopeGuard([] { MSubclass::Hourglass(false); });
    try {
        const QByteArray table = buildTable(rows, cols);
        // The dialog is enabled and hidden before the insertion, because insertIntoTarget gives
        // the focus to the target editor.
        setEnabled(true);
        hide();
        insertIntoTarget(table, rows, cols);
    } catch (const platform::ComError &) {
        hide();
        Global::ShowMsg(u"Table could not be generated completely."_s, ExclamationOk,
                        u"Error while constructing table "_s);
    }
    // Also reached after a caught error, so an accepted dialog does not tell the caller that a
    // table was inserted.
    accept();
}

} // namespace qx
