// The design of the main window's command hosts: every tool of the menu bar, the toolbars,
// the status bar, the pop-ups and the quick search bar, with its kind, category, caption,
// picture and the state it starts in.
#pragma once

namespace qx::platform {
class CommandBars;
}

namespace qx::MainWindowLayout {

// Fills Dock: bars "MenuBar", "tbStandard", "tbTree", "StatusBar" and all pop-ups.
void BuildDock(platform::CommandBars &Dock);
// Fills DockSuch: bar "MenBar" with the quick search box and its buttons.
void BuildQuickSearch(platform::CommandBars &DockSuch);

} // namespace qx::MainWindowLayout
