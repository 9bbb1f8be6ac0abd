// Stopping the programs that an update replaces.
#pragma once

#include <QString>

namespace qx::kickoff {

// Asks the first running process whose program file is programFile (the same file, whatever
// link it was started through) and that belongs to this user to end, by SIGTERM: the main
// program answers it with its own exit road, which asks about changed memos. True when there
// was such a process. Nothing is killed outright, and another user's process, or one of a
// program file elsewhere of the same name, is left alone.
bool KillProcessByName(const QString &programFile);

} // namespace qx::kickoff
