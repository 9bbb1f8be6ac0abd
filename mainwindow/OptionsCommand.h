// The options owner's commands: the options dialog over the main window and its open memo
// windows, and the about box.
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

// The commands of the options owner: "Options" opens the dialog, "About" the about box; the
// start-up list's moves come with the start-up page and say so meanwhile.
void Command(frmMDI &mdi, platform::CommandTool &tool);

} // namespace OptionsCommand
} // namespace qx
