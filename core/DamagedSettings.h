// A settings file that cannot be read is found before the program reads its first setting:
// the user is told which file and what is wrong, and chooses to start with the settings set
// aside (the damaged file kept beside it under a new name) or to end.
#pragma once

namespace qx::Global {

// True when every settings file can be read, or the damaged ones were set aside; false when
// the program is to end.
bool SettingsFilesUsable();

} // namespace qx::Global
