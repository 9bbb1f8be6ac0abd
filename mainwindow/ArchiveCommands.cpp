/*
 * Maps the key of an archive tool to the matching method of the current memo window and calls it;
 * without such a window, or with an unknown key, nothing happens.
 */
#include "ArchiveCommands.h"

#include <core/Global.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandTool.h>

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace qx::ArchiveCommands {

void Run(platform::CommandTool &tool)
{
    frmMemo *memo = Global::CurrentMemoWindow;
    if (!memo)
        return;
    using Wrapper = void (frmMemo::*)();
    // Built once, at the first call with a memo window open. archAdd is not in the table because
    // two keys lead to it.
    static const QHash<QString, Wrapper> wrappers{
            {u"archOpen"_s, &frmMemo::archOpen},
            {u"archSave"_s, &frmMemo::archSave},
            {u"archCheckIn"_s, &frmMemo::archCheckIn},
            {u"archCheckOut"_s, &frmMemo::archCheckOut},
            {u"archSendMail"_s, &frmMemo::archSendMail},
            {u"archCheckCancel"_s, &frmMemo::archCheckCancel},
            {u"archDel"_s, &frmMemo::archDel},
            {u"archInfo"_s, &frmMemo::archInfo},
    };
    if (const auto found = wrappers.constFind(tool.key()); found != wrappers.cend())
        (memo->*found.value())();
    else if (tool.key() == u"archAdd"_s || tool.key() == u"SubArchiv"_s)
        memo->archAdd();
}

} // namespace qx::ArchiveCommands
