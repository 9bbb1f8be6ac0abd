// The desktop's helper programs xdg-open and xdg-email as a machine has them: small scripts
// first on PATH that note each call and end with the exit code chosen, 0 (they opened it) or,
// as on a machine without a browser or mail program, 3 ("no method available"). Every test
// process starts with failing ones, so that no test ever opens a real program.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace qx::test {

class EnvironmentOverride;

class DesktopHelpers
{
public:
    enum : int { Opens = 0, NoMethodAvailable = 3, FailedAction = 4 };

    explicit DesktopHelpers(int exitCode);
    ~DesktopHelpers();
    DesktopHelpers(const DesktopHelpers &) = delete;
    DesktopHelpers &operator=(const DesktopHelpers &) = delete;

    // The argument lists program ("xdg-open", "xdg-email") was called with, in order.
    QList<QStringList> calls(const QString &program) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<EnvironmentOverride> m_path;
};

} // namespace qx::test
