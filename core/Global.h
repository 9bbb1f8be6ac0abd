// The module Global: the program-wide state and the guard every trapped routine runs in.
#pragma once

#include <QString>

#include <functional>
#include <source_location>

namespace qx::Global {

// Runs a routine's body; a raised error is reported as "context" with its line through the
// program's error reporter, and the routine ends as if it had returned.
// Returns false when an error was caught.
bool Trap(const QString &context,
          const std::function<void()> &body,
          std::source_location where = std::source_location::current());

// Puts every module variable back to its empty value; start-up and tests call it.
void ResetState();

} // namespace qx::Global
