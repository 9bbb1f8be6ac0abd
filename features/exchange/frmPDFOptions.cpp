/*
 * Shows an editor's PDF protection as passwords, two choice lists and two check boxes, and writes
 * it back on OK. Loading splits the permission flags into list rows and ticks; accepting adds them
 * up again, and the two directions must agree row for row. Each password field belongs to a check
 * box, and unticking the box empties the field, so the field texts alone tell which passwords are
 * set. The editor is touched only while loading and on an accepted OK.
 */
#include "frmPDFOptions.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalText.h>
#include <core/HelpSystem.h>
#include <core/MainWindowHook.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using platform::print::PdfSecurity;
namespace P = platform::print;

constexpr int HelpTopic = 1300;
constexpr int ExclamationOk = 48;

// The values are row positions in cboPrinting, so they must follow the order of the entries that
// createControls() puts into the list.
enum PrintingChoice { PrintNone = 0, PrintLow = 1, PrintHigh = 2 };
// Row positions in cboChangesAllowed, bound to the order of its entries in the same way.
enum ChangesChoice {
    ChangesNone = 0,
    ChangesPages = 1,
    ChangesFillForms = 2,
    ChangesComments = 3,
    ChangesAnyButExtracting = 4,
};
// The last row of the list stands for three permissions together; form filling has a flag of its
// own that is not named here.
constexpr int AnyButExtracting = P::PdfCommentAndFill | P::PdfAssemble | P::PdfModifyOther;

// High resolution wins when both printing flags are set, since the list can show one row only.
int printingChoiceOf(int flags)
{
    if (flags & P::PdfPrintHighResolution)
        return PrintHigh;
    if (flags & P::PdfPrintLowResolution)
        return PrintLow;
    return PrintNone;
}

// Goes from the widest choice to the narrowest, because a wide choice contains flags that a
// narrower test would also match. The first test needs all three flags: PdfCommentAndFill with
// PdfAssemble but without PdfModifyOther falls through to ChangesComments, and an OK then writes
// PdfCommentAndFill alone of these.
int changesChoiceOf(int flags)
{
    if ((flags & AnyButExtracting) == AnyButExtracting)
        return ChangesAnyButExtracting;
    if (flags & P::PdfCommentAndFill)
        return ChangesComments;
    if (flags & P::PdfFillForms)
        return ChangesFillForms;
    if (flags & P::PdfAssemble)
        return ChangesPages;
    return ChangesNone;
}

} // namespace

bool frmPDFOptions::Init(platform::TextControl &editor)
{
    frmPDFOptions dialog(editor, Global::MainWindow());
    return platform::ModalWait::Exec(dialog, u"frmPDFOptions"_s) == QDialog::Accepted;
}

// The order matters: the controls must exist before they are connected, and Form_Load() fills them
// last. The check boxes are connected through clicked, which setChecked() does not emit, so
// loading a password does not run the handlers that would clear it.
frmPDFOptions::frmPDFOptions(platform::TextControl &editor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                              | Qt::WindowCloseButtonHint)
    , m_editor(editor)
{
    setObjectName(u"frmPDFOptions"_s);
    setWindowTitle(u"PDF Export Security Settings"_s);
    createControls();
    setFixedSize(platform::twipsToPixels(7800), platform::twipsToPixels(5850));
    connect(chkUserPassword, &QCheckBox::clicked, this, &frmPDFOptions::chkUserPassword_Click);
    connect(chkMasterPassword, &QCheckBox::clicked, this, &frmPDFOptions::chkMasterPassword_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPDFOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [] { HelpSystem::ShowHelp(HelpTopic, u"Main"_s); });
    Form_Load();
}

// Creates the widgets first and lays them out afterwards. The widgets start as children of the
// dialog; the grid set on the group box then takes those of the permissions over as the box's
// children.
void frmPDFOptions::createControls()
{
    const auto passwordField = [this](const QString &name) {
        // Shown as dots: nobody looking over the shoulder reads it.
        auto *field = new QLineEdit(this);
        field->setObjectName(name);
        field->setEchoMode(QLineEdit::Password);
        return field;
    };
    const auto checkBox = [this](const QString &name, const QString &caption) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(name);
        return box;
    };

    chkUserPassword = checkBox(u"chkUserPassword"_s, u" Password required to &open the PDF document."_s);
    txtUserPassword = passwordField(u"txtUserPassword"_s);
    auto *userLabel = new QLabel(u"* Password to open the PDF &document:"_s, this);
    userLabel->setBuddy(txtUserPassword);
    auto *infoIcon = new QLabel(this);
    infoIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    auto *note = new QLabel(u"* If this option is enabled, the password is required to open the PDF document."_s,
                            this);
    note->setWordWrap(true);

    auto *permissions = new QGroupBox(u"Permissions"_s, this);
    chkMasterPassword = checkBox(u"chkMasterPassword"_s, u" &Restrict editing and printing of document."_s);
    txtMasterPassword = passwordField(u"txtMasterPassword"_s);
    auto *masterLabel = new QLabel(u"&Authorization password:"_s, this);
    masterLabel->setBuddy(txtMasterPassword);
    cboPrinting = new QComboBox(this);
    cboPrinting->setObjectName(u"cboPrinting"_s);
    Global::FillListFromString(cboPrinting, u"None|Low Resolution (150 dpi)|High Resolution"_s);
    auto *printingLabel = new QLabel(u"Pri&nting allowed:"_s, this);
    printingLabel->setBuddy(cboPrinting);
    cboChangesAllowed = new QComboBox(this);
    cboChangesAllowed->setObjectName(u"cboChangesAllowed"_s);
    Global::FillListFromString(cboChangesAllowed,
                               u"None|Inserting, Deleting, And Rotating Pages|Filling In Form Fields And Sign|"
                               u"Commenting, Filling In Form Fields, And Sign|Any Except Extracting Pages"_s);
    auto *changesLabel = new QLabel(u"Changes allo&wed:"_s, this);
    changesLabel->setBuddy(cboChangesAllowed);
    chkAllowExtractContents = checkBox(u"chkAllowExtractContents"_s,
                                       u" &Enable copying of text, images, and other content"_s);
    chkAllowContentAccessibility = checkBox(
            u"chkAllowContentAccessibility"_s,
            u" Enable text access for screen reader devices for &visually impaired"_s);

    cmdOK = new QPushButton(u"&Ok"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(u"Cancel"_s, this);
    // Cancel and Help share one object name and differ by their "Index" property, so a search by
    // name alone cannot tell them apart.
    cmdCancel->setObjectName(u"cmdAction"_s);
    cmdCancel->setProperty("Index", 0);
    cmdHelp = new QPushButton(u"Help <F1>"_s, this);
    cmdHelp->setObjectName(u"cmdAction"_s);
    cmdHelp->setProperty("Index", 1);
    // Keeps Help from becoming the default button when it has the focus.
    cmdHelp->setAutoDefault(false);

    auto *grid = new QGridLayout(permissions);
    grid->addWidget(chkMasterPassword, 0, 0, 1, 2);
    grid->addWidget(masterLabel, 1, 0);
    grid->addWidget(txtMasterPassword, 1, 1);
    grid->addWidget(printingLabel, 2, 0);
    grid->addWidget(cboPrinting, 2, 1);
    grid->addWidget(changesLabel, 3, 0);
    grid->addWidget(cboChangesAllowed, 3, 1);
    grid->addWidget(chkAllowExtractContents, 4, 0, 1, 2);
    grid->addWidget(chkAllowContentAccessibility, 5, 0, 1, 2);

    auto *userRow = new QHBoxLayout;
    userRow->addWidget(userLabel);
    userRow->addWidget(txtUserPassword, 1);
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(infoIcon, 0, Qt::AlignTop);
    noteRow->addWidget(note, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkUserPassword);
    layout->addLayout(userRow);
    layout->addLayout(noteRow);
    layout->addWidget(permissions, 1);
    layout->addLayout(buttons);
}

// Ticks each box exactly when its password is not empty, and enables what depends on it. The
// permissions are shown even without an authorization password, only disabled.
void frmPDFOptions::Form_Load()
{
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
    // What cannot be read shows as unset.
    PdfSecurity security;
    platform::IgnoreErrors([&] { security = m_editor.pdfSecurity(); });
    chkUserPassword->setChecked(!security.UserPassword.isEmpty());
    txtUserPassword->setText(security.UserPassword);
    txtUserPassword->setEnabled(chkUserPassword->isChecked());
    chkMasterPassword->setChecked(!security.OwnerPassword.isEmpty());
    txtMasterPassword->setText(security.OwnerPassword);
    // Comes after both fields have taken their text; the permissions are still read from the same
    // record below.
    security.forgetPasswords();
    cboPrinting->setCurrentIndex(printingChoiceOf(security.Permissions));
    cboChangesAllowed->setCurrentIndex(changesChoiceOf(security.Permissions));
    chkAllowContentAccessibility->setChecked(security.Permissions & P::PdfScreenReaders);
    chkAllowExtractContents->setChecked(security.Permissions & P::PdfCopyContent);
    enablePermissions(chkMasterPassword->isChecked());
}

// Clears the field in both directions: ticking starts with an empty password, unticking drops the
// old one. cmdOK_Click() relies on this, as it takes the field's text without asking for the box.
void frmPDFOptions::chkUserPassword_Click()
{
    txtUserPassword->clear();
    txtUserPassword->setEnabled(chkUserPassword->isChecked());
}

// Drops the password as above, while the permission choices survive being switched off and on
// again.
void frmPDFOptions::chkMasterPassword_Click()
{
    txtMasterPassword->clear();
    enablePermissions(chkMasterPassword->isChecked());
}

// chkMasterPassword is left out of the list, since it must stay usable to switch the group on
// again.
void frmPDFOptions::enablePermissions(bool on)
{
    // Disabled permission controls keep their values.
    for (QWidget *control : std::initializer_list<QWidget *>{txtMasterPassword,
                                                             cboPrinting,
                                                             cboChangesAllowed,
                                                             chkAllowExtractContents,
                                                             chkAllowContentAccessibility})
        control->setEnabled(on);
}

// The reverse of printingChoiceOf() and changesChoiceOf(). Each flag is added at most once, which
// equals combining the bits as long as no two constants share one. A list without a current row
// adds nothing. High resolution printing with form filling and screen readers ticked gives
// PdfPrintHighResolution + PdfFillForms + PdfScreenReaders.
int frmPDFOptions::shownPermissions() const
{
    int flags = 0;
    switch (cboPrinting->currentIndex()) {
    case PrintHigh:
        flags += P::PdfPrintHighResolution;
        break;
    case PrintLow:
        flags += P::PdfPrintLowResolution;
        break;
    default:
        break;
    }
    switch (cboChangesAllowed->currentIndex()) {
    case ChangesAnyButExtracting:
        flags += AnyButExtracting;
        break;
    case ChangesComments:
        flags += P::PdfCommentAndFill;
        break;
    case ChangesFillForms:
        flags += P::PdfFillForms;
        break;
    case ChangesPages:
        flags += P::PdfAssemble;
        break;
    default:
        break;
    }
    if (chkAllowContentAccessibility->isChecked())
        flags += P::PdfScreenReaders;
    if (chkAllowExtractContents->isChecked())
        flags += P::PdfCopyContent;
    return flags;
}

// Only shows the message; the caller returns right after it, so the dialog stays open with its
// entries intact.
void frmPDFOptions::refuse(const QString &prompt)
{
    Global::ShowMsg(prompt, ExclamationOk, windowTitle());
}

// Checks everything before anything is written. The first two checks ensure that a ticked box has
// a password, so the comparison below never meets two empty texts: "abc" in both fields is refused
// there, while one password alone is accepted.
void frmPDFOptions::cmdOK_Click()
{
    const QString user = txtUserPassword->text();
    const QString master = txtMasterPassword->text();
    if (chkUserPassword->isChecked() && user.isEmpty())
        return refuse(u"Enter a password to open the PDF document."_s);
    if (chkMasterPassword->isChecked() && master.isEmpty())
        return refuse(u"Enter an authorization password in order to prevent others from making "
                      u"changes to these settings."_s);
    if (chkUserPassword->isChecked() && chkMasterPassword->isChecked() && user == master)
        return refuse(u"Main user and passwords must be unique. Enter either a principal or as an "
                      u"authorized password to another password."_s);
    // The flags are written whatever the state of the authorization password.
    PdfSecurity security;
    security.UserPassword = user;
    security.OwnerPassword = master;
    security.Permissions = shownPermissions();
    platform::IgnoreErrors([&] { m_editor.setPdfSecurity(security); });
    // The record is a local copy; its passwords are dropped as soon as the editor has been given
    // them.
    security.forgetPasswords();
    accept();
}

// The help key is tried first; other keys go on to QDialog, which handles Enter and Escape.
void frmPDFOptions::keyPressEvent(QKeyEvent *event)
{
    if (HelpSystem::HelpKey(event, HelpTopic))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace qx
