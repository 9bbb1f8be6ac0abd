/*
 * Runs the program's start through Global::Main with a MainWindowStart object alive and checks the
 * window and the messages that come of it. Each test works in a temporary program folder with its
 * own settings. The start sits in an inner block, so the MainWindowStart object is gone before
 * EndProgramRun is called. Answers to message boxes are set up before Global::Main runs, because
 * the boxes open during that call.
 */
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>

#include <controls/cMyTools.h>
#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalStart.h>
#include <core/GlobalTempFolder.h>
#include <core/ModSubClass.h>
#include <core/ProgramFolder.h>
#include <core/clsTaskMsgBox.h>
#include <database/GlobalClientConfig.h>
#include <platform/docking/DocumentHost.h>
#include <platform/ipc/CopyDataSender.h>

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <support/MsgBoxAnswers.h>
#include <support/ProgramRun.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>
#include <support/TestFiles.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// A program folder of its own and settings that ask for no update reminder.
void prepareStart(const QTemporaryDir &programFolder)
{
    // Resetting first clears what an earlier test left in the shared program state; the folder and
    // the setting are then written on top of it.
    Global::ResetState();
    Global::SetProgramFolder(programFolder.path());
    test::ProgramSettings before;
    // A failing ASSERT returns only from this helper, so the calling test would still go on.
    ASSERT_TRUE(before.settings().SetSetting({}, u"UpdRemember"_s, u"0"_s, /*IsNumberValue*/ true));
}

} // namespace

TEST(MainWindowStart, StartShowsTheMainWindowThatASecondStartFinds)
{
    test::TestEnvironment env;
    QTemporaryDir programFolder;
    prepareStart(programFolder);
    {
        // The block limits the life of this object: the checks inside need the window, the one
        // after the block needs it gone.
        MainWindowStart start;
        ASSERT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
        ASSERT_NE(start.window(), nullptr);
        EXPECT_TRUE(start.window()->isVisible());
        // Looks the window up by its caption, as a second start would; a channel that is not empty
        // means one was found.
        const platform::ipc::ListedWindow found = platform::ipc::FindWindowByCaptionPrefix(
                ModSubClass::InstanceCaptionPrefix());
        EXPECT_FALSE(found.channel.isEmpty());
        EXPECT_EQ(ModSubClass::ExtendedWindow(), start.window());
    }
    // The pointer must be null once the start object has ended, so that nobody reaches a destroyed
    // window through it.
    EXPECT_EQ(ModSubClass::ExtendedWindow(), nullptr);
    test::EndProgramRun();
}

// Messages of the start that come before the main window (here: a client configuration that
// every user may read although it holds a password) used to go to standard error only.
TEST(MainWindowStart, RefusedClientConfigurationIsShownBeforeTheMainWindow)
{
    test::TestEnvironment env;
    QTemporaryDir programFolder;
    prepareStart(programFolder);
    {
        const test::ProgramSettings scrambler; // its parameters are settings
        const Result<QByteArray> bytes = ClientConfigFile::Compose(
                {u"host=127.0.0.1 port=1 connect_timeout=1"_s, u"quill"_s, u"Geheim"_s});
        ASSERT_TRUE(bytes);
        const QString path = ClientConfigFile::PathIn(programFolder.path());
        test::writeFile(path, *bytes);
        // ReadOther is the bit that matters: it makes the file readable for every user, which the
        // expected message complains about.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }
    {
        MainWindowStart start;
        test::MsgBoxAnswers answers;
        // The handler runs while the box is open, so a null window here proves the order; after
        // Main the same call returns a window.
        answers.answerWith([&](QDialog &box) {
            EXPECT_EQ(start.window(), nullptr) << "shown before the main window";
            test::MsgBoxAnswers::clickResult(box, 1);
        });
        ASSERT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].title, u"Quillbox SQL-Connecting"_s);
        EXPECT_TRUE(answers.shown()[0].prompt.contains(u"can be read by every user"_s));
        EXPECT_NE(start.window(), nullptr);
    }
    test::EndProgramRun();
}

// A memo link on the command line that could not be followed used to vanish without a word.
TEST(MainWindowStart, MalformedMemoLinkArgumentSaysWhyItIsNotFollowed)
{
    test::TestEnvironment env;
    QTemporaryDir programFolder;
    prepareStart(programFolder);
    {
        MainWindowStart start;
        test::MsgBoxAnswers answers;
        answers.answer(1);
        // Only the element field holds something that cannot be an id, and the expected reason
        // names that field.
        const QString link = u"L|M/home/u/Notizen.qxr|1|'; DROP TABLE Memos; --|"_s;
        ASSERT_EQ(Global::Main({link}), Global::StartEnd::MainWindowRunning);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].title, u"Memo link"_s);
        EXPECT_TRUE(answers.shown()[0].prompt.contains(u"element id is no GUID"_s));
        // The refused link does not stop the start: the window exists, with no document in it.
        EXPECT_EQ(start.window()->Documents->count(), 0);
    }
    test::EndProgramRun();
}
