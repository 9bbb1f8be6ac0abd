#include "TableDialogs.h"
#include "TextMemoHost.h"
#include "frmTableInsert.h"
#include "frmText2Table.h"

#include <platform/commandbars/CommandTool.h>
#include <platform/textcontrol/TextControl.h>

namespace qx::TableDialogs {

TextCommandEnd Run(TextMemoHost &host, platform::CommandTool &Command)
{
    // Owned by the window the memo's editor stands in: the main window.
    QWidget *owner = host.rtfText().window();
    if (Command.key() == u"MakeTable") {
        frmTableInsert dialog(host.rtfText(), owner);
        dialog.Init();
    } else if (Command.key() == u"ConvertText2Table") {
        frmText2Table dialog(host, owner);
        dialog.Init();
    }
    return TextCommandEnd::Common;
}

} // namespace qx::TableDialogs
