/*
 * Edits the paper size, orientation and margins of a text memo and shows the result on a small
 * sample page. The paper list and the orientation buttons write to two hidden fields that hold the
 * page size in twips; fieldPage() gathers these and the margin texts. Each change ends in
 * ValidateInput(), which lays out the sample through ApplyToPreview() and enables or disables OK.
 * The page handed back is read from the sample by samplePage(), not from the fields, so the sample
 * must be up to date when OK acts. If the standard is to change too, it is stored before the
 * dialog closes, and a failure keeps the dialog open.
 */
#include "frmPageDlg.h"

#include "PageDialogs.h"

#include <core/GlobalSettings.h>
#include <core/GlobalText.h>
#include <core/HelpSystem.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/VBConvert.h>
#include <platform/textcontrol/DocumentLimits.h>
#include <platform/textcontrol/PageLayout.h>
#include <platform/textcontrol/TextControl.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace PS = MemoPageSetup;
using platform::PageSettings;
using platform::TextControl;

namespace {

constexpr int HelpTopic = 8;
constexpr int MatchTolerance = 9; // twips
// This index and A3Entry point into PaperList() and must move along if its order changes.
constexpr int LegalEntry = 6;
constexpr int A3Entry = 0;
// The longest short side a page other than A3 may have, and its long side.
constexpr int MaxShortSide = 16837;
constexpr int MaxLongSide = 32767;
// A margin of 40 cm or more is no margin: the field becomes zero.
constexpr int MarginLimit = 22677;
constexpr QSize SampleSize(190, 250); // pixels, as designed

// keep-in-sync: modal-answer-properties (tests/support/MsgBoxAnswers.h)
constexpr char ModalResultProperty[] = "modalResult";

const QString CrLf = u"\r\n"_s;

// The length texts count in 1/14400 inch.
constexpr int UnitsPerTwip = Global::UnitsPerInch / 1440;

// At 10 units per twip, 1440 twips become 14400 units, which is one inch.
QString lengthText(int twips)
{
    return Global::UnitsToLengthText(double(twips) * UnitsPerTwip);
}

// Length texts carry few decimals, so the result is rounded to the nearest twip: 2.00 cm is about
// 1133.9 twips and gives 1134.
int twipsOfText(const QString &text)
{
    return int(std::nearbyint(double(Global::LengthTextToUnits(text)) / UnitsPerTwip));
}

int twipsOf(const QLineEdit &field)
{
    return twipsOfText(field.text());
}

// Both sides must lie within the tolerance: 11900 x 16840 still is A4, being 6 and 2 twips off.
bool matches(const frmPageDlg::Paper &paper, int width, int height)
{
    return std::abs(paper.width - width) <= MatchTolerance
           && std::abs(paper.height - height) <= MatchTolerance;
}

} // namespace

// The order matters beyond the display: LegalEntry, A3Entry and the paper ids in createControls()
// all go by position.
const std::array<frmPageDlg::Paper, 7> &frmPageDlg::PaperList()
{
    static const std::array<Paper, 7> list{{{u"A3"_s, 16838, 23811, 18},
                                            {u"A4"_s, 11906, 16838, 0},
                                            {u"A5"_s, 8418, 11906, -10},
                                            {u"A6"_s, 5953, 8391, -15},
                                            {u"B5"_s, 9978, 14174, 0},
                                            {u"Letter"_s, 12240, 15840, 0},
                                            {u"Legal"_s, 12240, 20160, 10}}};
    return list;
}

// A page of 16838 x 11906 fits no entry upright, since A3 shares only its width, and is found as
// A4 in the second pass. A turned Legal page and a size not in the list both end at the last
// return.
int frmPageDlg::SelectPaperEntry(int width, int height)
{
    const auto &list = PaperList();
    for (int i = 0; i < int(list.size()); ++i)
        if (matches(list[i], width, height))
            return i;
    // Turned: a turned Legal page is Legal anyway.
    for (int i = 0; i < LegalEntry; ++i)
        if (matches(list[i], height, width))
            return i;
    return LegalEntry;
}

// Works in three steps: drop unwanted characters, read the number, then write it back with the
// decimals that length texts have. With a comma as the decimal sign, "2,5 cm" becomes "2,5 ", then
// the number 2.5 and, with two decimals, "2,50". A minus sign is dropped like the other signs, so
// "-3" is read as 3.
QString frmPageDlg::CleanMarginText(const QString &typed)
{
    // The decimal sign of the user's numbers stays, whatever it is.
    const QChar decimal = QLocale().decimalPoint().at(0);
    static const QString dropped = u"abcdefghijklmnopqrstuvwxyz.-_/&~+*\\?#'!§"_s;
    QString cleaned;
    for (const QChar c : typed) {
        // The decimal sign is tested first because the point is in the dropped list as well;
        // otherwise "2.5" would turn into 25 where the point is the decimal sign.
        if (c == decimal || !dropped.contains(c, Qt::CaseInsensitive))
            cleaned.append(c);
    }
    // The number is handed to Val() with a point, whatever sign the locale uses.
    cleaned.replace(decimal, u'.');
    cleaned.replace(u',', u'.');
    const double number = platform::vb::Val(cleaned);
    // The decimals of the ruler unit's length texts.
    const QString zero = lengthText(0);
    // For "0.00" this is 4 - 1 - 1 = 2, for "0.000" it is 5 - 1 - 1 = 3.
    const int decimals = int(zero.size() - zero.indexOf(decimal) - 1);
    const QString text = QLocale().toString(number, 'f', decimals);
    // The twips are taken from the rounded text, not from the number typed: 0.001 is rounded to
    // "0.00" and so becomes zero.
    const int twips = number > 0 ? twipsOfText(text) : 0;
    // 40 cm comes to 22677 twips, which is no longer below the limit, while 39.99 cm still is.
    return twips > 0 && twips < MarginLimit ? text : zero;
}

// The request is kept as a member for load(), which needs all controls to exist. Without a page in
// the request the fields start from default page settings.
frmPageDlg::frmPageDlg(MemoSession &session, const PS::PageRequest &request, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_request(request)
{
    setObjectName(u"frmPageDlg"_s);
    setWindowTitle(u" Page Setup for Text Memos"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    createControls();
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
    load(request.textPage ? *request.textPage : PageSettings{});
}

frmPageDlg::~frmPageDlg() = default;

void frmPageDlg::createControls()
{
    auto *paperFrame = new QGroupBox(u"&Paper Size "_s, this);
    paperFrame->setObjectName(u"frm3D0"_s);
    auto *paperBox = new QGridLayout(paperFrame);
    cboPaperSize = new QComboBox(paperFrame);
    cboPaperSize->setObjectName(u"cboPaperSize"_s);
    // Qt's paper list stands behind the entries: the printer takes the size by its id.
    const QPageSize::PageSizeId ids[] = {QPageSize::A3,
                                         QPageSize::A4,
                                         QPageSize::A5,
                                         QPageSize::A6,
                                         QPageSize::B5,
                                         QPageSize::Letter,
                                         QPageSize::Legal};
    // The ids above pair with the list by index, so both need the same order and length.
    for (int i = 0; i < int(PaperList().size()); ++i)
        cboPaperSize->addItem(PaperList()[i].name, int(ids[i]));
    paperBox->addWidget(cboPaperSize, 0, 0, 1, 2);
    // These two fields are never shown; they are where the dialog keeps the page size between
    // events. They are hidden explicitly, since otherwise they would appear together with the
    // dialog.
    const auto hiddenField = [&](const QString &name, const QString &caption, int row) {
        auto *label = new QLabel(caption, paperFrame);
        auto *field = new QLineEdit(paperFrame);
        field->setObjectName(name);
        label->setBuddy(field);
        paperBox->addWidget(label, row, 0);
        paperBox->addWidget(field, row, 1);
        label->setVisible(false);
        field->setVisible(false);
        return field;
    };
    txtPaperWidth = hiddenField(u"txtPaperWidth"_s, u"&Width:"_s, 1);
    txtPaperHeight = hiddenField(u"txtPaperHeight"_s, u"&Height:"_s, 2);

    auto *marginFrame = new QGroupBox(u"Margins"_s, this);
    marginFrame->setObjectName(u"frm3D1"_s);
    auto *marginBox = new QGridLayout(marginFrame);
    // Each col stands for a label and its field, so col 1 takes the grid columns 2 and 3.
    const auto marginField = [&](const QString &name, const QString &caption, int row, int col) {
        auto *label = new QLabel(caption, marginFrame);
        auto *field = new QLineEdit(marginFrame);
        field->setObjectName(name);
        label->setBuddy(field);
        marginBox->addWidget(label, row, col * 2);
        marginBox->addWidget(field, row, col * 2 + 1);
        return field;
    };
    txtLeftMargin = marginField(u"txtLeftMargin"_s, u"&Left:"_s, 0, 0);
    txtTopMargin = marginField(u"txtTopMargin"_s, u"T&op:"_s, 0, 1);
    txtRightMargin = marginField(u"txtRightMargin"_s, u"&Right:"_s, 1, 0);
    txtBottomMargin = marginField(u"txtBottomMargin"_s, u"&Bottom:"_s, 1, 1);

    auto *orientationFrame = new QGroupBox(u"&Alignment "_s, this);
    orientationFrame->setObjectName(u"frm3D2"_s);
    auto *orientationBox = new QHBoxLayout(orientationFrame);
    const QString captions[] = {u"&Portrait"_s, u"&Landscape"_s};
    // The buttons are numbered from 1, which leaves optOrientation[0] null; a loop over the array
    // must not start at 0.
    for (int i = 1; i <= 2; ++i) {
        optOrientation[i] = new QRadioButton(captions[i - 1], orientationFrame);
        optOrientation[i]->setObjectName(u"optOrientation%1"_s.arg(i));
        orientationBox->addWidget(optOrientation[i]);
    }

    txTest = new TextControl(this);
    txTest->setObjectName(u"txTest"_s);
    txTest->setViewMode(TextControl::PageView);
    txTest->setEditMode(TextControl::ReadOnly);
    txTest->setFocusPolicy(Qt::NoFocus);
    txTest->setFixedSize(SampleSize);
    // The base for resizeSample(), kept apart so that growth from one paper choice does not add to
    // the next.
    m_sampleHeight = SampleSize.height();
    // The dialog shows the sample's refusals in its error line.
    connect(txTest, &TextControl::Error, this, [](int, const QString &, bool &cancelDisplay) {
        cancelDisplay = true;
    });

    lblErr = new QLabel(u"-"_s, this);
    lblErr->setObjectName(u"lblErr"_s);
    lblErr->setTextFormat(Qt::PlainText);
    lblErr->setWordWrap(true);
    // The label's hidden state doubles as the verdict that ValidateInput() reads.
    lblErr->setVisible(false);

    chkGlobalChange = new QCheckBox(u"Save as standard for new Text Memos"_s, this);
    chkGlobalChange->setObjectName(u"chkGlobalChange"_s);

    btnOK = new QPushButton(u"OK"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setProperty(ModalResultProperty, int(QDialog::Accepted));
    btnOK->setDefault(true);
    cmdAction[0] = new QPushButton(u"Cancel"_s, this);
    cmdAction[0]->setProperty(ModalResultProperty, int(QDialog::Rejected));
    cmdAction[1] = new QPushButton(u"Help <F1>"_s, this);
    // Cancel and Help do not take over as default button when focused, so Enter stays with OK.
    for (int i = 0; i < 2; ++i) {
        cmdAction[i]->setObjectName(u"cmdAction%1"_s.arg(i));
        cmdAction[i]->setAutoDefault(false);
    }

    auto *fields = new QVBoxLayout;
    fields->addWidget(paperFrame);
    fields->addWidget(marginFrame);
    fields->addWidget(orientationFrame);
    fields->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(txTest, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkGlobalChange);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(cmdAction[0]);
    buttons->addWidget(cmdAction[1]);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblErr);
    layout->addLayout(buttons);
    // The dialog grows by the error line while it shows and shrinks again.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The activated signal comes from the user's choice only, so load() can set the entry without
    // replacing the memo's own page size by the listed one.
    connect(cboPaperSize, &QComboBox::activated, this, &frmPageDlg::cboPaperSize_Click);
    for (int i = 1; i <= 2; ++i)
        connect(optOrientation[i], &QRadioButton::clicked, this, [this, i] {
            optOrientation_Click(i);
        });
    // While the user types, the input is only checked. The text is rewritten when editing ends, so
    // that a half-typed number is left alone.
    for (QLineEdit *margin : {txtLeftMargin, txtTopMargin, txtRightMargin, txtBottomMargin}) {
        connect(margin, &QLineEdit::textEdited, this, &frmPageDlg::ValidateInput);
        connect(margin, &QLineEdit::editingFinished, this, [this, margin] {
            const QString cleaned = CleanMarginText(margin->text());
            if (cleaned != margin->text()) {
                margin->setText(cleaned);
                // setText() does not send textEdited, so the cleaned text has to be checked here.
                ValidateInput();
            }
        });
    }
    connect(btnOK, &QPushButton::clicked, this, &frmPageDlg::btnOK_Click);
    connect(cmdAction[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAction[1], &QPushButton::clicked, this, [] {
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
    });
}

// Fills the fields and the sample from one page. The hidden fields get the page's exact size, even
// when the list shows an entry that only comes near it or falls back to Legal. The check comes
// after all fields are set, as it reads them together.
void frmPageDlg::load(const PageSettings &page)
{
    txtLeftMargin->setText(lengthText(page.MarginLeft));
    txtTopMargin->setText(lengthText(page.MarginTop));
    txtRightMargin->setText(lengthText(page.MarginRight));
    txtBottomMargin->setText(lengthText(page.MarginBottom));
    txtPaperWidth->setText(QString::number(page.PageWidth));
    txtPaperHeight->setText(QString::number(page.PageHeight));
    const int entry = SelectPaperEntry(page.PageWidth, page.PageHeight);
    cboPaperSize->setCurrentIndex(entry);
    resizeSample(entry);
    optOrientation[page.PageWidth > page.PageHeight ? 2 : 1]->setChecked(true);
    ValidateInput();
    // Without a text memo shown the dialog can only change the standard.
    if (!m_request.editorShown) {
        // The tick is fixed, so OK then always tries to store the standard.
        chkGlobalChange->setChecked(true);
        chkGlobalChange->setEnabled(false);
    }
}

QString frmPageDlg::sampleText() const
{
    const QString first = u"I am a blind text. Who can read this dummy text? Small but beautiful "
                          "is it, but it is a dummy text. But here, we continue with the dummy "
                          "text. Always, on and on it goes."_s;
    const QString second = u"And so it goes ever further with the dummy text, here on the page "
                           "setup dialog. Yes, even after a line break, there is a dummy text. "
                           "Small, but beautiful it is; it is dummy text."_s;
    const QString third = second
                          + u" But here we continue with the dummy text. Always, on and on it "
                            "goes. Always, on and on it goes."_s;
    QString text = first + CrLf + second + CrLf + CrLf + third;
    // Each pass doubles the text, so four passes give 16 copies, or 79 paragraphs with the empty
    // ones; showFirstPageOnly() cuts off what is too much.
    for (int i = 0; i < 4; ++i)
        text = text + CrLf + CrLf + text;
    // The text control takes a line feed per paragraph end.
    return text.replace(CrLf, u"\n"_s);
}

// Entries out of range are pulled to the nearest valid one, so -1 counts as the first. A6 gives
// 250 - 15 = 235 pixels, A3 250 + 18 = 268.
void frmPageDlg::resizeSample(int entry)
{
    const int growth = PaperList()[std::clamp(entry, 0, int(PaperList().size()) - 1)].sampleGrowth;
    txTest->setFixedHeight(m_sampleHeight + growth);
}

void frmPageDlg::cboPaperSize_Click()
{
    const int entry = cboPaperSize->currentIndex();
    if (entry < 0)
        return;
    // A newly chosen paper starts upright, matching the list's sizes. setChecked() sends no
    // clicked signal, so optOrientation_Click() does not run and swap the sides.
    optOrientation[1]->setChecked(true);
    txtPaperWidth->setText(QString::number(PaperList()[entry].width));
    txtPaperHeight->setText(QString::number(PaperList()[entry].height));
    txTest->hide();
    resizeSample(entry);
    txTest->show();
    ValidateInput();
}

// Swaps the sides only when they do not fit the chosen orientation yet. Landscape turns 11906 x
// 16838 into 16838 x 11906; a second click finds the width already larger and changes nothing. The
// margins stay with their sides.
void frmPageDlg::optOrientation_Click(int index)
{
    const int width = txtPaperWidth->text().toInt();
    const int height = txtPaperHeight->text().toInt();
    if ((index == 1 && width >= height) || (index == 2 && width <= height)) {
        txtPaperWidth->setText(QString::number(height));
        txtPaperHeight->setText(QString::number(width));
    }
    ValidateInput();
}

// The size fields hold plain twips, while the margin fields hold length texts in the ruler's unit
// and need converting. A size text that is no number gives 0. Orientation follows from the sides,
// not from the buttons: 0 for a page taller than wide, otherwise 1.
PageSettings frmPageDlg::fieldPage() const
{
    PageSettings page;
    page.MarginBottom = twipsOf(*txtBottomMargin);
    page.MarginLeft = twipsOf(*txtLeftMargin);
    page.MarginRight = twipsOf(*txtRightMargin);
    page.MarginTop = twipsOf(*txtTopMargin);
    page.PageWidth = txtPaperWidth->text().toInt();
    page.PageHeight = txtPaperHeight->text().toInt();
    page.Orientation = page.PageHeight > page.PageWidth ? 0 : 1;
    return page;
}

// The one place that decides whether OK is available. A margin must be above zero, so a field that
// CleanMarginText() set to zero blocks OK until it is filled again.
bool frmPageDlg::ValidateInput()
{
    const PageSettings page = fieldPage();
    bool valid = page.MarginLeft > 0 && page.MarginLeft <= page.PageWidth && page.MarginRight > 0
                 && page.MarginRight <= page.PageWidth && page.MarginTop > 0
                 && page.MarginTop <= page.PageHeight && page.MarginBottom > 0
                 && page.MarginBottom <= page.PageHeight;
    // A3 is exempt because its short side of 16838 twips is one more than MaxShortSide and would
    // be refused.
    if (cboPaperSize->currentIndex() != A3Entry) {
        const bool portrait = optOrientation[1]->isChecked();
        const int shortSide = portrait ? page.PageWidth : page.PageHeight;
        const int longSide = portrait ? page.PageHeight : page.PageWidth;
        valid = valid && shortSide >= 1 && shortSide <= MaxShortSide && longSide >= 1
                && longSide <= MaxLongSide;
    }
    // This has to run before the next test, because it shows or hides lblErr. That test uses
    // isHidden() rather than isVisible(), which is false for any label as long as the dialog
    // itself is not on screen, as during load().
    ApplyToPreview();
    // A page whose margins leave no room for the text cannot be laid out: it is refused too.
    valid = valid && lblErr->isHidden();
    btnOK->setEnabled(valid);
    return valid;
}

// A refused page only sets the error line; the sample keeps the last page that could be laid out.
// Margins can each fit and still be too wide together: 6000 + 6000 twips leave nothing of a width
// of 11906.
void frmPageDlg::ApplyToPreview()
{
    const PageSettings page = fieldPage();
    QString refusal = platform::DocumentLimits::Check(page);
    if (refusal.isEmpty()
        && (page.MarginLeft + page.MarginRight >= page.PageWidth
            || page.MarginTop + page.MarginBottom >= page.PageHeight))
        refusal = u"the margins leave no room for the text"_s;
    if (!refusal.isEmpty()) {
        lblErr->setText(u"The page cannot be laid out: %1."_s.arg(refusal));
        lblErr->setVisible(true);
        return;
    }
    lblErr->setVisible(false);
    // The page must be set before the text is cut, since showFirstPageOnly() takes its page breaks
    // from these settings.
    txTest->setPageSettings(page);
    showFirstPageOnly();
    // The whole sheet in view.
    const int pagePixels = std::max(1, page.PageHeight / 15);
    txTest->setZoom(std::clamp(txTest->height() * 90 / pagePixels,
                               TextControl::MinZoom,
                               TextControl::MaxZoom));
}

// Starts from the full text each time, because the text left from the last call was cut for
// another page size. Only a paragraph's top counts: one that starts on the first page stays whole
// even if it runs over the end.
void frmPageDlg::showFirstPageOnly()
{
    txTest->setText(sampleText());
    QTextDocument &document = *txTest->document();
    platform::PageLayout pages;
    pages.update(document, txTest->pageSettings());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF rect = document.documentLayout()->blockBoundingRect(block);
        if (pages.pageOf(rect.top()) > 0) {
            // From the end of the paragraph before: no empty paragraph is left behind.
            QTextCursor rest(&document);
            rest.setPosition(block.position() - 1);
            rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            rest.removeSelectedText();
            // The removal has taken this block out of the document, so the loop must not step on
            // from it.
            break;
        }
    }
}

// Reads the page back from the sample control, so callers get what was really laid out. After a
// refusal that is still the previous page, which is why OK is disabled then.
PageSettings frmPageDlg::samplePage() const
{
    PageSettings page = txTest->pageSettings();
    // A square page counts as landscape.
    page.Orientation = page.PageHeight > page.PageWidth ? 0 : 1;
    return page;
}

void frmPageDlg::btnOK_Click()
{
    // The check also brings the sample up to date, which samplePage() relies on below.
    if (!ValidateInput())
        return;
    if (chkGlobalChange->isChecked()) {
        // If storing fails, the dialog stays open, and neither the flag nor the memo's page
        // changes.
        if (!PageDialogs::StoreStandard(m_session,
                                        PS::PageDialog::Text,
                                        PS::ComposeTextStandard(samplePage())))
            return;
        GlobalSettingsChanged = true;
    }
    accept();
}

// A key that HelpKey() reports as handled ends here; others, such as Escape and Enter, keep their
// usual effect in QDialog.
void frmPageDlg::keyPressEvent(QKeyEvent *event)
{
    if (HelpSystem::HelpKey(event, HelpTopic))
        return;
    QDialog::keyPressEvent(event);
}

// The dialog lives on this function's stack, so its sample can still be read after it has closed.
// The caller's page is written only after OK, and only if the request has one.
PS::PageResult frmPageDlg::Run(MemoSession &session, const PS::PageRequest &request)
{
    PS::PageResult result;
    frmPageDlg dialog(session, request, QApplication::activeWindow());
    if (platform::ModalWait::Exec(dialog, u"pagesetup"_s) != QDialog::Accepted)
        return result;
    result.accepted = true;
    if (request.textPage)
        *request.textPage = dialog.samplePage();
    result.GlobalSettingsChanged = dialog.GlobalSettingsChanged;
    return result;
}

} // namespace qx
