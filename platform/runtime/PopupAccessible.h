// What assistive technology sees of the program as a whole: its windows, as Qt offers them,
// and the pop-ups shown at the moment (context menus, drop-downs). Qt leaves pop-ups out of
// the program's children, though they name the program as their parent.
#pragma once

namespace qx::platform {

// From here on the program offers its shown pop-ups. Cheap to repeat.
void UsePopupsAccessible();

} // namespace qx::platform
