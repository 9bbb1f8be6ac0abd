/*
 * Checks how the launcher splits its command line and folder into a Launch, and what Main then
 * does. The parsing cases call ReadLaunch directly; the others go through Main with the fixture's
 * services, once with command lines it must turn down and once with one it accepts. Main gives a
 * null pointer after a message box in the first case and a visible window in the second, and
 * neither may touch the installed version file.
 */
#include "KickoffFixture.h"

#include <update/launcher/frmMain.h>

#include <support/MsgBoxAnswers.h>

using namespace qx;
using namespace qx::kickoff;
using namespace Qt::Literals::StringLiterals;

namespace {
using KickoffStartTest = test::KickoffFixture;
}

TEST_F(KickoffStartTest, TheCommandLineNamesTheDigitAndTheUpdateFolder)
{
    // The text is trimmed at its ends only: "  Update0/a b/c  " keeps the inner space. A folder
    // that already ends in a slash or a backslash gets no second separator.
    const struct
    {
        QString commandLine;
        QChar digit;
        QString updateFolder;
    } cases[] = {
            {u"Update0/home/anna/Üpdate"_s, u'0', u"/home/anna/Üpdate/"_s},
            {u"Update2/home/anna/Upd/"_s, u'2', u"/home/anna/Upd/"_s},
            {u"Update1C:\\Upd\\"_s, u'1', u"C:\\Upd\\"_s},
            {u"  Update0/a b/c  "_s, u'0', u"/a b/c/"_s},
            {u"UpdateX/upd"_s, u'0', u"/upd/"_s}, // no digit counts as 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine.toStdString());
        const std::optional<Launch> run = ReadLaunch(programFolder(), c.commandLine);
        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(run->LaunchCommand, c.commandLine.trimmed());
        EXPECT_EQ(run->SetupDigit, c.digit);
        EXPECT_EQ(run->UpdateFolder, c.updateFolder);
    }
}

TEST_F(KickoffStartTest, TheInstallFolderLeavesOutTheLauncherSubfolder)
{
    EXPECT_EQ(ReadLaunch(u"/opt/Quillbox/QXKickoff"_s, u"Update0/u"_s)->InstallFolder,
              u"/opt/Quillbox/"_s);
    EXPECT_EQ(ReadLaunch(u"/opt/Quillbox"_s, u"Update0/u"_s)->InstallFolder, u"/opt/Quillbox/"_s);
    EXPECT_EQ(ReadLaunch(u"/opt/Quillbox"_s, u"Update0/u"_s)->ProgramFolder, u"/opt/Quillbox"_s);
}

TEST_F(KickoffStartTest, AnyOtherCommandLineSaysNoProcessFoundAndEnds)
{
    // The match is case-sensitive, and "Update0" alone fails because no folder follows the digit.
    const QString others[] = {u"update0/upd"_s, u""_s, u"UPDATE0/upd"_s, u"Update0"_s, u"Upd"_s};
    const struct
    {
        bool english;
        QString title, prompt;
    } languages[] = {
            {false,
             u"Kein Prozess gefunden."_s,
             u"Diese Anwendung wird zur Ausführung von Quillbox benötigt."_s},
            {true,
             u"No process found."_s,
             u"This application is needed for the execution of Quillbox."_s},
    };
    for (const auto &language : languages) {
        // German comes first because english() stays in force for the rest of the test.
        if (language.english)
            english();
        for (const QString &commandLine : others) {
            SCOPED_TRACE(commandLine.toStdString());
            test::MsgBoxAnswers answers;
            // Queued before the call, since Main shows its box while it runs.
            answers.answer(1);
            EXPECT_EQ(Main(programFolder(), commandLine, services()), nullptr);
            ASSERT_EQ(answers.shown().size(), 1);
            EXPECT_EQ(answers.shown()[0].title, language.title);
            EXPECT_EQ(answers.shown()[0].prompt, language.prompt);
        }
    }
    EXPECT_EQ(installedVersion(), QByteArray(InstalledVersion));
}

TEST_F(KickoffStartTest, TheStartShowsTheWindowAndDeletesNothing)
{
    frmMain *window = Main(programFolder(), u"Update0"_s + updateFolder(), services());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(installedVersion(), QByteArray(InstalledVersion));
    // Nothing closes the window here, so the test has to delete it.
    delete window;
}
