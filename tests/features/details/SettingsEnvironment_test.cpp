// The details features read settings (AutoSave, the hot-key tool's registration) through the
// program's settings accessors.
#include <support/ProgramSettings.h>

namespace {
const testing::Environment *const settingsEnvironment = testing::AddGlobalTestEnvironment(
        new qx::test::ProgramSettingsEnvironment);
}
