// The archive commands of the menus and toolbars, for the current memo window.
#pragma once

namespace qx::platform {
class CommandTool;
}

namespace qx::ArchiveCommands {

// "archAdd" and the "SubArchiv" button check a chosen file in for the current element; the
// other archive commands act on the entry selected in the attachment pane's archive list.
void Run(platform::CommandTool &tool);

} // namespace qx::ArchiveCommands
