// The export wizard's command on the current memo window.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class frmMemo;

namespace ImportExportCommands {

// "ExportAssist": the export wizard on the memo window's current folder (or root).
void RunExportWizard(frmMemo *memo, QWidget *parent);

} // namespace ImportExportCommands

} // namespace qx
