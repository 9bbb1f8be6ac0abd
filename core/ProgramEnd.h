// The one way the program ends after a failure it cannot go on from.
#pragma once

#include <functional>

namespace qx::Global {

// Ends the program. The standard way closes the main window through its normal path, which
// offers to save what is open, and ends the process at once while there is no main window.
// Calls after the first, while the program is ending, do nothing; when the user cancels the
// close, the program is no longer ending.
void EndProgram(int exitCode = 1);
bool ProgramEnding();

// Tests replace how the program ends; an empty handler restores the standard way. Setting a
// handler also clears ProgramEnding().
using ProgramEndHandler = std::function<void(int exitCode)>;
void SetProgramEndHandler(ProgramEndHandler handler);

} // namespace qx::Global
