// The command "Options": the options dialog over the main window and its open memo windows.
#pragma once

#include <features/options/OptionsServices.h>

namespace qx {

class frmMDI;

namespace OptionsCommand {

// What the dialog changes in the main window's open memo windows.
OptionsServices ServicesOf(frmMDI &mdi);

// Opens the options dialog modally over the main window.
void Run(frmMDI &mdi);

} // namespace OptionsCommand
} // namespace qx
