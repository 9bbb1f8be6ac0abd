// The new-memo pop-up's template menu "SubVLNeuMemo": one sub-menu per template group, each
// listing the group's templates as "VLM" commands. Built from the template folder as the menus
// open, so that new groups and files show without a restart.
#pragma once

#include <QString>

namespace qx::platform {
class CommandBars;
class CommandTool;
} // namespace qx::platform

namespace qx::TemplateMenu {

// frmMDI.FillTemplateMenu. With newMemoMenu the group sub-menus "SubVLO1", "SubVLO2", ... of
// popup are made anew (the old ones and their entries go from the dock); else popup is a group
// sub-menu, which lists its templates once per rebuild of the template menu.
void FillTemplateMenu(platform::CommandBars &dock,
                      platform::CommandTool &popup,
                      bool newMemoMenu,
                      const QString &vorlPath);

} // namespace qx::TemplateMenu
