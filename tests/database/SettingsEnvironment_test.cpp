// The database code reads its parameters through the program's settings accessors.
#include <support/ProgramSettings.h>

namespace {
const testing::Environment *const settingsEnvironment =
        testing::AddGlobalTestEnvironment(new qx::test::ProgramSettingsEnvironment);
}
