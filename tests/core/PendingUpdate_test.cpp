/*
 * Covers the step at program start that finds a downloaded update and hands it to the launcher.
 * The fixture tests lay out folders and settings, run Global::Main and look at the StartEnd it
 * returns, the programs started and the boxes shown. The launcher takes over only if major
 * version, build, signature, checksum and folder permissions all hold; otherwise the installed
 * version comes up as usual. The other tests call the version file parser and the lookup of the
 * publisher's key directly.
 */
#include "StartFixture.h"

#include <support/MsgBoxAnswers.h>

#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalStart.h>
#include <core/PendingUpdate.h>
#include <core/UpdateSignature.h>

#include <platform/shell/Programs.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

// prepareUser has to run before an update is provided, because it creates the update folder and
// returns its path. The path has no slash at its end, so tests append names such as "/ver.txt"
// themselves.
class PendingUpdateTest : public test::StartFixture
{
protected:
    // The settings folder of a user whose first run is behind them.
    QString prepareUser()
    {
        const QString data = env.root() + u"/data/Quillbox/"_s;
        QDir().mkpath(data + u"Settings/System/Upd"_s);
        putSetting(u"DBPath"_s, data);
        putSetting(u"UpdRemember"_s, u"0"_s, true);
        return data + u"Settings/System/Upd"_s;
    }
};

} // namespace

TEST(PendingUpdateVersionFile, MajorVersionBuildAndChecksumFields)
{
    // 64 characters are the length of a SHA-256 sum in hexadecimal digits.
    const QString sum(64, u'a');
    EXPECT_TRUE(PendingUpdate::IsOfThisMajorVersion(u"|QX4|250|"_s));
    EXPECT_FALSE(PendingUpdate::IsOfThisMajorVersion(u"|QX3|250|"_s));
    // The bar at the beginning belongs to the format: without it the same text is not recognised.
    EXPECT_FALSE(PendingUpdate::IsOfThisMajorVersion(u"QX4|250|"_s));
    // Spaces around the number are ignored, and a missing field gives 0, which is lower than any
    // build used here.
    EXPECT_EQ(PendingUpdate::BuildNumber(u"|QX4| 250 |x"_s), 250);
    EXPECT_EQ(PendingUpdate::BuildNumber(u"|QX4"_s), 0);
    // The sum comes back in lower case whatever the file has, and the closing bar and line break
    // do not belong to it.
    EXPECT_EQ(PendingUpdate::SetupChecksum(u"|QX4|250|sha256="_s + sum.toUpper() + u"|\r\n"_s), sum);
    EXPECT_TRUE(PendingUpdate::SetupChecksum(u"|QX4|250|sha256=abc|"_s).isEmpty());
    // The build field itself is never taken for a checksum.
    EXPECT_TRUE(PendingUpdate::SetupChecksum(u"|QX4|sha256="_s + sum).isEmpty());
}

TEST_F(PendingUpdateTest, HigherBuildWithMatchingChecksumStartsTheLauncherAndEnds)
{
    const QString updateFolder = prepareUser();
    provideUpdate(updateFolder, 250, 249);
    ASSERT_EQ(Global::Main({}), Global::StartEnd::UpdateLauncherStarted);
    ASSERT_EQ(startedPrograms.size(), 1);
    // The folder follows "Update0" without a separator, as one argument, and "/" is an argument of
    // its own.
    EXPECT_EQ(startedPrograms[0],
              (QStringList{programFolder() + u"/kickoff"_s, u"Update0"_s + updateFolder, u"/"_s}));
    // The start ends here without leaving settings open, in contrast to the refusals below, after
    // which they are still there.
    EXPECT_EQ(Global::Settings, nullptr);
    EXPECT_TRUE(calls.isEmpty()); // no splash, no main window
}

TEST_F(PendingUpdateTest, NoLauncherForEqualOrLowerBuildsOrAnotherMajorVersion)
{
    const QString updateFolder = prepareUser();
    const struct
    {
        // Equal builds and a lower one: just a strictly higher build counts as an update.
        int build, installed;
    } cases[] = {{249, 249}, {248, 249}};
    for (const auto &c : cases) {
        provideUpdate(updateFolder, c.build, c.installed);
        EXPECT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning) << c.build;
    }
    // The build is far above the installed 249, so the comparison of builds cannot be what holds
    // this update back.
    test::writeFile(updateFolder + u"/ver.txt"_s, "|QX5|900|");
    EXPECT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
    EXPECT_TRUE(startedPrograms.isEmpty());
}

TEST_F(PendingUpdateTest, MissingInstalledVersionFileCountsAsOlder)
{
    const QString updateFolder = prepareUser();
    provideUpdate(updateFolder, 1, 0);
    // Removed after provideUpdate, which takes the installed build as an argument. Build 1 is then
    // enough to count as newer.
    QFile::remove(programFolder() + u"/ver.txt"_s);
    EXPECT_EQ(Global::Main({}), Global::StartEnd::UpdateLauncherStarted);
}

TEST_F(PendingUpdateTest, SetupThatDoesNotMatchItsChecksumIsNotHandedOver)
{
    const QString updateFolder = prepareUser();
    const struct
    {
        // The first row has the right form but the wrong value, the second is no checksum at all.
        QString checksum;
    } cases[] = {{QString(64, u'0')}, {u"none"_s}};
    test::MsgBoxAnswers answers;
    answers.answer(1).answer(1).answer(1);
    for (const auto &c : cases) {
        provideUpdate(updateFolder, 250, 249, c.checksum);
        EXPECT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning) << qPrintable(c.checksum);
    }
    provideUpdate(updateFolder, 250, 249);
    // The third refusal: the version file is complete, but the setup that it describes is gone.
    QFile::remove(updateFolder + u"/QXUpdate.exe"_s);
    EXPECT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
    EXPECT_TRUE(startedPrograms.isEmpty());
    EXPECT_NE(Global::Settings, nullptr);
    // Each refusal is told although the main window does not exist yet.
    EXPECT_EQ(answers.shown().size(), 3);
}

TEST_F(PendingUpdateTest, UpdateFolderThatEverybodyMayWriteIsRefused)
{
    const QString updateFolder = prepareUser();
    provideUpdate(updateFolder, 250, 249);
    // Qt's hexadecimal digits stand for owner, user, group and others, so 0x7777 lets everybody
    // write. The files themselves stay as provided, which leaves the folder's mode as the one
    // reason to refuse.
    QFile::setPermissions(updateFolder, QFile::Permissions(0x7777));
    test::MsgBoxAnswers answers;
    answers.answer(1);
    EXPECT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
    EXPECT_TRUE(startedPrograms.isEmpty());
    EXPECT_EQ(answers.shown().size(), 1);
}

// The checksum is only as good as the version file that names it: without the publisher's
// signature, whoever can write into the update folder could name any setup.
TEST_F(PendingUpdateTest, VersionFileWithoutThePublishersSignatureIsNotHandedOver)
{
    const QString updateFolder = prepareUser();
    const QString versionFile = updateFolder + u"/ver.txt"_s;
    const test::UpdateSigningKey stranger;
    const struct
    {
        const char *name;
        // Runs after provideUpdate has laid out a complete update, so each row starts from a good
        // state and breaks it in its own way.
        std::function<void()> spoil;
        QString reason;
    } cases[] = {
            {"no signature", [&] { QFile::remove(versionFile + u".sig"_s); }, u"has no signature"_s},
            {"text changed after signing",
             [&] {
                 // Build 251 would still be newer than 249, but the signature was made over the
                 // text with 250.
                 test::writeFile(versionFile, test::readFile(versionFile).replace("250", "251"));
             },
             u"does not match"_s},
            {"signed by another key", [&] { stranger.signFile(versionFile); }, u"does not match"_s},
            {"truncated signature",
             [&] { test::writeFile(versionFile + u".sig"_s, "short"); },
             u"malformed"_s},
            // The real key, whatever the settings and the environment say.
            {"a key of one's own in the settings and the environment",
             [&] {
                 putSetting(u"UpdatePublisherKey"_s, stranger.publicKeySetting());
                 qputenv("UpdatePublisherKey", stranger.publicKeySetting().toLatin1());
                 stranger.signFile(versionFile);
             },
             u"does not match"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        provideUpdate(updateFolder, 250, 249);
        c.spoil();
        test::MsgBoxAnswers answers;
        answers.answer(1);
        EXPECT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
        EXPECT_TRUE(startedPrograms.isEmpty());
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].title, u"The downloaded update is not installed."_s);
        EXPECT_TRUE(answers.shown()[0].prompt.contains(c.reason))
                << qPrintable(answers.shown()[0].prompt);
        // The update keeps waiting for a sound copy.
        EXPECT_TRUE(QFile::exists(updateFolder + u"/QXUpdate.exe"_s));
    }
    // The variable belongs to the whole process and would otherwise remain set for later tests.
    qunsetenv("UpdatePublisherKey");
}

TEST(UpdateSignature, KeyText)
{
    EXPECT_EQ(UpdateSignature::BuiltInPublisherKey().size(), 32);
    // Spaces at both ends are dropped, and 64 digits give 32 bytes.
    EXPECT_EQ(UpdateSignature::KeyFromHex(u" "_s + QString(64, u'a') + u" "_s).size(), 32);
    // Empty, one digit short, a letter that is no hexadecimal digit, and 66 digits, which would
    // decode to 33 bytes: the length has to match exactly.
    for (const QString &bad : {QString(), QString(63, u'a'), QString(64, u'g'), QString(66, u'a')})
        EXPECT_TRUE(UpdateSignature::KeyFromHex(bad).isEmpty()) << qPrintable(bad);
}

// Another publisher's key counts only from a file that no one but the program folder's owner
// can have written; anything else leaves the built-in key.
TEST(UpdateSignature, AKeyFileInTheProgramFolderCountsOnlyWhenOnlyItsOwnerCanWriteIt)
{
    const test::UpdateSigningKey own;
    const QByteArray ownHex = own.publicKeySetting().toLatin1();
    const QByteArray builtIn = UpdateSignature::BuiltInPublisherKey();
    // Just the "owner only" row yields the file's own key, even with a line break after it; the
    // others fall back to the built-in one.
    const struct
    {
        const char *name;
        // An empty text means that no key file is written. The 100,000 letters are all valid
        // hexadecimal digits, so it is their number that rules them out.
        QByteArray text;
        QFile::Permissions fileMode;
        // 0x7755 lets just the owner write, while the 7 at the end of 0x7757 adds everybody else.
        QFile::Permissions folderMode;
        bool link;
        QByteArray expected;
    } cases[] = {
            {"none", {}, {}, QFile::Permissions(0x7755), false, builtIn},
            {"owner only",
             ownHex + '\n',
             QFile::Permissions(0x6644),
             QFile::Permissions(0x7755),
             false,
             own.publicKey()},
            {"group may write the file",
             ownHex,
             QFile::Permissions(0x6664),
             QFile::Permissions(0x7755),
             false,
             builtIn},
            {"others may write the folder",
             ownHex,
             QFile::Permissions(0x6644),
             QFile::Permissions(0x7757),
             false,
             builtIn},
            {"a link to a sound file",
             ownHex,
             QFile::Permissions(0x6644),
             QFile::Permissions(0x7755),
             true,
             builtIn},
            {"no key in it",
             "not a key",
             QFile::Permissions(0x6644),
             QFile::Permissions(0x7755),
             false,
             builtIn},
            {"far too large",
             QByteArray(100000, 'a'),
             QFile::Permissions(0x6644),
             QFile::Permissions(0x7755),
             false,
             builtIn},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // A folder below the temporary one, so that the target of the link row can lie outside the
        // program folder.
        const QString folder = dir.filePath(u"program"_s);
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString keyFile = folder + u"/publisher.key"_s;
        if (!c.text.isEmpty()) {
            const QString written = c.link ? dir.filePath(u"elsewhere.key"_s) : keyFile;
            test::writeFile(written, c.text);
            QFile::setPermissions(written, c.fileMode);
            if (c.link)
                QFile::link(written, keyFile);
        }
        QFile::setPermissions(folder, c.folderMode);
        // Compared as hexadecimal text, which keeps a failure message readable.
        EXPECT_EQ(UpdateSignature::PublisherKey(folder).toHex(), c.expected.toHex());
    }
}

TEST_F(PendingUpdateTest, LauncherThatCannotStartLeavesTheInstalledVersionRunning)
{
    const QString updateFolder = prepareUser();
    provideUpdate(updateFolder, 250, 249);
    // Makes each program start fail from here on, whatever arguments the starter is given. The
    // update itself is in order, so the box below comes from the failed start.
    platform::shell::SetProgramStarter([](auto &&...) { return false; });
    test::MsgBoxAnswers answers;
    answers.answer(1);
    EXPECT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
    EXPECT_NE(Global::Settings, nullptr);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"The downloaded update is not installed."_s);
}

TEST_F(PendingUpdateTest, NetworkClientUsesTheSharedFolderAndSeedsIt)
{
    prepareUser();
    // The file is empty: its presence in the program folder is enough to make this a network
    // client.
    test::writeFile(programFolder() + u"/QXClient.cfg"_s, "");
    test::writeFile(programFolder() + u"/ver.txt"_s, "|QX4|249|");
    const QString shared = env.root() + u"/shared"_s;
    QDir().mkpath(shared);
    const struct
    {
        QString setting;
        // One slash or backslash at the end is dropped, but "/" stays as it is, since nothing
        // would be left of it.
        QString folder;
    } cases[] = {{shared + u"/"_s, shared}, {shared + u"\\"_s, shared}, {u"/"_s, u"/"_s}};
    for (const auto &c : cases) {
        QFile::remove(shared + u"/ver.txt"_s);
        putSetting(u"ZelUpdDir"_s, c.setting);
        ASSERT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
        EXPECT_TRUE(Global::IsNetworkClient);
        EXPECT_EQ(Global::UpdateFolder, c.folder);
    }
    putSetting(u"ZelUpdDir"_s, shared);
    ASSERT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
    // The third row removed this file and used "/" as its folder, so the copy read here was put
    // there by the last start, from the program folder's version file.
    EXPECT_EQ(test::readFile(shared + u"/ver.txt"_s), "|QX4|249|");
}
