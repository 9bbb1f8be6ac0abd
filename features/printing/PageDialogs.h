// The page setup dialog that fits the memo kind, and the store of a new standard that the
// dialogs share.
#pragma once

#include <memosession/MemoPageSetup.h>

namespace qx::PageDialogs {

// MemoPageSetup::ShowPageDialog: the text page dialog, or the calculation or code dialog.
MemoPageSetup::PageResult Run(MemoSession &session, const MemoPageSetup::PageRequest &request);

// Stores value as the user's standard of kind; a failure is reported ("Printer Setup") and
// gives false, the stored standard then stays as it was.
bool StoreStandard(MemoSession &session, MemoPageSetup::PageDialog kind, const QString &value);

} // namespace qx::PageDialogs
