// The import wizard (wizImport) on a memo window: the window's session, tree, opening of elements
// and change prompt are what the wizard reaches through its host.
#pragma once

namespace qx {

class frmMemo;

namespace MemoImportWizard {

// The File menu's "ImportAssist": the wizard for the window, modal.
void StartImportAssistent(frmMemo &window);

} // namespace MemoImportWizard
} // namespace qx
