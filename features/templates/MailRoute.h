// How a mail leaves the program: through the desktop's mail program (xdg-email), where the
// user completes and sends it, or, with the setting "UseMAPI" at 1, through our own "SendMail"
// program beside the program file, which gets one parameter text.
#pragma once

#include <QString>

namespace qx::MailRoute {

enum class Route { Composer, MailProgram };
Route ChooseRoute();

// The name of an attachment made from a title: every "\", "/", ":" and "¿" becomes "_", so
// that the file lies in the temp folder and the parameter text keeps its fields; "Document"
// for an empty title.
QString AttachmentName(const QString &title);

// The mail program's parameter text: "~|", an empty field, the attachment, the subject without
// "¿" and the body file, separated by "¿".
QString ParameterText(const QString &attachment, const QString &subject, const QString &bodyFile);

struct Mail
{
    QString subject;
    QString body;       // plain text, "" for none
    QString attachment; // a file in the temp folder, "" for none
};

// Hands the mail over by the chosen route; false (after saying why) when it could not be.
bool Send(const Mail &mail);

} // namespace qx::MailRoute
