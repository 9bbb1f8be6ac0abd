// The command "Options": the options dialog over the main window and its open memo windows.
#pragma once

#include <features/options/OptionsServices.h>

namespace qx {

class frmMDI;
namespace platform {
class CommandTool;
}

namespace OptionsCommand {

// What the dialog changes in the main window's open memo windows.
OptionsServices ServicesOf(frmMDI &mdi);

// Opens the options dialog modally over the main window.
void Run(frmMDI &mdi);

// The commands of the options owner: "Options" opens the dialog; the owner's other commands
// (the about box, the start-up list's moves) are not built here and say so.
void Command(frmMDI &mdi, platform::CommandTool &tool);

} // namespace OptionsCommand
} // namespace qx
