#include "frmPageDlg.h"

#include <memosession/UserSettingsRow.h>

#include <core/Global.h>
#include <core/HelpSystem.h>
#include <platform/runtime/ModalWait.h>
#include <platform/textcontrol/PageSettings.h>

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
const QString PaperBox = u"pageSizeCombo"_s;

// The names and texts of the kind's dialog.
struct KindTexts
{
    QString form;
    QString caption;
    QString standardBox;
};

KindTexts textsOf(PS::PageDialog kind)
{
    switch (kind) {
    case PS::PageDialog::Calc:
        return {u"frmPageDlgGrd"_s,
                u" Page setup for Calculation Memos"_s,
                u"Save as standard for new Calculation Memos"_s};
    case PS::PageDialog::Code:
        return {u"frmPageDlgCode"_s,
                u" Page setup for Code Memos"_s,
                u"Save as standard for new Code Memos"_s};
    case PS::PageDialog::Text:
        break;
    }
    return {u"frmPageDlg"_s,
            u" Page Setup for Text Memos"_s,
            u"Save as standard for new Text Memos"_s};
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
    return 1.0;
}

double points(int twips)
{
    return double(twips) / TwipsPerPoint;
}

// The layout the dialog starts from: a text page, or the print settings of a grid or code memo
// on the printer's own paper.
QPageLayout startLayout(const PS::PageRequest &request, const QPageLayout &printerLayout)
{
    if (request.dialog == PS::PageDialog::Text) {
        const platform::PageSettings page = request.textPage ? *request.textPage
                                                             : platform::PageSettings{};
        const QSize portrait(qRound(points(std::min(page.PageWidth, page.PageHeight))),
                             qRound(points(std::max(page.PageWidth, page.PageHeight))));
        return QPageLayout(QPageSize(portrait),
                           page.PageWidth > page.PageHeight ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait,
                           QMarginsF(points(page.MarginLeft),
                                     points(page.MarginTop),
                                     points(page.MarginRight),
                                     points(page.MarginBottom)),
                           QPageLayout::Point);
    }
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

frmPageDlg::frmPageDlg(const PS::PageRequest &request, QWidget *parent)
    : m_request(request)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The layout must stay within what the printer takes: no margin check against its device.
    m_printer->setFullPage(true);
    m_printer->setPageLayout(startLayout(request, m_printer->pageLayout()));
    m_dialog = std::make_unique<QPageSetupDialog>(m_printer.get(), parent);
    const KindTexts texts = textsOf(request.dialog);
    m_dialog->setObjectName(texts.form);
    m_dialog->setWindowTitle(texts.caption);
    m_dialog->installEventFilter(this);

    // What this system's page has not: several pages per sheet and the reversed orientations;
    // a grid or code memo has no paper size of its own.
    const auto hide = [this](const QString &name) {
        if (auto *w = m_dialog->findChild<QWidget *>(name))
            w->setVisible(false);
    };
    hide(u"pagesPerSheetButtonGroup"_s);
    hide(u"reverseLandscape"_s);
    hide(u"reversePortrait"_s);
    if (request.dialog != PS::PageDialog::Text)
        if (auto *paper = m_dialog->findChild<QComboBox *>(PaperBox))
            paper->parentWidget()->setVisible(false);
    createOptions();
    if (request.dialog == PS::PageDialog::Text) {
        for (auto *margin : m_dialog->findChildren<QDoubleSpinBox *>())
            connect(margin, &QDoubleSpinBox::valueChanged, this, &frmPageDlg::validateInput);
        validateInput();
    }
}

frmPageDlg::~frmPageDlg() = default;

void frmPageDlg::createOptions()
{
    auto *layout = qobject_cast<QVBoxLayout *>(m_dialog->layout());
    auto *buttons = m_dialog->findChild<QDialogButtonBox *>();
    const int at = layout && buttons ? layout->indexOf(buttons) : -1;
    const auto insert = [&](QWidget *w, int offset) {
        if (layout)
            layout->insertWidget(at < 0 ? layout->count() : at + offset, w);
    };

    const PS::PrintOptions o = PS::ReadPrintOptions(m_request.dialog, m_request.standard);
    if (m_request.dialog != PS::PageDialog::Text) {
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
            chkCodeColorPrint = check(u"chkCodeColorPrint"_s, u"Print in color"_s, !o.WithoutColours);
            auto *row = new QHBoxLayout;
            auto *label = new QLabel(u"Contrast:"_s, options);
            label->setObjectName(u"lblInf"_s);
            txtCodeContrast = new QSpinBox(options);
            txtCodeContrast->setObjectName(u"txtCodeContrast"_s);
            txtCodeContrast->setRange(0, 255);
            txtCodeContrast->setValue(std::clamp(o.Contrast, 0, 255));
            label->setBuddy(txtCodeContrast);
            row->addWidget(label);
            row->addWidget(txtCodeContrast);
            row->addStretch();
            box->addLayout(row);
        }
        insert(options, 0);
    }

    chkGlobalChange = new QCheckBox(textsOf(m_request.dialog).standardBox, m_dialog.get());
    chkGlobalChange->setObjectName(u"chkGlobalChange"_s);
    // Without an editor of the kind the dialog can only change the standard.
    if (!m_request.editorShown) {
        chkGlobalChange->setChecked(true);
        chkGlobalChange->setEnabled(false);
    }
    insert(chkGlobalChange, m_request.dialog == PS::PageDialog::Text ? 0 : 1);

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

bool frmPageDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dialog.get() && event->type() == QEvent::KeyPress)
        return HelpSystem::HelpKey(static_cast<QKeyEvent *>(event), HelpTopic);
    return QObject::eventFilter(watched, event);
}

void frmPageDlg::validateInput()
{
    // Every margin of a text page takes room: a page without one cannot be laid out.
    const platform::PageSettings page = shownPage();
    const bool valid = page.MarginLeft > 0 && page.MarginRight > 0 && page.MarginTop > 0
                       && page.MarginBottom > 0 && page.MarginLeft <= page.PageWidth
                       && page.MarginRight <= page.PageWidth && page.MarginTop <= page.PageHeight
                       && page.MarginBottom <= page.PageHeight;
    if (auto *buttons = m_dialog->findChild<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setEnabled(valid);
}

platform::PageSettings frmPageDlg::shownPage() const
{
    const auto *unitBox = m_dialog->findChild<QComboBox *>(UnitBox);
    const double perUnit = pointsPer(unitBox ? unitBox->currentData().value<QPageLayout::Unit>()
                                             : QPageLayout::Point);
    const auto twips = [&](const QString &field) {
        const auto *spin = m_dialog->findChild<QDoubleSpinBox *>(field);
        return spin ? qRound(spin->value() * perUnit * TwipsPerPoint) : 0;
    };
    platform::PageSettings page;
    page.MarginTop = twips(u"topMargin"_s);
    page.MarginBottom = twips(u"bottomMargin"_s);
    page.MarginLeft = twips(u"leftMargin"_s);
    page.MarginRight = twips(u"rightMargin"_s);
    page.PageWidth = twips(u"pageWidth"_s);
    page.PageHeight = twips(u"pageHeight"_s);
    // A square page counts as landscape.
    page.Orientation = page.PageHeight > page.PageWidth ? 0 : 1;
    return page;
}

PS::PrintOptions frmPageDlg::shownOptions() const
{
    const platform::PageSettings page = shownPage();
    PS::PrintOptions o = PS::ReadPrintOptions(m_request.dialog, m_request.standard);
    o.MarginBottom = page.MarginBottom;
    o.MarginLeft = page.MarginLeft;
    o.MarginRight = page.MarginRight;
    o.MarginTop = page.MarginTop;
    if (const auto *landscape = m_dialog->findChild<QRadioButton *>(u"landscape"_s))
        o.Landscape = landscape->isChecked();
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

PS::PageResult frmPageDlg::Run(MemoSession &session, const PS::PageRequest &request)
{
    PS::PageResult result;
    frmPageDlg page(request, QApplication::activeWindow());
    if (platform::ModalWait::Exec(page.dialog(), u"pagesetup"_s) != QDialog::Accepted)
        return result;
    result.accepted = true;
    QString standard;
    if (request.dialog == PS::PageDialog::Text) {
        const platform::PageSettings shown = page.shownPage();
        if (request.textPage)
            *request.textPage = shown;
        standard = PS::ComposeTextStandard(shown);
    } else {
        result.options = page.shownOptions();
        standard = PS::PrintOptionFields(request.dialog, result.options).join(u'|');
    }
    if (!page.chkGlobalChange->isChecked())
        return result;
    const bool stored = Global::Trap(u"Printer Setup"_s, [&] {
        UserSettingsRow::StorePageStandard(session, request.dialog, standard);
    });
    // The grid and code dialogs report the new standard even when storing it failed: the
    // window's own standard then holds until the database is opened again.
    result.GlobalSettingsChanged = stored || request.dialog != PS::PageDialog::Text;
    return result;
}

} // namespace qx
