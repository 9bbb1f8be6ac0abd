/*
 * Runs the about box for the exact key "About" and hands a tool with any other key to
 * CommandOwners::NotAvailableYet instead.
 */
#include "OptionsCommands.h"
#include "CommandOwners.h"

#include <features/options/frmAbout.h>
#include <platform/commandbars/CommandTool.h>

using namespace Qt::StringLiterals;

namespace qx::OptionsCommands {

void Run(QWidget *mainWindow, platform::CommandTool &tool)
{
    if (tool.key() != u"About"_s) {
        CommandOwners::NotAvailableYet(tool);
        return;
    }
    frmAbout about(mainWindow);
    about.Init(frmAbout::AboutBox);
}

} // namespace qx::OptionsCommands
