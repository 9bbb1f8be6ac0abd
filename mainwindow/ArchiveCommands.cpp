#include "ArchiveCommands.h"
#include "CommandOwners.h"

#include <core/Global.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandTool.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::ArchiveCommands {

void Run(platform::CommandTool &tool)
{
    if (tool.key() != u"archAdd"_s && tool.key() != u"SubArchiv"_s) {
        CommandOwners::NotAvailableYet(tool);
        return;
    }
    if (frmMemo *memo = Global::CurrentMemoWindow)
        memo->archAdd();
}

} // namespace qx::ArchiveCommands
