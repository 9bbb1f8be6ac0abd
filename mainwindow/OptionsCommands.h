// The commands of the options owner: the options dialog, its autostart list and the about box.
#pragma once

class QWidget;

namespace qx::platform {
class CommandTool;
}

namespace qx::OptionsCommands {

// "About" shows the about box over the main window; the options dialog and the autostart
// list come with their own windows and say so meanwhile.
void Run(QWidget *mainWindow, platform::CommandTool &tool);

} // namespace qx::OptionsCommands
