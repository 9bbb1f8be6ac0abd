// "Check for Online Updates" from the Help menu: the program records its update folder and
// starts the update checker, which opens its assistant on the welcome page, finds an update
// and places it for the launcher and the program's next start.
#include <controls/TWXLineHover.h>
#include <core/Global.h>
#include <core/PendingUpdate.h>
#include <core/ProgramFolder.h>
#include <platform/shell/Programs.h>
#include <update/checker/Global.h>
#include <update/checker/LookoutStart.h>
#include <update/checker/UpdateBrowser.h>
#include <update/checker/frmUpdates.h>

#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>
#include <support/TestFiles.h>
#include <support/UpdateServer.h>

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {
namespace {

TEST(UpdateCheck, HelpMenuStartsTheCheckerOnItsWelcomePage)
{
    // Each start becomes one list with the program first and its arguments after it, so
    // started[0][1] is the first argument of the first start.
    QList<QStringList> started;
    // Stands in for real program starts: it only notes the call and reports success. It holds a
    // reference to the local list, so it has to be taken out again before the test ends.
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
    // The checker runs inside the test's process, with the argument that the program passed to it.
    // Its update folder, compared below, has to come from the settings the program recorded.
    QPointer<lookout::frmUpdates> window = lookout::Global::Main(test::binDir(), started[0][1]);
    ASSERT_TRUE(window);
    EXPECT_EQ(lookout::Global::UpdDir, Global::UpdateFolder);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->browser().LocationURL(), test::binDir() + u"/res/zupdwelcome"_s);
    EXPECT_TRUE(window->browser().toPlainText().contains(u"Welcome to the Online Update"_s));
    window->close();
    // The checker's globals belong to the whole process and would otherwise carry over into the
    // next test.
    lookout::Global::ResetState();
}

TEST(UpdateCheck, AnOfferedUpdateIsDownloadedPlacedAndHandedToTheLauncher)
{
    test::UpdateServer server;
    QByteArray setup(30000, 'x');
    server.offer(204, setup);
    QList<QStringList> started;
    platform::shell::SetProgramStarter(
            [&started](const QString &program, const QStringList &arguments, const QString &) {
                started.append(QStringList{program} + arguments);
                return true;
            });
    test::RunningProgram::Start start;
    // These settings lead the checker to the test's own server, for the data as well as for the
    // pages.
    start.settings = {{u"UpdateServer"_s, server.baseAddress()},
                      {u"UpdateDataPath"_s, u"/data/"_s},
                      {u"UpdatePagePath"_s, u"/pages/"_s}};
    // Declared before the program, so it stays in force until the program has ended.
    const test::UsedPublisherKey used(server.key);
    test::RunningProgram program(start);
    program.clickMenuItem(program.mainBars(), u"mnuHilfe"_s, u"AutoUpdate"_s);
    ASSERT_EQ(started.size(), 1);
    QDir().mkpath(Global::UpdateFolder);
    QPointer<lookout::frmUpdates> window = lookout::Global::Main(test::binDir(), started[0][1]);
    ASSERT_TRUE(window);

    Q_EMIT window->link(2).Click(); // "Available Updates"
    // The server offers version 204, so the link leads to the page for an available update and the
    // update button appears.
    EXPECT_EQ(window->browser().LocationURL(), window->pageAddress() + u"UpdateYes.htm"_s);
    ASSERT_TRUE(window->updateButton().isVisible());
    EXPECT_EQ(window->updateButton().text(), u"&Update now"_s);
    QTest::mouseClick(&window->updateButton(), Qt::LeftButton);
    EXPECT_EQ(window->browser().LocationURL(), test::binDir() + u"/res/zupdOK"_s);
    // The file placed must equal the offered 30000 bytes, and ver.txt the text the server gives
    // for version 204 and this very setup.
    EXPECT_EQ(test::readFile(Global::UpdateFolder + u"/QXUpdate.exe"_s), setup);
    EXPECT_EQ(test::readFile(Global::UpdateFolder + u"/ver.txt"_s),
              test::UpdateServer::versionText(204, setup));

    ASSERT_EQ(window->closeButton().text(), u"Clo&se"_s);
    QTest::mouseClick(&window->closeButton(), Qt::LeftButton);
    // Deferred deletion normally waits for the event loop. Sending these events by hand destroys
    // the closed window now, and the QPointer turns null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // Removed only after the window has closed, because closing is what starts the launcher.
    platform::shell::SetProgramStarter({});
    ASSERT_EQ(started.size(), 2);
    // The folder follows "Update0" directly within one argument: for a folder /tmp/u it reads
    // "Update0/tmp/u".
    EXPECT_EQ(started[1],
              (QStringList{test::binDir() + u"/kickoff"_s, u"Update0"_s + Global::UpdateFolder}));
    lookout::Global::ResetState();

    // What the program's next start checks before it hands the update over.
    EXPECT_TRUE(PendingUpdate::UpdateWaits(Global::UpdateFolder, Global::ProgramFolder()));
    EXPECT_TRUE(PendingUpdate::VerifiedSetup(Global::UpdateFolder, server.key.publicKey()));
}

} // namespace
} // namespace qx
