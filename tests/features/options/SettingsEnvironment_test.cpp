// The palette's colour dialog and the memo sessions of the hot-key list read settings through
// the program's settings accessors.
#include <support/ProgramSettings.h>

namespace {
const testing::Environment *const settingsEnvironment = testing::AddGlobalTestEnvironment(
        new qx::test::ProgramSettingsEnvironment);
}
