// One environment variable set (or removed) for as long as the object lives.
#pragma once

#include <QByteArray>

namespace qx::test {

class EnvironmentOverride
{
public:
    // A null value removes the variable.
    EnvironmentOverride(const char *name, const QByteArray &value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    const char *m_name;
    QByteArray m_saved;
    bool m_wasSet;
};

} // namespace qx::test
