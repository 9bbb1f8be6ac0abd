// The one guard that runs a routine's body and turns a raised error into a report.
#pragma once

#include <QString>

#include <functional>
#include <source_location>

namespace qx::platform {

// Called with the routine's context text once Err() holds the caught error (number, text, line).
using ErrorReporter = std::function<void(const QString &context)>;

// The program sets its error reporter at start; until then failures go to qWarning.
void SetErrorReporter(ErrorReporter reporter);
const ErrorReporter &CurrentErrorReporter();

// Runs body; a ComError or std::exception fills Err() and is reported with the context, then
// control returns to the caller as if the routine had ended. Returns false when it caught one.
bool Guard(const QString &context,
           const std::function<void()> &body,
           std::source_location where = std::source_location::current());

// As Guard, for a routine whose report names the failing line in its context text
// ("Menu #" and the line): context gets Err().Line once the error is caught.
using ContextOfLine = std::function<QString(int line)>;
bool GuardWithLine(const ContextOfLine &context,
                   const std::function<void()> &body,
                   std::source_location where = std::source_location::current());

// Runs body; a raised error fills Err() and gives false, without a report: for the routines
// that report their failures in words of their own.
bool Attempt(const std::function<void()> &body,
             std::source_location where = std::source_location::current());

// Runs body; a raised error is dropped without a report. For the steps whose failures the
// program ignores by design.
bool IgnoreErrors(const std::function<void()> &body);

} // namespace qx::platform
