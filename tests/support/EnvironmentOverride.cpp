/*
 * Saves a variable's value and puts it back on destruction, so overrides of the same variable must
 * end in reverse order.
 */
#include "EnvironmentOverride.h"

#include <QtGlobal>

namespace qx::test {

EnvironmentOverride::EnvironmentOverride(const char *name, const QByteArray &value)
    : m_name(name)
    , m_saved(qgetenv(name))
    , m_wasSet(qEnvironmentVariableIsSet(name))
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

EnvironmentOverride::~EnvironmentOverride()
{
    // A variable that was set but empty comes back empty, not removed.
    if (m_wasSet)
        qputenv(m_name, m_saved);
    else
        qunsetenv(m_name);
}

} // namespace qx::test
