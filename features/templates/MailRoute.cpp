/*
 * Hands a finished mail to a program outside this one and tells the caller whether the handover
 * worked, not whether the mail was sent. Send reads the setting anew for each mail, so a change
 * counts from the next one. One route passes subject, body and attachment in a single call; the
 * other writes the body to a file first and passes its path inside one text of separated fields.
 * That text holds together only if no field contains the separator, which is why names and
 * subjects are stripped of it.
 */
#include "MailRoute.h"

#include <core/FileHandling.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalCompanions.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalTempFolder.h>
#include <core/ProgramFolder.h>
#include <platform/mail/MailComposer.h>
#include <platform/shell/ShellExecute.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::MailRoute {

namespace {

constexpr int Exclamation = 48;
const QString FieldSeparator = u"¿"_s;
// A message text travels inside the composer's mailto address, which one argument must hold.
constexpr qsizetype MaxComposerBody = 100000;

bool sendThroughComposer(const Mail &mail)
{
    // A body of exactly 100000 UTF-16 units still goes through; one unit more is refused before a
    // program is started.
    if (mail.body.size() > MaxComposerBody) {
        Global::ShowMsg(u"The memo is too long to be put into the message text. Please send it "
                        "as an attachment."_s,
                        Exclamation,
                        u"E-mail not possible."_s);
        return false;
    }
    // Named as the address the composer was asked to open.
    QString shown = u"mailto:?subject="_s + mail.subject;
    // This text serves the failure message alone, so the body is left out and nothing in it is
    // percent-encoded.
    if (!mail.attachment.isEmpty())
        shown += u"&attach="_s + mail.attachment;
    // The callback holds its own copy of the address, so it does not depend on this function still
    // running. A false result is the other case, reported below.
    if (platform::mail::Compose({mail.subject, mail.body, mail.attachment}, [shown] {
            Global::Trap(u"E-mail"_s, [&] {
                FileHandling::ReportOpenFailure(shown, platform::shell::SeNoAssociation);
            });
        }))
        return true;
    Global::ShowMsg(u"The desktop's mail program could not be started (xdg-email)."_s,
                    Exclamation,
                    u"E-mail not possible."_s);
    return false;
}

bool sendThroughMailProgram(const Mail &mail)
{
    QString bodyFile;
    // Without a body no file is written, and the last field of the parameter text stays empty.
    if (!mail.body.isEmpty()) {
        if (!Global::EnsureTempFolder())
            return false;
        // The name is appended without a slash, so TempFolder has to end with one; ProgramFolder
        // below gets its slash here.
        bodyFile = Global::TempFolder + u"~tm"_s;
        if (!FileHandling::WriteTextFile(bodyFile, mail.body)) {
            Global::ShowMsg(u"The message text could not be written:\r"_s + bodyFile,
                            Exclamation,
                            u"E-mail not possible."_s);
            return false;
        }
    }
    const QString program = Global::ProgramFolder() + u"/SendMail"_s;
    // As with ShellExecute, a result above 32 means that the program was started, and lower values
    // are error codes.
    return Global::ShellOpen(program,
                             ParameterText(mail.attachment, mail.subject, bodyFile),
                             u"Open"_s,
                             Global::ProgramStart::Trusted)
           > 32;
}

} // namespace

Route ChooseRoute()
{
    // A missing setting counts as 0 and so leads to the composer, as does any value other than 1.
    return Global::ReadSetting(u"UseMAPI"_s, 0).toInt() == 1 ? Route::MailProgram : Route::Composer;
}

QString AttachmentName(const QString &title)
{
    QString name = title;
    // 0x00BF is "¿", the field separator. A title "A/B: x" becomes "A_B_ x".
    for (const QChar c : {QChar(u'\\'), QChar(u'/'), QChar(u':'), QChar(0x00BF)})
        name.replace(c, u'_');
    return name.isEmpty() ? u"Document"_s : name;
}

// For the attachment "/t/a.pdf", the subject "Hi" and no body the result is "~|¿¿/t/a.pdf¿Hi¿".
// Only the subject is cleaned here, so the attachment's path has to come without the separator.
QString ParameterText(const QString &attachment, const QString &subject, const QString &bodyFile)
{
    QString cleanSubject = subject;
    cleanSubject.remove(FieldSeparator);
    return u"~|"_s + FieldSeparator + FieldSeparator + attachment + FieldSeparator + cleanSubject
           + FieldSeparator + bodyFile;
}

bool Send(const Mail &mail)
{
    return ChooseRoute() == Route::MailProgram ? sendThroughMailProgram(mail)
                                               : sendThroughComposer(mail);
}

} // namespace qx::MailRoute
