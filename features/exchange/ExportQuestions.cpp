/*
 * Settles the PDF protection and the file format before a text document is exported, and clears
 * the passwords afterwards. The protection question leaves its result in the editor's PDF security
 * settings, either through the options dialog or by emptying them. PasswordsOfOneExport works on
 * the same settings when it goes out of scope, so it has to end before the editor does.
 */
#include "ExportQuestions.h"

#include "frmPDFOptions.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/IMainWindow.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::ExportQuestions {

namespace {

using platform::TextControl;

enum : int {
    YesNoCancelQuestionSecondDefault = 291,
    AnswerYes = 6,
    AnswerNo = 7,
};

const QString ProtectionDetails
        = u"Per password, you may restrict access to an Adobe document in order to block certain "
          u"functions (e.g. Print or Edit).<br><br>The PDF document can have two different "
          u"passwords: one password to open, and one password for the printing and handling "
          u"restriction.<br><br><b>Important:</b>If you have forgotten a password, there is no "
          u"possibility to reset the exported PDF document. For more information about Acrobat "
          u"Reader, please visit the website of the manufacturer"_s;
const QString PdfReaderMakerAddress = u"https://www.adobe.com"_s;

QPixmap mainWindowPicture(const QString &key)
{
    IMainWindow *main = Global::MainWindowInterface();
    return main ? main->img32x32(key) : QPixmap();
}

} // namespace

bool AskForProtection(TextControl &editor)
{
    return AskForProtection(editor, u"Would you like to create a secure PDF?"_s);
}

bool AskForProtection(TextControl &editor, const QString &title)
{
    const int answer = Global::ShowMsg(
            u"Would you like to protect the PDF document with an access protection?"_s,
            YesNoCancelQuestionSecondDefault,
            title,
            {},
            0,
            0,
            ProtectionDetails + u" ("_s + PdfReaderMakerAddress + u")."_s,
            false,
            mainWindowPicture(u"PDFSec"_s));
    if (answer == AnswerYes)
        return frmPDFOptions::Init(editor);
    // An answer other than Yes or No counts as Cancel and leaves the editor's settings untouched.
    if (answer != AnswerNo)
        return false;
    // Empty settings replace those that an earlier export may have left in the editor.
    editor.setPdfSecurity({});
    return true;
}

int FormatForPath(int format, const QString &path)
{
    // Both endings are five characters long; a shorter path is compared whole and keeps the given
    // format.
    const QString ending = path.right(5).toLower();
    return ending == u".docx" || ending == u".dotx" ? int(TextControl::FormatDocx) : format;
}

PasswordsOfOneExport::~PasswordsOfOneExport()
{
    // An exception that left a destructor would end the program, so errors stop here. The settings
    // are changed in a local variable and must be set again to reach the editor.
    platform::IgnoreErrors([&] {
        TextControl::PdfSecurity security = m_editor.pdfSecurity();
        security.forgetPasswords();
        m_editor.setPdfSecurity(security);
    });
}

} // namespace qx::ExportQuestions
