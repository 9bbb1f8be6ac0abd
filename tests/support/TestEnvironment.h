// A private home, settings and runtime folder for a test, so no test ever touches the user's
// own settings. The gtest main sets one up for the whole process; fixtures can make fresh ones.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace qx::test {

class EnvironmentOverride;

class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    // The temp folder that holds home/, config/, data/ and runtime/.
    QString root() const;
    QString configHome() const;
    QString dataHome() const;
    QString runtimeDir() const;

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<EnvironmentOverride>> m_overrides;
};

// The program folder of the build (build/bin), where res/ and the companion programs are.
QString binDir();

// Connection string of the throwaway PostgreSQL server, or empty when there is none. Under
// CI=true a missing server fails the calling test instead of skipping it.
QString testPgConnection();
bool ciRun();

} // namespace qx::test

// Skips (or, under CI, fails) a server test when no PostgreSQL fixture runs.
#define QX_REQUIRE_PG(conn) \
    const QString conn = ::qx::test::testPgConnection(); \
    if (conn.isEmpty()) { \
        if (::qx::test::ciRun()) \
            FAIL() << "QX_TEST_PG is not set under CI"; \
        GTEST_SKIP() << "QX_TEST_PG not set"; \
    } \
    do { \
    } while (0)
