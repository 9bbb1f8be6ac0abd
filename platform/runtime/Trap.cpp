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

bool Guard(const QString &context, const std::function<void()> &body, std::source_location where)
{
    try {
        body();
        return true;
    } catch (const ComError &e) {
        ErrObject &err = Err();
        err.Number = e.Number;
        err.Description = e.Description;
        err.Source = e.Source.isEmpty() ? context : e.Source;
        err.Line = int(e.Where.line());
    } catch (const std::exception &e) {
        ErrObject &err = Err();
        // Runtime failures outside our own errors report as the runtime's "internal error".
        err.Number = 51;
        err.Description = QString::fromLocal8Bit(e.what());
        err.Source = context;
        err.Line = int(where.line());
    }
    try {
        report(context);
    } catch (...) {
        qWarning().noquote() << "error reporter failed for" << context;
    }
    return false;
}

} // namespace qx::platform
