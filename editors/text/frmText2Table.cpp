/*
 * Turns the selected lines of a memo into a table through a small modal dialog. The constructor
 * reads the selection once into m_lines, and both the proposed size and the conversion work on
 * that copy. Each change of the separator runs through CalculateRowsCols, which fills the two
 * number boxes and records in m_shapeFound whether a shape was found; txtCols_Change then decides
 * from that flag and the column box whether OK is enabled. OK packs the lines, the separator, the
 * numbers and the fitting choice into a request for TextToTable::Convert, and the dialog closes
 * unless that fails.
 */
#include "frmText2Table.h"
#include "TextMemoHost.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalText.h>
#include <core/HelpSystem.h>
#include <core/MSubclass.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int Text2TableHelpTopic = 1330; // keep-in-sync: help-topics
constexpr int MaxBoxValue = 9999;

// The order must match the captions in createControls: cmdOK_Click uses the index of the checked
// button in optAutoSize as the index into this list.
const char16_t *const AutosizeKeys[] = {u"AutoSizeContent", u"AutoSizePaperWidth",
                                        u"AutoSizeColPaperWidth", u"AutoSizeColumns"};

} // namespace

frmText2Table::frmText2Table(TextMemoHost &host, QWidget *parent)
    : QDialog(parent)
    , m_host(host)
{
    setObjectName(u"frmText2Table"_s);
    setWindowTitle(u"Convert Text to Table"_s);
    // The controls must exist before CalculateRowsCols runs below, since it reads the separator
    // buttons and writes both number boxes.
    createControls();
    platform::IgnoreErrors([&] { Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false); });
    m_lines = TextToTable::LinesOf(m_host.rtfText().selText());
    CalculateRowsCols();
    txtTrenn->selectAll();
}

frmText2Table::~frmText2Table() = default;

void frmText2Table::createControls()
{
    optTrenn[0] = new QRadioButton(u"Tabs"_s, this);
    optTrenn[0]->setObjectName(u"optTabs"_s);
    optTrenn[0]->setChecked(true);
    optTrenn[1] = new QRadioButton(u"Other:"_s, this);
    optTrenn[1]->setObjectName(u"optOther"_s);
    txtTrenn = new QLineEdit(this);
    txtTrenn->setObjectName(u"txtTrenn"_s);
    txtTrenn->setEnabled(false);
    txtCols = new QSpinBox(this);
    txtCols->setObjectName(u"txtCols"_s);
    // Zero has to be in the range because CalculateRowsCols shows 0 in both boxes when the lines
    // give no shape.
    txtCols->setRange(0, MaxBoxValue);
    txtRows = new QSpinBox(this);
    txtRows->setObjectName(u"txtRows"_s);
    txtRows->setRange(0, MaxBoxValue);
    const char16_t *const fits[] = {u"AutoFit Columns to Contents", u"AutoFit Columns to Paper Width",
                                    u"Distribute Columns Evenly to Paper Width",
                                    u"Distribute Columns Evenly"};
    for (std::size_t i = 0; i < optAutoSize.size(); ++i) {
        optAutoSize[i] = new QRadioButton(QString::fromUtf16(fits[i]), this);
        optAutoSize[i]->setObjectName(u"optAutoSize%1"_s.arg(i));
    }
    cmdAction[0] = new QPushButton(u"OK"_s, this);
    cmdAction[0]->setObjectName(u"cmdOK"_s);
    cmdAction[0]->setDefault(true);
    cmdAction[1] = new QPushButton(u"Cancel"_s, this);
    cmdAction[1]->setObjectName(u"cmdCancel"_s);
    cmdAction[2] = new QPushButton(u"Help <F1>"_s, this);
    cmdAction[2]->setObjectName(u"cmdHelp"_s);

    // Radio buttons exclude each other among siblings of one parent. All six were made as children
    // of the dialog; adding them to the layouts of two group boxes gives them new parents, so
    // choosing a fitting does not clear the separator choice.
    auto *separators = new QGroupBox(this);
    auto *separatorRow = new QHBoxLayout(separators);
    separatorRow->addWidget(optTrenn[0]);
    separatorRow->addWidget(optTrenn[1]);
    separatorRow->addWidget(txtTrenn);
    auto *size = new QFormLayout;
    size->addRow(u"Number of columns:"_s, txtCols);
    size->addRow(u"Number of rows:"_s, txtRows);
    auto *fitting = new QGroupBox(this);
    auto *fitList = new QVBoxLayout(fitting);
    for (QRadioButton *option : optAutoSize)
        fitList->addWidget(option);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : cmdAction)
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(separators);
    layout->addLayout(size);
    layout->addWidget(fitting);
    layout->addLayout(buttons);

    // clicked comes only from the user's action, not from setChecked, so the preset Tabs button
    // does not start a calculation before the lines are read.
    for (QRadioButton *option : optTrenn)
        connect(option, &QRadioButton::clicked, this, [this] { optTrenn_Click(); });
    connect(txtTrenn, &QLineEdit::textChanged, this, [this] { CalculateRowsCols(); });
    connect(txtCols, &QSpinBox::valueChanged, this, [this] { txtCols_Change(); });
    connect(cmdAction[0], &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAction[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAction[2], &QPushButton::clicked, this,
            [] { HelpSystem::ShowHelp(Text2TableHelpTopic, u"Main"_s); });
}

void frmText2Table::Init()
{
    platform::ModalWait::Exec(*this, u"frmText2Table"_s);
}

QString frmText2Table::separator() const
{
    // With "Other" chosen and its box still empty this is an empty string, which goes to
    // TextToTable as it is.
    return optTrenn[0]->isChecked() ? u"\t"_s : txtTrenn->text();
}

void frmText2Table::CalculateRowsCols()
{
    Global::Trap(u"Calculate Rows/Cols"_s, [&] {
        // Everything is cleared before the calculation, so if that throws, the boxes stay at 0 and
        // m_shapeFound stays false.
        m_shapeFound = false;
        txtCols->setValue(0);
        txtRows->setValue(0);
        const TextToTable::Shape shape = TextToTable::CalculateRowsCols(m_lines, separator());
        // The flag is set before the column box, because setValue can call txtCols_Change at once
        // and that method reads the flag.
        m_shapeFound = shape.found;
        if (shape.found) {
            txtCols->setValue(shape.columns);
            txtRows->setValue(shape.rows);
        }
        // The spin box signals only a real change of value. When the number of columns ends as it
        // was, for instance 0 before and after, this call is what brings the OK button up to date.
        txtCols_Change();
    });
}

void frmText2Table::txtCols_Change()
{
    // Only the found flag is filled in here. The number of columns is passed separately because
    // the user may have changed the proposed one; the number of rows has no say in whether OK is
    // enabled.
    TextToTable::Shape shape;
    shape.found = m_shapeFound;
    cmdAction[0]->setEnabled(TextToTable::ColumnsAccepted(shape, txtCols->value()));
}

void frmText2Table::optTrenn_Click()
{
    // Enabling comes first, as setFocus does nothing on a disabled box: a click on "Other" puts
    // the caret into the box, a click on "Tabs" leaves the focus where it is.
    txtTrenn->setEnabled(optTrenn[1]->isChecked());
    CalculateRowsCols();
    txtTrenn->selectAll();
    txtTrenn->setFocus();
}

void frmText2Table::keyPressEvent(QKeyEvent *event)
{
    if (HelpSystem::HelpKey(event, Text2TableHelpTopic))
        return;
    // Keys that HelpKey does not take must reach QDialog, which handles Enter for the default
    // button and Escape for closing.
    QDialog::keyPressEvent(event);
}

void frmText2Table::cmdOK_Click()
{
    MSubclass::Hourglass(true);
    // The guard takes the hourglass away on each way out, the early return after a failure
    // included.
    auto idle = qScopeGuard([] { MSubclass::Hourglass(false); });
    TextToTable::Request request;
    request.lines = m_lines;
    request.separator = separator();
    request.columns = txtCols->value();
    request.filledRows = txtRows->value();
    // No fitting button is checked at the start. A negative index then leaves autosizeKey as the
    // request was made.
    if (const int fit = Global::CheckedOptionIndex(optAutoSize); fit >= 0)
        request.autosizeKey = QString::fromUtf16(AutosizeKeys[fit]);
    const TextToTable::Outcome outcome = TextToTable::Convert(m_host, request);
    if (outcome == TextToTable::Outcome::Failed) {
        // The text is as it was; the dialog stays for another try.
        Global::ErrorReport(windowTitle());
        return;
    }
    accept();
}

} // namespace qx
