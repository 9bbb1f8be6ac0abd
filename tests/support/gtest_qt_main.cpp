// gtest main for every test executable: a QApplication on the offscreen platform and a private
// home and settings folder for the whole process. gtest_discover_tests may run the binary outside
// ctest's environment, so the platform and the fonts are chosen here when they are not set.
#include "DesktopHelpers.h"
#include "TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same fonts on every machine, for the tests that measure or read back text.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", QX_TEST_FONTS);
    qx::test::TestEnvironment environment;
    // No test opens a real browser or mail program: the desktop's helpers fail as on a
    // machine without them.
    const qx::test::DesktopHelpers helpers(qx::test::DesktopHelpers::NoMethodAvailable);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
