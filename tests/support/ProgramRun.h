// The end of a program run in a test: what Global::Main made (the settings, the tools, the task
// dialog, the temporary folder) goes, and the program-wide state is empty again. Header-only,
// so that it uses the state of whichever libraries the test links.
#pragma once

#include <controls/cMyTools.h>
#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalTempFolder.h>
#include <core/ProgramFolder.h>
#include <core/clsTaskMsgBox.h>

namespace qx::test {

inline void EndProgramRun()
{
    Global::CleanUpTempFolder();
    delete Global::Settings;
    delete Global::MyTools;
    delete Global::TaskMsgBox;
    Global::ResetState();
    Global::SetProgramFolder({});
}

} // namespace qx::test
