/*
 * Checks the update checker's helpers for texts, files, settings and windows, and the step that
 * ends a run. Much of what they work with is static state in lookout::Global, such as the work
 * folder, the download flag and the settings object. The fixture resets that state before and
 * after each test, so a test first sets the values its helper reads. Programs are not really
 * started: the fixture's starter notes each call in started, where the test looks it up.
 */
#include "LookoutFixture.h"

#include <update/checker/FileHandling.h>

#include <platform/registry/Registry.h>

#include <support/MsgBoxAnswers.h>

#include <QFileInfo>
#include <QWidget>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

using LookoutHelpersTest = test::LookoutFixture;

// Fields count from 1. An empty field gives an empty text, while a number past the last field
// gives "<PipeEnd>", so a caller can tell the two apart. An empty text still has one field: number
// 1 is empty and number 2 is past the end.
TEST_F(LookoutHelpersTest, GetFieldPicksTheNthFieldOrSaysPipeEnd)
{
    const struct
    {
        QString text;
        int n;
        QString field;
    } cases[] = {{u"a|b|c"_s, 3, u"c"_s},
                 {u"a|b|c"_s, 4, u"<PipeEnd>"_s},
                 {u"a|b|c"_s, 1, u"a"_s},
                 {u"a||c"_s, 2, QString()},
                 {u"|x"_s, 1, QString()},
                 {QString(), 1, QString()},
                 {QString(), 2, u"<PipeEnd>"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE((c.text + u" #"_s + QString::number(c.n)).toStdString());
        EXPECT_EQ(lookout::Global::GetField(c.text, c.n, u"|"_s), c.field);
    }
}

TEST_F(LookoutHelpersTest, CodesToTextJoinsTheCharactersOfTheCodes)
{
    // The codes are decimal character numbers separated by "|": 72 is H and 105 is i. The next
    // case goes beyond ASCII with 252 for ü.
    EXPECT_EQ(lookout::Global::CodesToText(u"72|105"_s), u"Hi"_s);
    EXPECT_EQ(lookout::Global::CodesToText(u"77|252|108|108|101|114"_s), u"Müller"_s);
    EXPECT_EQ(lookout::Global::CodesToText(QString()), QString());
}

TEST_F(LookoutHelpersTest, FileExistsOnlyForOrdinaryFilesOfTwoCharactersOrMore)
{
    QDir().mkpath(root() + u"/f/sub"_s);
    // All three files really exist, so each refusal below comes from a rule: "x" has a name of one
    // character, however long its path, and ".hidden" is a hidden file.
    for (const QString &name : {u"x"_s, u"xy"_s, u".hidden"_s}) {
        QFile file(root() + u"/f/"_s + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(lookout::FileHandling::FileExists(root() + u"/f/x"_s));
    EXPECT_TRUE(lookout::FileHandling::FileExists(root() + u"/f/xy"_s));
    EXPECT_FALSE(lookout::FileHandling::FileExists(root() + u"/f/.hidden"_s));
    EXPECT_FALSE(lookout::FileHandling::FileExists(root() + u"/f/sub"_s));
    EXPECT_FALSE(lookout::FileHandling::FileExists(root() + u"/f/none"_s));
}

TEST_F(LookoutHelpersTest, FinishStartsTheLauncherOnlyForADownloadOutsideTheAdminMode)
{
    // All four combinations are run, and only a download in the standard mode starts the launcher.
    const struct
    {
        bool downloaded, admin, launched;
    } cases[] = {{true, false, true},
                 {true, true, false},
                 {false, false, false},
                 {false, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "downloaded " << c.downloaded << " admin " << c.admin);
        // The list belongs to the fixture and outlives a pass of the loop, so starts noted by an
        // earlier case must be removed.
        started.clear();
        lookout::Global::AppPath = u"/opt/quillbox"_s;
        // The blank, the apostrophe and the umlaut show that the folder reaches the launcher
        // unchanged.
        lookout::Global::UpdDir = root() + u"/Up d'ä"_s;
        QDir().mkpath(lookout::Global::UpdDir);
        // The folder and its files are made again in each pass, because FinishAndLaunch removes
        // them.
        lookout::Global::WorkFolder = root() + u"/QXLookout/"_s;
        QDir().mkpath(lookout::Global::WorkFolder + u"upd"_s);
        // The temporary QFile creates an empty file and closes it at the end of the statement, so
        // no open handle is in the way when the folder is removed.
        QFile(lookout::Global::WorkFolder + u"upd/QXUpdate.exe"_s).open(QIODevice::WriteOnly);
        QFile(lookout::Global::WorkFolder + u"ver.txt"_s).open(QIODevice::WriteOnly);
        lookout::Global::UpdDownloaded = c.downloaded;
        lookout::Global::AdminMode = c.admin;
        lookout::Global::FinishAndLaunch();
        // The work folder goes in all four cases, with or without a launch, while the update
        // folder must stay because the launcher is pointed at it.
        EXPECT_FALSE(QFileInfo::exists(lookout::Global::WorkFolder));
        EXPECT_TRUE(QFileInfo(lookout::Global::UpdDir).isDir());
        if (c.launched) {
            ASSERT_EQ(started.size(), 1);
            // "Update0" and the folder form a single argument with no blank or quotes between
            // them.
            EXPECT_EQ(started[0],
                      (QStringList{u"/opt/quillbox/kickoff"_s,
                                   u"Update0"_s + lookout::Global::UpdDir}));
        } else {
            EXPECT_TRUE(started.isEmpty());
        }
    }
}

TEST_F(LookoutHelpersTest, ClearWorkFolderTouchesOnlyTheCheckersOwnFolder)
{
    // The work folder is set to the update folder, which is not the checker's own. Even with
    // removeFolder set, the file in it must survive.
    lookout::Global::WorkFolder = updateFolder() + u"/"_s;
    QFile file(updateFolder() + u"/QXUpdate.exe"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    lookout::Global::ClearWorkFolder(/*removeFolder*/ true);
    EXPECT_TRUE(file.exists());
}

} // namespace

namespace {

TEST_F(LookoutHelpersTest, TextFilesAndCopiesKeepTheirContent)
{
    const QString source = root() + u"/ver.txt"_s;
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("4|203|Größe\r\n");
    file.close();
    // The umlauts and the line end \r\n must come back as written. A file that does not exist
    // reads as an empty text, not as an error.
    EXPECT_EQ(lookout::FileHandling::ReadTextFile(source), u"4|203|Größe\r\n"_s);
    EXPECT_EQ(lookout::FileHandling::ReadTextFile(root() + u"/none"_s), QString());

    const QString target = updateFolder() + u"/ver.txt"_s;
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A copy that fails for want of a source must leave the old target as it was.
    EXPECT_FALSE(lookout::FileHandling::CopyFileTo(root() + u"/none"_s, target));
    EXPECT_EQ(lookout::FileHandling::ReadTextFile(target), u"old"_s);
    // The target already exists here. QFile::copy alone refuses to overwrite, so CopyFileTo has to
    // replace the file itself.
    EXPECT_TRUE(lookout::FileHandling::CopyFileTo(source, target));
    EXPECT_EQ(lookout::FileHandling::ReadTextFile(target), u"4|203|Größe\r\n"_s);
}

TEST_F(LookoutHelpersTest, AFailedSettingsWriteIsSaidAlsoWhenSilent)
{
    lookout::Global::IsEnglish = false;
    lookout::Global::Silent = true;
    // WriteSetting and ReadSetting work on this shared object, so it has to be created and
    // configured before the first call.
    lookout::Global::Settings = std::make_unique<cRegSettings>();
    Global::ConfigureProgramSettings(*lookout::Global::Settings);
    // The hook makes only writes fail; other registry operations go on as usual.
    platform::registry::setFailureHook(
            [](platform::registry::Operation operation, quint32, const QString &) {
                return operation == platform::registry::Operation::Write;
            });
    test::MsgBoxAnswers answers;
    // The box appears although Silent is set, so an answer must be waiting for it.
    answers.answer(1);
    EXPECT_FALSE(lookout::Global::WriteSetting(u"LastUpdateCheck"_s, 47000, /*isNumber*/ true));
    // The hook must go before the second write, which shows that the same call succeeds once the
    // registry accepts it, and before later tests use the registry.
    platform::registry::setFailureHook({});
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"Key-Zugriffsfehler 4"_s);
    EXPECT_EQ(answers.shown()[0].prompt, u"Zugriffsfehler auf Registry"_s);
    EXPECT_TRUE(lookout::Global::WriteSetting(u"LastUpdateCheck"_s, 47000, /*isNumber*/ true));
    EXPECT_EQ(lookout::Global::ReadSetting(u"LastUpdateCheck"_s, 0).toInt(), 47000);
}

// Qt hides a window when its flags are changed through setWindowFlags, so the visibility is
// checked after switching the flag on and again after switching it off.
TEST_F(LookoutHelpersTest, TopmostComesAndGoesWithoutHidingTheWindow)
{
    QWidget window;
    window.show();
    EXPECT_TRUE(lookout::Global::SetTopmost(window, true, true));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(lookout::Global::SetTopmost(window, false, false));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
}

} // namespace
