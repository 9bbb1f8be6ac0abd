// The process's local time zone, read once.
#pragma once

namespace qx::platform {

// Without TZ, the C library looks at /etc/localtime again for every local date and time it
// converts; reading a list of thousands of stored times then costs more than the list itself.
// Names that file in TZ (when TZ is not set and the file exists), so it is read once; the
// time zone stays the system's. Call it at the start of a program, before any thread runs.
void ReadLocalTimeZoneOnce();

} // namespace qx::platform
