// The desktop's helper programs (xdg-open, xdg-email) run so that their failure is seen: they
// answer with an exit code, often only after a moment, and some run the program they hand the
// file to in their own place, ending only when that program ends.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace qx::platform::shell {

// Told once, from the event loop: true when the helper did its work, false when it ended with
// another exit code than 0 (exitCode) or could not be started (exitCode -1).
using HelperSettled = std::function<void(bool done, int exitCode)>;

// Starts program (a name looked up on PATH) with arguments, its input and output on the null
// device. It did its work when it ends with exit code 0, or when it still runs after
// StillRunningMeansDoneMs. False, and settled is never called, when program is not on PATH.
bool StartHelper(const QString &program, const QStringList &arguments, HelperSettled settled);

// An opener still running after this time has started the program in its own place.
inline constexpr int StillRunningMeansDoneMs = 10000;

} // namespace qx::platform::shell
