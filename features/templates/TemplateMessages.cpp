/*
 * Shows the template dialogs' messages and turns the answers into a bool. CheckNames and
 * ConfirmOverwrite decide whether the caller may go on; the other two only report. Nothing here
 * touches files or keeps state.
 */
#include "TemplateMessages.h"

#include "TemplateFiles.h"

#include <core/GlobalMessages.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::TemplateMessages {

bool CheckNames(const QString &group, const QString &title)
{
    // Comes first because IsValidTitle refuses blank names too and would bring up the wrong
    // message. Trimming serves the test only; the caller's names keep their outer spaces.
    if (group.trimmed().isEmpty() || title.trimmed().isEmpty()) {
        Global::ShowMsg(u"Groups and template title must consist of at least one character."_s,
                        vbInformation,
                        u"Name is too short."_s);
        return false;
    }
    if (!TemplateFiles::IsValidGroupName(group) || !TemplateFiles::IsValidTitle(title)) {
        Global::ShowMsg(
                u"You have used invalid characters.\r\n\r\nNumbers, letters and spaces may be used."_s,
                vbExclamation,
                u"Use of invalid characters."_s);
        return false;
    }
    return true;
}

bool ConfirmOverwrite()
{
    // Any answer other than Yes counts as a refusal.
    return Global::ShowMsg(
                   u"A template with the same name in that group already exists. Would you like to replace the template?"_s,
                   vbYesNoQuestion,
                   u"Overwrite Template?"_s)
           == vbYes;
}

void GroupNotCreated(const QString &folder)
{
    // The detail text is HTML, so a folder name with "&" or "<" must be escaped to show as it is.
    Global::ShowMsg(u"The Template Group could not be created.\r\rAccess was denied."_s,
                    vbExclamation,
                    u"Please check your settings."_s,
                    {},
                    0,
                    0,
                    u"Non existing path: <br><br>"_s + folder.toHtmlEscaped());
}

void FileFailed(const QString &title, const QString &why)
{
    Global::ShowMsg(why, vbExclamation, title);
}

} // namespace qx::TemplateMessages
