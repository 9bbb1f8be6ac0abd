// The code memo commands read their settings through the program's settings accessors.
#include <support/ProgramSettings.h>

namespace {
const testing::Environment *const settingsEnvironment = testing::AddGlobalTestEnvironment(
        new qx::test::ProgramSettingsEnvironment);
}
