/*
 * Uses Qt's own page setup dialog for the print settings of code and calculation memos. A private
 * printer object carries the stored margins and orientation into that dialog; unsuited parts are
 * hidden, and a group of options and a tick box for the standard are added. Afterwards the values
 * are read back from Qt's widgets, which are found by object name. Run() ties this together and
 * replaces what the OK button does, so that the dialog closes only after confirm() has stored a
 * standard that was asked for.
 */
#include "frmPrintOptionsDlg.h"

#include "PageDialogs.h"

#include <core/HelpSystem.h>
#include <platform/runtime/ModalWait.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace PS = MemoPageSetup;

namespace {

constexpr int HelpTopic = 8;
constexpr int TwipsPerPoint = 20;

// keep-in-sync: modal-answer-properties (tests/support/MsgBoxAnswers.h)
constexpr char ModalResultProperty[] = "modalResult";

// The names of the parts of Qt's page setup widget that the dialog reads and hides.
const QString UnitBox = u"unitCombo"_s;
// Each lookup by such a name is checked for null, so a name that Qt's dialog does not have costs
// only that feature.
const QString PaperBox = u"pageSizeCombo"_s;

// The names and texts of the kind's dialog.
struct KindTexts
{
    QString form;
    QString caption;
    QString standardBox;
};

// A further kind needs a branch here and in createOptions(), where whatever is not Calc gets the
// code options.
KindTexts textsOf(PS::PageDialog kind)
{
    if (kind == PS::PageDialog::Code)
        return {u"frmPageDlgCode"_s,
                u" Page setup for Code Memos"_s,
                u"Save as standard for new Code Memos"_s};
    return {u"frmPageDlgGrd"_s,
            u" Page setup for Calculation Memos"_s,
            u"Save as standard for new Calculation Memos"_s};
}

// Points per unit of the dialog's unit box (QPageLayout::Unit).
double pointsPer(QPageLayout::Unit unit)
{
    switch (unit) {
    case QPageLayout::Millimeter:
        return 72.0 / 25.4;
    case QPageLayout::Inch:
        return 72.0;
    case QPageLayout::Pica:
        return 12.0;
    case QPageLayout::Didot:
        return 1.07;
    case QPageLayout::Cicero:
        return 12.84;
    case QPageLayout::Point:
        break;
    }
    // Reached for Point, and for a value that the switch does not list.
    return 1.0;
}

// Divides as double to keep fractions: 567 twips are 28.35 points.
double points(int twips)
{
    return double(twips) / TwipsPerPoint;
}

// The print settings of a grid or code memo on the printer's own paper.
QPageLayout startLayout(const PS::PageRequest &request, const QPageLayout &printerLayout)
{
    // The stored margins are in twips and the layout takes points. QMarginsF expects left, top,
    // right, bottom, unlike the order that shownMargins() returns.
    const PS::PrintOptions o = PS::ReadPrintOptions(request.dialog, request.standard);
    return QPageLayout(printerLayout.pageSize(),
                       o.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(points(o.MarginLeft),
                                 points(o.MarginTop),
                                 points(o.MarginRight),
                                 points(o.MarginBottom)),
                       QPageLayout::Point);
}

} // namespace

frmPrintOptionsDlg::frmPrintOptionsDlg(const PS::PageRequest &request, QWidget *parent)
    : m_request(request)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The layout must stay within what the printer takes: no margin check against its device.
    m_printer->setFullPage(true);
    // The layout has to be on the printer before the dialog is created, because the dialog takes
    // its first values from there. The dialog works on this printer by pointer, so the printer
    // must outlive it.
    m_printer->setPageLayout(startLayout(request, m_printer->pageLayout()));
    m_dialog = std::make_unique<QPageSetupDialog>(m_printer.get(), parent);
    const KindTexts texts = textsOf(request.dialog);
    m_dialog->setObjectName(texts.form);
    m_dialog->setWindowTitle(texts.caption);
    // The dialog is Qt's class and not derived from here, so F1 is caught through an event filter.
    m_dialog->installEventFilter(this);

    // What these memos' printing has not: several pages per sheet, the reversed orientations
    // and a paper size of their own.
    const auto hide = [this](const QString &name) {
        if (auto *w = m_dialog->findChild<QWidget *>(name))
            w->setVisible(false);
    };
    hide(u"pagesPerSheetButtonGroup"_s);
    hide(u"reverseLandscape"_s);
    hide(u"reversePortrait"_s);
    // Hiding the parent widget takes the whole paper group along, not just the box.
    if (auto *paper = m_dialog->findChild<QComboBox *>(PaperBox))
        paper->parentWidget()->setVisible(false);
    createOptions();
}

frmPrintOptionsDlg::~frmPrintOptionsDlg() = default;

// Adds the controls above the dialog's buttons. Only the controls of the memo's kind are created,
// and shownOptions() tells by their pointers which ones to read.
void frmPrintOptionsDlg::createOptions()
{
    auto *layout = qobject_cast<QVBoxLayout *>(m_dialog->layout());
    auto *buttons = m_dialog->findChild<QDialogButtonBox *>();
    // With the buttons at index 2, the options go to 2 and push the buttons to 3; the tick box
    // then goes to 3, between the two. Without a button box the widgets are added at the end.
    const int at = layout && buttons ? layout->indexOf(buttons) : -1;
    const auto insert = [&](QWidget *w, int offset) {
        if (layout)
            layout->insertWidget(at < 0 ? layout->count() : at + offset, w);
    };

    const PS::PrintOptions o = PS::ReadPrintOptions(m_request.dialog, m_request.standard);
    auto *options = new QGroupBox(u"O&ptions "_s, m_dialog.get());
    options->setObjectName(u"frm3D0"_s);
    auto *box = new QVBoxLayout(options);
    const auto check = [&](const QString &name, const QString &caption, bool on) {
        auto *c = new QCheckBox(caption, options);
        c->setObjectName(name);
        c->setChecked(on);
        box->addWidget(c);
        return c;
    };
    if (m_request.dialog == PS::PageDialog::Calc) {
        chkXLSPrintGrid = check(u"chkXLSPrintGrid"_s, u"Print Grid Lines"_s, o.GridLines);
        chkXLSPrintCols = check(u"chkXLSPrintCols"_s, u"Print Column Headers"_s, o.ColumnHeaders);
        chkXLSPrintRows = check(u"chkXLSPrintRows"_s, u"Print Line Numbers"_s, o.RowHeaders);
    } else {
        // The setting says "without colours" and the box says "in color", so the value is inverted
        // here and again in shownOptions().
        chkCodeColorPrint = check(u"chkCodeColorPrint"_s, u"Print in color"_s, !o.WithoutColours);
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(u"Contrast:"_s, options);
        label->setObjectName(u"lblInf"_s);
        txtCodeContrast = new QSpinBox(options);
        txtCodeContrast->setObjectName(u"txtCodeContrast"_s);
        txtCodeContrast->setRange(0, 255);
        // A stored contrast outside the range shows as the nearest end, for example 300 as 255,
        // and is read back as that.
        txtCodeContrast->setValue(std::clamp(o.Contrast, 0, 255));
        label->setBuddy(txtCodeContrast);
        row->addWidget(label);
        row->addWidget(txtCodeContrast);
        row->addStretch();
        box->addLayout(row);
    }
    insert(options, 0);

    chkGlobalChange = new QCheckBox(textsOf(m_request.dialog).standardBox, m_dialog.get());
    chkGlobalChange->setObjectName(u"chkGlobalChange"_s);
    // Without an editor of the kind the dialog can only change the standard.
    if (!m_request.editorShown) {
        // With the tick fixed, confirm() always tries to store when OK is pressed.
        chkGlobalChange->setChecked(true);
        chkGlobalChange->setEnabled(false);
    }
    insert(chkGlobalChange, 1);

    // The options stand by now; what follows concerns the buttons alone.
    if (!buttons)
        return;
    if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
        ok->setProperty(ModalResultProperty, int(QDialog::Accepted));
    if (QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel))
        cancel->setProperty(ModalResultProperty, int(QDialog::Rejected));
    QPushButton *help = buttons->addButton(u"Help <F1>"_s, QDialogButtonBox::HelpRole);
    help->setObjectName(u"cmdAction1"_s);
    connect(help, &QPushButton::clicked, this, [] { HelpSystem::ShowHelp(HelpTopic, u"Main"_s); });
}

// Returning true swallows the key, false lets the dialog handle it as usual. The type is tested
// first, which makes the cast to QKeyEvent valid. Keys that a child widget ignores travel up to
// the dialog and arrive here too.
bool frmPrintOptionsDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dialog.get() && event->type() == QEvent::KeyPress)
        return HelpSystem::HelpKey(static_cast<QKeyEvent *>(event), HelpTopic);
    return QObject::eventFilter(watched, event);
}

// Gives bottom, left, right and top in twips, in the order that shownOptions() unpacks. The fields
// count in the unit chosen in the dialog: 20 mm are 20 * 72 / 25.4 * 20 = 1133.9, rounded to 1134
// twips, and 1 inch is 1440. Without a unit box points are assumed, and a missing field gives 0.
std::array<int, 4> frmPrintOptionsDlg::shownMargins() const
{
    const auto *unitBox = m_dialog->findChild<QComboBox *>(UnitBox);
    const double perUnit = pointsPer(unitBox ? unitBox->currentData().value<QPageLayout::Unit>()
                                             : QPageLayout::Point);
    const auto twips = [&](const QString &field) {
        const auto *spin = m_dialog->findChild<QDoubleSpinBox *>(field);
        return spin ? qRound(spin->value() * perUnit * TwipsPerPoint) : 0;
    };
    return {twips(u"bottomMargin"_s),
            twips(u"leftMargin"_s),
            twips(u"rightMargin"_s),
            twips(u"topMargin"_s)};
}

// Starts from the stored options, so settings that have no control in this dialog keep their
// values; the same goes for the orientation if its button is not found.
PS::PrintOptions frmPrintOptionsDlg::shownOptions() const
{
    PS::PrintOptions o = PS::ReadPrintOptions(m_request.dialog, m_request.standard);
    const std::array<int, 4> margins = shownMargins();
    o.MarginBottom = margins[0];
    o.MarginLeft = margins[1];
    o.MarginRight = margins[2];
    o.MarginTop = margins[3];
    if (const auto *landscape = m_dialog->findChild<QRadioButton *>(u"landscape"_s))
        o.Landscape = landscape->isChecked();
    // This pointer stands for all three boxes, which are created together.
    if (chkXLSPrintGrid) {
        o.GridLines = chkXLSPrintGrid->isChecked();
        o.ColumnHeaders = chkXLSPrintCols->isChecked();
        o.RowHeaders = chkXLSPrintRows->isChecked();
    }
    if (chkCodeColorPrint) {
        o.WithoutColours = !chkCodeColorPrint->isChecked();
        o.Contrast = txtCodeContrast->value();
    }
    return o;
}

// Returns whether the dialog may close: at once when no standard is wanted, otherwise only if
// storing worked. m_stored keeps the outcome for Run().
bool frmPrintOptionsDlg::confirm(MemoSession &session)
{
    if (!chkGlobalChange->isChecked())
        return true;
    m_stored = PageDialogs::StoreStandard(session,
                                          m_request.dialog,
                                          PS::PrintOptionFields(m_request.dialog, shownOptions())
                                                  .join(u'|'));
    return m_stored;
}

PS::PageResult frmPrintOptionsDlg::Run(MemoSession &session, const PS::PageRequest &request)
{
    PS::PageResult result;
    frmPrintOptionsDlg page(request, QApplication::activeWindow());
    // OK closes the dialog only once the standard is stored.
    if (auto *buttons = page.dialog().findChild<QDialogButtonBox *>()) {
        // This cuts Qt's own link from OK to closing the dialog; with it in place the dialog would
        // close even when storing fails.
        disconnect(buttons, &QDialogButtonBox::accepted, nullptr, nullptr);
        // With the page as context, the connection ends when the page is destroyed. accept() is
        // still Qt's own.
        connect(buttons, &QDialogButtonBox::accepted, &page, [&page, &session] {
            if (page.confirm(session))
                page.dialog().accept();
        });
    }
    if (platform::ModalWait::Exec(page.dialog(), u"pagesetup"_s) != QDialog::Accepted)
        return result;
    result.accepted = true;
    // The dialog is closed but not destroyed, so its widgets can still be read.
    result.options = page.shownOptions();
    result.GlobalSettingsChanged = page.m_stored;
    return result;
}

} // namespace qx
