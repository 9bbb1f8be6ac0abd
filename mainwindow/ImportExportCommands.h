// The import and export wizards' commands on the current memo window.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class frmMemo;

namespace platform {
class CommandTool;
}

namespace ImportExportCommands {

// "ExportAssist" opens the export wizard on the memo window's current folder (or root).
void Run(frmMemo *memo, platform::CommandTool &tool, QWidget *parent);

} // namespace ImportExportCommands

} // namespace qx
