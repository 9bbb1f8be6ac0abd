// The PDF security dialog: what it shows of the editor's protection, what OK writes back and
// what it refuses.
#include <features/exchange/frmPDFOptions.h>

#include <platform/print/PdfSecurity.h>
#include <platform/textcontrol/TextControl.h>

#include <core/FakeMainWindow.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace P = platform::print;

namespace {

// The editor holds the protection between dialogs. A dialog reads it when it is built and writes
// it back on OK, so a test sets up the editor first and looks at it afterwards.
class PdfOptionsDialog : public ::testing::Test
{
protected:
    test::FakeMainWindow mainWindow;
    platform::TextControl editor;
};

} // namespace

TEST_F(PdfOptionsDialog, WithoutProtectionEverythingIsOffAndDisabled)
{
    frmPDFOptions dialog(editor);
    EXPECT_FALSE(dialog.chkUserPassword->isChecked());
    EXPECT_FALSE(dialog.chkMasterPassword->isChecked());
    // The four controls for permissions depend on the authorization password, not on the one for
    // opening: ticking chkMasterPassword enables them, as the next test shows.
    for (QWidget *control : std::initializer_list<QWidget *>{dialog.txtUserPassword,
                                                             dialog.txtMasterPassword,
                                                             dialog.cboPrinting,
                                                             dialog.cboChangesAllowed,
                                                             dialog.chkAllowExtractContents,
                                                             dialog.chkAllowContentAccessibility})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_EQ(dialog.txtUserPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.txtMasterPassword->echoMode(), QLineEdit::Password);
}

TEST_F(PdfOptionsDialog, TheChoicesGiveTheirFlagsAndReopenAsChosen)
{
    const struct
    {
        const char *name;
        int printing;
        int changes;
        bool copying;
        bool screenReaders;
        // The permissions as one sum of bits. 125 is 64+32+16+8+4+1, so the highest choices
        // include neither the 2 of filling in forms nor the 128 of low resolution. Reopening has
        // to find the choices again from such sums, in the first case printing 2 and not 1.
        int flags;
    } cases[] = {
            {"all but extracting pages", 2, 4, true, true, 125},
            {"commenting", 0, 3, false, false, 1},
            {"filling in forms", 0, 2, false, false, 2},
            {"pages", 0, 1, false, false, 8},
            {"low resolution", 1, 0, false, false, 128},
            {"copying only", 0, 0, true, false, 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The editor is shared by all cases, and the protection of the case before would otherwise
        // show up in the new dialog.
        editor.setPdfSecurity({});
        {
            // The inner block destroys this dialog before the second one is built, so reopened can
            // know only what the editor holds.
            frmPDFOptions dialog(editor);
            // Ticked by a click as a user would do it, before the choices, because the permission
            // controls are disabled until then.
            dialog.chkMasterPassword->click();
            dialog.txtMasterPassword->setText(u"Chef"_s);
            dialog.cboPrinting->setCurrentIndex(c.printing);
            dialog.cboChangesAllowed->setCurrentIndex(c.changes);
            dialog.chkAllowExtractContents->setChecked(c.copying);
            dialog.chkAllowContentAccessibility->setChecked(c.screenReaders);
            dialog.cmdOK->click();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
        EXPECT_EQ(editor.pdfSecurity().Permissions, c.flags);
        EXPECT_EQ(editor.pdfSecurity().OwnerPassword, u"Chef"_s);
        EXPECT_EQ(editor.pdfSecurity().UserPassword, QString());

        frmPDFOptions reopened(editor);
        EXPECT_EQ(reopened.cboPrinting->currentIndex(), c.printing);
        EXPECT_EQ(reopened.cboChangesAllowed->currentIndex(), c.changes);
        EXPECT_EQ(reopened.chkAllowExtractContents->isChecked(), c.copying);
        EXPECT_EQ(reopened.chkAllowContentAccessibility->isChecked(), c.screenReaders);
        EXPECT_TRUE(reopened.cboPrinting->isEnabled());
    }
}

TEST_F(PdfOptionsDialog, OkRefusesMissingAndEqualPasswordsAndStaysOpen)
{
    const struct
    {
        const char *name;
        bool user;
        QString userPassword;
        bool master;
        QString masterPassword;
        QString refusal; // empty: accepted
    } cases[] = {
            {"no open password", true, {}, false, {}, u"Enter a password to open the PDF document."_s},
            {"no authorization password", false, {}, true, {},
             u"Enter an authorization password in order to prevent others from making changes to "
             u"these settings."_s},
            {"the same password twice", true, u"Geheim"_s, true, u"Geheim"_s,
             u"Main user and passwords must be unique. Enter either a principal or as an "
             u"authorized password to another password."_s},
            {"passwords that differ in case", true, u"Geheim"_s, true, u"geheim"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fields are open password, authorization password and permissions. Each case
        // therefore begins with the first box ticked and the second one not, and "alt" shows later
        // whether a refused OK has written something.
        editor.setPdfSecurity({u"alt"_s, {}, P::PdfCopyContent});
        test::MsgBoxAnswers answers;
        // The message box is modal, so its answer has to be ready before OK is clicked. An
        // accepted case prepares none and checks that no box came.
        if (!c.refusal.isEmpty())
            answers.answer(1);
        frmPDFOptions dialog(editor);
        // A click toggles, so the box is clicked only where its state differs from the wanted one.
        // In the first case it is ticked already and just the text has to go.
        if (dialog.chkUserPassword->isChecked() != c.user)
            dialog.chkUserPassword->click();
        else if (c.user)
            dialog.txtUserPassword->clear();
        if (dialog.chkMasterPassword->isChecked() != c.master)
            dialog.chkMasterPassword->click();
        // The texts are set after the clicks, because unticking a box empties its field.
        dialog.txtUserPassword->setText(c.userPassword);
        dialog.txtMasterPassword->setText(c.masterPassword);
        dialog.cmdOK->click();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(editor.pdfSecurity().UserPassword, c.userPassword);
            EXPECT_EQ(editor.pdfSecurity().OwnerPassword, c.masterPassword);
            EXPECT_TRUE(answers.shown().isEmpty());
        } else {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            ASSERT_EQ(answers.shown().size(), 1);
            EXPECT_EQ(answers.shown().first().prompt, c.refusal);
            EXPECT_EQ(answers.shown().first().title, u"PDF Export Security Settings"_s);
            // The checks come before the writing: the old password is still there after a refusal,
            // not a half-changed protection.
            EXPECT_EQ(editor.pdfSecurity().UserPassword, u"alt"_s);
        }
    }
}

TEST_F(PdfOptionsDialog, CancelLeavesTheProtectionAsItWasAndUntickingEmptiesAField)
{
    editor.setPdfSecurity({u"offen"_s, u"chef"_s, P::PdfPrintHighResolution});
    test::MsgBoxAnswers answers;
    // Init blocks while the dialog is open, so the steps are handed over beforehand. The cast
    // holds because Init opens no other dialog in this test.
    answers.answerWith([](QDialog &dialog) {
        auto &options = static_cast<frmPDFOptions &>(dialog);
        options.chkUserPassword->click();
        EXPECT_TRUE(options.txtUserPassword->text().isEmpty());
        EXPECT_FALSE(options.txtUserPassword->isEnabled());
        options.chkMasterPassword->click();
        // Disabled permission controls keep their values.
        EXPECT_EQ(options.cboPrinting->currentIndex(), 2);
        EXPECT_FALSE(options.cboPrinting->isEnabled());
        options.cmdCancel->click();
    });
    // Init tells by its result whether OK was chosen. The handler has changed both boxes by then,
    // yet the editor keeps passwords and permissions.
    EXPECT_FALSE(frmPDFOptions::Init(editor));
    EXPECT_EQ(editor.pdfSecurity().UserPassword, u"offen"_s);
    EXPECT_EQ(editor.pdfSecurity().OwnerPassword, u"chef"_s);
    EXPECT_EQ(editor.pdfSecurity().Permissions, int(P::PdfPrintHighResolution));
}
