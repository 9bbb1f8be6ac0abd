/*
 * Hands the memo window with its current node's key and text to the export wizard; null does
 * nothing.
 */
#include "ImportExportCommands.h"

#include <features/exchange/wizExport.h>
#include <memowindow/frmMemo.h>

namespace qx::ImportExportCommands {

void RunExportWizard(frmMemo *memo, QWidget *parent)
{
    if (memo)
        wizExport::Run({memo, memo->aktNode.Key, memo->aktNode.Text}, parent);
}

} // namespace qx::ImportExportCommands
