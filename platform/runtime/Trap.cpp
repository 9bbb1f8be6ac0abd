/*
 * Runs a routine's body and turns exceptions into a false result. Guard, GuardWithLine and Attempt
 * share runCatching, which copies the caught error into the global Err(); the first two then pass
 * it to the reporter, which reads the details from there. IgnoreErrors stays apart and leaves
 * Err() as it was. After a success Err() is not cleared, so its content counts just after a false
 * result.
 */
#include "Trap.h"
#include "ComError.h"

#include <QDebug>

namespace qx::platform {

namespace {
ErrorReporter &reporterSlot()
{
    static ErrorReporter reporter;
    return reporter;
}

void report(const QString &context)
{
    // An empty std::function tests false, so setting an empty reporter brings back the qWarning
    // output.
    if (const auto &r = reporterSlot()) {
        r(context);
        return;
    }
    const ErrObject &e = Err();
    qWarning().noquote() << context << "error" << e.Number << e.Description << "line" << e.Line;
}
} // namespace

void SetErrorReporter(ErrorReporter reporter)
{
    reporterSlot() = std::move(reporter);
}

const ErrorReporter &CurrentErrorReporter()
{
    return reporterSlot();
}

namespace {

// Runs body; a caught error fills Err() and gives false.
bool runCatching(const QString &source,
                 const std::function<void()> &body,
                 std::source_location where)
{
    try {
        body();
        return true;
    } catch (const ComError &e) {
        ErrObject &err = Err();
        err.Number = e.Number;
        err.Description = e.Description;
        // A source named by the error itself wins over the routine's context.
        err.Source = e.Source.isEmpty() ? source : e.Source;
        err.Line = int(e.Where.line());
    } catch (const std::exception &e) {
        ErrObject &err = Err();
        // Runtime failures outside our own errors report as the runtime's "internal error".
        err.Number = 51;
        err.Description = QString::fromLocal8Bit(e.what());
        err.Source = source;
        // A standard exception carries no position, so the line is the one passed in, by default
        // that of the guarding call.
        err.Line = int(where.line());
    }
    return false;
}

void reportSafely(const QString &context)
{
    // An exception out of the reporter must not leave the guard, whose caller expects a plain
    // false.
    try {
        report(context);
    } catch (...) {
        qWarning().noquote() << "error reporter failed for" << context;
    }
}

} // namespace

bool Guard(const QString &context, const std::function<void()> &body, std::source_location where)
{
    if (runCatching(context, body, where))
        return true;
    reportSafely(context);
    return false;
}

bool GuardWithLine(const ContextOfLine &context,
                   const std::function<void()> &body,
                   std::source_location where)
{
    // The context text needs the line of the error, so the source goes in empty and is filled
    // below once the text is known. Err() has to be complete before the reporter runs.
    if (runCatching({}, body, where))
        return true;
    const QString text = context(Err().Line);
    if (Err().Source.isEmpty())
        Err().Source = text;
    reportSafely(text);
    return false;
}

bool Attempt(const std::function<void()> &body, std::source_location where)
{
    return runCatching({}, body, where);
}

bool IgnoreErrors(const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace qx::platform
