#include "Global.h"

#include <platform/runtime/Trap.h>

namespace qx::Global {

bool Trap(const QString &context, const std::function<void()> &body, std::source_location where)
{
    return platform::Guard(context, body, where);
}

void ResetState() {}

} // namespace qx::Global
