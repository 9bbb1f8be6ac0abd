// The program's temp folder: private to the user, made anew for each run, cleaned at shutdown.
#pragma once

#include <QString>

namespace qx::Global {

// Creates a new folder that only this user can enter (mode 0700, unpredictable name
// "QXkitTmp-…") under $XDG_RUNTIME_DIR, or under the system temp folder when that is not set or
// not private. Returns it ending in "/", or "" when none could be made.
QString MakePrivateTempFolder();

// Start-up: sets TempFolder to a new private folder. False when none could be made.
bool SetUpTempFolder();

// Makes TempFolder again when it has gone (or was never set up), checking that it is still
// the user's own private folder. False when there is none to use.
bool EnsureTempFolder();

// A path in TempFolder whose name nobody can guess and that does not exist yet, ending in
// suffix (".txt", "-Report.pdf"; a "/" in it becomes "_"). "" when there is no temp folder.
QString UniqueTempFileName(const QString &suffix = {});

// Shutdown: deletes TempFolder with everything in it and clears it.
void CleanUpTempFolder();

} // namespace qx::Global
