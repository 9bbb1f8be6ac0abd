/*
 * Points HOME and the XDG folders at subfolders of a temporary directory while a TestEnvironment
 * lives, and reads from the environment what a test run needs to know. The getters spell the
 * folder names again, so they must change together with the constructor.
 */
#include "TestEnvironment.h"
#include "EnvironmentOverride.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace qx::test {

namespace {
// Paired by index with dirs in the constructor.
const char *const kVars[5] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR",
                              "XDG_CACHE_HOME"};
}

TestEnvironment::TestEnvironment()
{
    const QString base = m_dir.path();
    const QString dirs[5] = {base + u"/home"_s, base + u"/config"_s, base + u"/data"_s,
                             base + u"/runtime"_s, base + u"/cache"_s};
    for (int i = 0; i < 5; ++i) {
        QDir().mkpath(dirs[i]);
        m_overrides.push_back(
                std::make_unique<EnvironmentOverride>(kVars[i], QFile::encodeName(dirs[i])));
    }
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(dirs[3], QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Stands here because destroying the overrides needs the complete type, which the header only
// declares.
TestEnvironment::~TestEnvironment() = default;

QString TestEnvironment::root() const
{
    return m_dir.path();
}

QString TestEnvironment::configHome() const
{
    return m_dir.path() + u"/config"_s;
}

QString TestEnvironment::dataHome() const
{
    return m_dir.path() + u"/data"_s;
}

QString TestEnvironment::runtimeDir() const
{
    return m_dir.path() + u"/runtime"_s;
}

QString binDir()
{
    // The variable wins unless empty. Otherwise canonicalPath gives an empty string when the
    // folder does not exist.
    const QByteArray fromEnv = qgetenv("QX_BIN_DIR");
    if (!fromEnv.isEmpty())
        return QFile::decodeName(fromEnv);
    // Test executables live in build/tests, the program in build/bin.
    return QDir(QCoreApplication::applicationDirPath() + u"/../bin"_s).canonicalPath();
}

QString testPgConnection()
{
    return QString::fromLocal8Bit(qgetenv("QX_TEST_PG"));
}

bool ciRun()
{
    return qgetenv("CI") == "true";
}

} // namespace qx::test
