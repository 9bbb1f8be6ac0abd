// "Check for Online Updates" from the Help menu: the program records its update folder and
// starts the update checker, which opens its assistant on the welcome page.
#include <core/Global.h>
#include <platform/shell/Programs.h>
#include <update/checker/Global.h>
#include <update/checker/LookoutStart.h>
#include <update/checker/UpdateBrowser.h>
#include <update/checker/frmUpdates.h>

#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QDir>
#include <QPointer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {
namespace {

TEST(UpdateCheck, HelpMenuStartsTheCheckerOnItsWelcomePage)
{
    QList<QStringList> started;
    platform::shell::SetProgramStarter(
            [&started](const QString &program, const QStringList &arguments, const QString &) {
                started.append(QStringList{program} + arguments);
                return true;
            });
    test::RunningProgram program;
    program.clickMenuItem(program.mainBars(), u"mnuHilfe"_s, u"AutoUpdate"_s);
    platform::shell::SetProgramStarter({});
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], (QStringList{test::binDir() + u"/lookout"_s, u"UpdStd"_s}));

    // The checker as that start runs it, on the settings that the program left.
    QDir().mkpath(Global::UpdateFolder);
    QPointer<lookout::frmUpdates> window = lookout::Global::Main(test::binDir(), started[0][1]);
    ASSERT_TRUE(window);
    EXPECT_EQ(lookout::Global::UpdDir, Global::UpdateFolder);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->browser().LocationURL(), test::binDir() + u"/res/zupdwelcome"_s);
    EXPECT_TRUE(window->browser().toPlainText().contains(u"Welcome to the Online Update"_s));
    window->close();
    lookout::Global::ResetState();
}

} // namespace
} // namespace qx
