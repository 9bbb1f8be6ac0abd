/*
 * Turns the parameter of a template menu entry into a file path and has the memo window make a
 * memo from it, after checks of window, type and path that each end the command before the open
 * memo is touched.
 */
#include "TemplateCommands.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalText.h>
#include <features/templates/TemplateFiles.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandTool.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::TemplateCommands {

namespace {

namespace MC = MemoContent;

constexpr int ExclamationOk = 48;
constexpr int DocumentLocked = 1;

} // namespace

void NewMemoFromTemplate(frmMemo *memo, const platform::CommandTool &Command)
{
    if (!memo)
        return;
    const QString parameter = Command.Parameter().toString();
    // Fields count from 1: "Letters|Offer|.abc" gives the group "Letters", the title "Offer" and
    // the extension ".abc".
    const QString extension = Global::GetField(parameter, 3, u"|"_s);
    const int type = TemplateFiles::TypeOfExtension(extension);
    // PDF templates and other files make nothing, and the open memo is left as it is.
    if (type != MC::TextMemo && type != MC::CalcMemo && type != MC::CodeMemo)
        return;
    const QString path = TemplateFiles::TemplatePath(Global::VorlPath,
                                                     Global::GetField(parameter, 1, u"|"_s),
                                                     Global::GetField(parameter, 2, u"|"_s),
                                                     extension);
    // An empty path stands for a template that was not found; the message quotes the whole
    // parameter.
    if (path.isEmpty()) {
        Global::ShowMsg(u"This template does not lie in the template folder:\r"_s + parameter,
                        ExclamationOk,
                        u"New Memo from Template"_s);
        return;
    }
    // nTextControls is read only after the memo was made, so a failed creation leaves the lock
    // mode alone.
    if (memo->NewMemoFromFile(type, path, {}, {}) && memo->nTextControls > 0)
        memo->SetDockLockMode(DocumentLocked);
}

} // namespace qx::TemplateCommands
