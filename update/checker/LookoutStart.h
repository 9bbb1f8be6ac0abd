// The update checker's start: the switch of its command line, the language, the settings,
// the work folder and the update folder, then the update window.
#pragma once

#include <QString>

namespace qx::lookout {

class frmUpdates;

namespace Global {

// Runs the start for the program in appPath with the whole command line. Returns the update
// window that keeps the program running (shown, or loaded and searching when silent); null
// when the start has ended the program after its message.
frmUpdates *Main(const QString &appPath, const QString &commandLine);

// The folder that holds the work folder: the user's private runtime folder, else a private
// folder in the user's cache. Ends in "/"; "" when there is none.
QString TempDir();

} // namespace Global

} // namespace qx::lookout
