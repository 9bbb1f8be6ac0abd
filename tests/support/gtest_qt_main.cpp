// gtest main for every test executable: a QApplication on the offscreen platform and a private
// home and settings folder for the whole process. gtest_discover_tests may run the binary outside
// ctest's environment, so the platform is chosen here when it is not set.
#include "TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qx::test::TestEnvironment environment;
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
