#include "ImportExportCommands.h"

#include "CommandOwners.h"

#include <features/exchange/wizExport.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandTool.h>

namespace qx::ImportExportCommands {

void Run(frmMemo *memo, platform::CommandTool &tool, QWidget *parent)
{
    if (tool.key() != u"ExportAssist") {
        CommandOwners::NotAvailableYet(tool);
        return;
    }
    if (memo)
        wizExport::Run({memo, memo->aktNode.Key, memo->aktNode.Text}, parent);
}

} // namespace qx::ImportExportCommands
