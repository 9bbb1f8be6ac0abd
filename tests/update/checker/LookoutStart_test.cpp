/*
 * Starts the checker through lookout::Global::Main in the test's own process and looks at what
 * comes back: a window, or null together with message boxes. A test writes the update folder
 * setting first and queues its MsgBoxAnswers before the call, because Main reads the setting and
 * shows its boxes before it returns. The flags and folders that Main leaves in lookout::Global are
 * then compared with what the command line and the setting call for. The last test runs the built
 * program as a process of its own and judges it by its exit code, its work folder and its log.
 */
#include "LookoutFixture.h"

#include <update/checker/LookoutStart.h>
#include <update/checker/UpdateBrowser.h>
#include <update/checker/frmUpdates.h>

#include <controls/TWXLineHover.h>
#include <platform/registry/Registry.h>

#include <support/MsgBoxAnswers.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

class LookoutStartTest : public test::LookoutFixture
{
protected:
    // A test that stops at a failed ASSERT, or keeps its window to the end, leaves it for this
    // destructor. The QPointer is null once the window is gone, so nothing is deleted twice.
    ~LookoutStartTest() override
    {
        if (window)
            delete window.data();
    }
    QPointer<lookout::frmUpdates> window;
};

// The number in the title is the length of the command line: "UpdStd " with its blank gives 7,
// "updstd" gives 6 and an empty one 0. The comparison thus neither trims nor ignores letter case.
TEST_F(LookoutStartTest, OnlyTheFourSwitchesStartAndOthersAreRefusedWithTheirLength)
{
    setUpdateFolderSetting(updateFolder());
    const struct
    {
        const char *what;
        QString program, commandLine, title, prompt;
    } refused[] = {
            {"a trailing blank",
             englishProgram(),
             u"UpdStd "_s,
             u"Update-Assist, Error: 7"_s,
             u"No process found!"_s},
            {"other letter case",
             englishProgram(),
             u"updstd"_s,
             u"Update-Assist, Error: 6"_s,
             u"No process found!"_s},
            {"nothing",
             englishProgram(),
             QString(),
             u"Update-Assist, Error: 0"_s,
             u"No process found!"_s},
            {"German without the marker",
             germanProgram(),
             u"UpdStdx"_s,
             u"Update-Assistent, Fehler: 7"_s,
             u"Ausführung nicht möglich!"_s},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so shown() holds the boxes of this start alone.
        test::MsgBoxAnswers answers;
        answers.answer(1);
        EXPECT_EQ(lookout::Global::Main(c.program, c.commandLine), nullptr);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].title, c.title);
        EXPECT_EQ(answers.shown()[0].prompt, c.prompt);
    }
    const struct
    {
        QString commandLine;
        bool admin, silent;
    } accepted[] = {{u"UpdStd"_s, false, false},
                    {u"UpdSilent"_s, false, true},
                    {u"UpdZel"_s, true, false},
                    {u"UpdSilentZel"_s, true, true}};
    // Silent goes false, true, false, true through the cases, so the third one also shows that
    // Main sets the flag back after a silent start.
    for (const auto &c : accepted) {
        SCOPED_TRACE(c.commandLine.toStdString());
        // The administration module keeps its own key: its update folder is set there.
        if (c.admin) {
            cRegSettings admin;
            admin.setAppName(u"QuillboxADM"_s);
            admin.setRootHKey(HKY_CURRENT_USER);
            admin.setDefaultPath(Global::AdminModuleKeyStem() + u'4');
            admin.SetSetting({}, u"AktUpdDir"_s, updateFolder());
        }
        window = lookout::Global::Main(englishProgram(), c.commandLine);
        ASSERT_TRUE(window);
        EXPECT_EQ(lookout::Global::AdminMode, c.admin);
        EXPECT_EQ(lookout::Global::Silent, c.silent);
        // A silent start returns a window too; it is just not shown.
        EXPECT_EQ(window->isVisible(), !c.silent);
        // A silent window may still have its deferred deletion waiting; deleting the window here
        // drops that event with it.
        if (!window.isNull())
            delete window.data();
    }
}

// One separator goes, slash or backslash: a stored "Upd//" is used as "Upd/", and "Upd" without
// one stays as it is.
TEST_F(LookoutStartTest, UpdateFolderLosesOneTrailingSeparator)
{
    const struct
    {
        QString stored, used;
    } cases[] = {{updateFolder() + u"/"_s, updateFolder()},
                 {updateFolder() + u"//"_s, updateFolder() + u"/"_s},
                 {updateFolder() + u"\\"_s, updateFolder()},
                 {updateFolder(), updateFolder()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        setUpdateFolderSetting(c.stored);
        window = lookout::Global::Main(englishProgram(), u"UpdStd"_s);
        ASSERT_TRUE(window);
        EXPECT_EQ(lookout::Global::UpdDir, c.used);
        EXPECT_TRUE(lookout::Global::WorkFolder.endsWith(u"/QXLookout/"_s));
        EXPECT_TRUE(QFileInfo(lookout::Global::WorkFolder).isDir());
        // In QFile::Permissions 0x0070 holds the group's bits and 0x0007 those of others: the work
        // folder must be closed to both.
        EXPECT_EQ(QFile::permissions(lookout::Global::WorkFolder) & 0x0077, 0);
        delete window.data();
    }
}

TEST_F(LookoutStartTest, MissingFoldersAreNamedUpdateFolderFirst)
{
    const QString missing = root() + u"/gone/Upd"_s;
    setUpdateFolderSetting(missing);
    // A file where the work folder belongs: the folder cannot be made.
    const QString runtime = lookout::Global::TempDir();
    // A work folder left by an earlier start would make the open() below fail, since a file cannot
    // be written under a folder's name.
    QDir(runtime + u"QXLookout"_s).removeRecursively();
    QFile planted(runtime + u"QXLookout"_s);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();

    test::MsgBoxAnswers answers;
    // One answer for two missing folders: a single box reports both.
    answers.answer(1);
    EXPECT_EQ(lookout::Global::Main(englishProgram(), u"UpdStd"_s), nullptr);
    // Removed ahead of the ASSERT, so that a failure there does not leave the file in the way of
    // later tests.
    QFile::remove(runtime + u"QXLookout"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"Mistake during automatic update!"_s);
    EXPECT_EQ(answers.shown()[0].prompt,
              u"Automatic web update is not possible to perform; no temporary folders are "
              "available.\n\nUpdate-Folder: "_s
                      + missing + u"\n\nTemp-Folder: "_s + runtime + u"QXLookout/"_s);
}

TEST_F(LookoutStartTest, UnsetOrUnreadableUpdateFolderIsSaidAlsoWhenSilent)
{
    setUpdateFolderSetting(QVariant());
    {
        test::MsgBoxAnswers answers;
        answers.answer(1);
        EXPECT_EQ(lookout::Global::Main(germanProgram(), u"UpdSilent"_s), nullptr);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].title, u"Fehler bei Auto-Update!"_s);
        EXPECT_EQ(answers.shown()[0].prompt,
                  u"Das Web-Update kann nicht ausgeführt werden,\nda 'AktUpdDir' nicht gesetzt ist."_s);
    }
    setUpdateFolderSetting(updateFolder());
    // While the hook returns true for reads, the folder is set but cannot be read. Main then shows
    // the access error first and after it the same complaint as for a missing setting, hence two
    // answers.
    platform::registry::setFailureHook(
            [](platform::registry::Operation operation, quint32, const QString &) {
                return operation == platform::registry::Operation::Read;
            });
    test::MsgBoxAnswers answers;
    answers.answer(1).answer(1);
    EXPECT_EQ(lookout::Global::Main(englishProgram(), u"UpdSilent"_s), nullptr);
    // Reset right after the call: left in place, the hook would go on failing the reads of later
    // tests.
    platform::registry::setFailureHook({});
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[0].title, u"Key access error 2"_s);
    EXPECT_EQ(answers.shown()[0].prompt, u"Registry access error occurs"_s);
    EXPECT_EQ(answers.shown()[1].prompt,
              u"The web update can't be performed due to 'ActUpdDir' not being set."_s);
}

TEST_F(LookoutStartTest, SilentRunShowsNoMessagesAndLeavesThePointerAlone)
{
    setUpdateFolderSetting(updateFolder());
    window = lookout::Global::Main(englishProgram(), u"UpdSilent"_s);
    // A server that cannot be reached ends a silent run at once.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Null shows that the window ended by itself: the test has not deleted it, and the deferred
    // deletion was carried out by the call above.
    EXPECT_TRUE(window.isNull());
    // Set by hand, so that the checks below rest on the flag and not on what the run left behind.
    lookout::Global::Silent = true;
    lookout::Global::Hourglass(true);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(lookout::Global::ShowMsg(u"Hello"_s, 1, u"Title"_s), 0);
}

TEST_F(LookoutStartTest, GermanProgramShowsTheGermanWindow)
{
    setUpdateFolderSetting(updateFolder());
    window = lookout::Global::Main(germanProgram(), u"UpdStd"_s);
    ASSERT_TRUE(window);
    EXPECT_FALSE(lookout::Global::IsEnglish);
    EXPECT_EQ(window->link(2).Caption(), u"Verfügbare Updates"_s);
    EXPECT_EQ(window->browser().LocationURL(), germanProgram() + u"/res/updwelcome"_s);
    EXPECT_TRUE(window->browser().toPlainText().contains(u"Willkommen"_s));
}

} // namespace

namespace {

TEST_F(LookoutStartTest, TheSilentProgramEndsOnItsOwnAndClearsItsWorkFolder)
{
    setUpdateFolderSetting(updateFolder());
    QProcess lookoutProcess;
    lookoutProcess.start(test::binDir() + u"/lookout"_s, {u"UpdSilent"_s});
    // False also when the program could not be started. The exit code has a meaning only after a
    // normal exit, which is why both are checked.
    ASSERT_TRUE(lookoutProcess.waitForFinished(20000));
    EXPECT_EQ(lookoutProcess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lookoutProcess.exitCode(), 0);
    // The work folder goes with the program, while the log stays in the settings folder.
    EXPECT_FALSE(QFileInfo::exists(lookout::Global::TempDir() + u"QXLookout"_s));
    EXPECT_TRUE(QFileInfo::exists(root() + u"/Settings/UpdLog.001"_s));
}

} // namespace
