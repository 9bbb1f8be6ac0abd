// The calculation memo editor reads their settings through the program's settings accessors.
#include <support/ProgramSettings.h>

namespace {
const testing::Environment *const settingsEnvironment = testing::AddGlobalTestEnvironment(
        new qx::test::ProgramSettingsEnvironment);
}
