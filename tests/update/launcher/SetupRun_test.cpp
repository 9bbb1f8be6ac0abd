/*
 * Checks the way of a downloaded setup from the update folder to its end. CheckedSetup compares
 * checksum, signature and build number and, if all hold, offers a private copy to run; RunAndWait
 * starts a program and reports whether it started and with which code it ended; SetupErrorText and
 * SetupFailedText turn codes into messages. The fixture writes the update with provideUpdate and
 * signs it with its publisher key, and the tests then damage one part at a time. The launcher's
 * own choice of key is tested through LauncherServices::System().
 */
#include "KickoffFixture.h"

#include <controls/cRegSettings.h>
#include <core/GlobalSettings.h>
#include <core/ProgramFolder.h>
#include <core/UpdateSignature.h>
#include <update/launcher/LauncherServices.h>
#include <update/launcher/SetupRun.h>

#include <QFileInfo>

using namespace qx;
using namespace qx::kickoff;
using namespace Qt::Literals::StringLiterals;

namespace {

class SetupRunTest : public test::KickoffFixture
{
protected:
    // CheckedSetup is given the folder with its closing slash, the form in which ReadLaunch
    // delivers UpdateFolder.
    QString folder() const { return updateFolder() + u'/'; }

    // A shell script as the setup, made runnable as a download would not be.
    QString script(const QByteArray &body)
    {
        const QString path = root() + u"/setup.sh"_s;
        test::writeFile(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
};

} // namespace

TEST_F(SetupRunTest, TheCheckedCopyIsPrivateAndHoldsTheSetupsBytes)
{
    QByteArray setup = "#!/bin/sh\n";
    setup += QByteArray(3 * 1024 * 1024, 'x'); // more than one chunk of the copy
    provideUpdate(setup);
    QString copyFolder;
    {
        // The inner block ends the life of the check on purpose: the copy exists only as long as
        // its CheckedSetup, so path() must not be used after it. The folder name is saved first to
        // look for it afterwards.
        const CheckedSetup checked(folder(), installFolder(), publisher.publicKey());
        ASSERT_EQ(checked.error(), 0);
        copyFolder = QFileInfo(checked.path()).absolutePath();
        EXPECT_TRUE(platform::IsPrivateFolder(copyFolder));
        EXPECT_TRUE(QFileInfo(checked.path()).isExecutable());
        EXPECT_EQ(readFile(checked.path()), setup);
    }
    EXPECT_FALSE(QFileInfo::exists(copyFolder)) << "the copy goes with the check";
}

TEST_F(SetupRunTest, TheCheckRefusesWhatThePublisherDidNotSign)
{
    // A second key pair: its signature is well formed but does not belong to the publisher.
    test::UpdateSigningKey stranger;
    const QByteArray setup = "#!/bin/sh\nexit 0\n";
    const struct
    {
        const char *name;
        std::function<void()> prepare;
        int error;
    } cases[] = {
            {"no checksum", [&] { provideUpdate(setup, u""_s); }, SetupError::NoSignature},
            {"another checksum",
             [&] { provideUpdate(setup, QString(64, u'e')); },
             SetupError::BadDigest},
            {"setup changed after signing",
             [&] {
                 // The order matters: the files are signed first and changed afterwards, so the
                 // checksum and signature still describe the old bytes.
                 provideUpdate(setup);
                 test::writeFile(updateFolder() + u"/QXUpdate.exe"_s, "#!/bin/sh\nrm -rf ~\n");
             },
             SetupError::BadDigest},
            {"no signature",
             [&] { provideUpdate(setup, {}, nullptr, true); },
             SetupError::NoSignature},
            {"another signer", [&] { provideUpdate(setup, {}, &stranger); }, SetupError::BadDigest},
            {"version file changed after signing",
             [&] {
                 provideUpdate(setup);
                 QFile file(updateFolder() + u"/ver.txt"_s);
                 ASSERT_TRUE(file.open(QIODevice::Append));
                 file.write("x");
             },
             SetupError::BadDigest},
            {"version file too large",
             [&] {
                 provideUpdate(setup);
                 test::writeFile(updateFolder() + u"/ver.txt"_s, QByteArray(1024 * 1024, '|'));
             },
             SetupError::NoSignature},
            {"no setup",
             [&] {
                 // A setup that is gone is reported as missing, not as a wrong checksum, even
                 // though its signed version file is still there.
                 provideUpdate(setup);
                 QFile::remove(updateFolder() + u"/QXUpdate.exe"_s);
             },
             SetupError::FileNotFound},
            {"an older build, signed",
             [&] { provideUpdate(setup, {}, nullptr, false, "|QX4|248|"); },
             SetupError::NotNewer},
            {"the installed build, signed",
             [&] { provideUpdate(setup, {}, nullptr, false, InstalledVersion); },
             SetupError::NotNewer},
    };
    // All cases share one update folder. Each prepare() begins by providing the update anew, so
    // the damage of one case does not carry over into the next. In the last two the signature is
    // good and the build number alone decides: 248 is below the installed 249, and an equal build
    // is refused too, so it must be strictly higher.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const CheckedSetup checked(folder(), installFolder(), publisher.publicKey());
        EXPECT_EQ(checked.error(), c.error);
        // A refused setup leaves no path, so a caller has nothing it could start by mistake.
        EXPECT_TRUE(checked.path().isEmpty());
    }
    // A missing folder has its own code, apart from the missing file above.
    const CheckedSetup nowhere(root() + u"/none/"_s, installFolder(), publisher.publicKey());
    EXPECT_EQ(nowhere.error(), SetupError::PathNotFound);
}

// The key the real launcher checks with: a key and a setup of one's own named by the settings
// and the environment change nothing; only the program folder's owner-only key file does.
TEST_F(SetupRunTest, TheLaunchersKeyComesFromTheProgramFolderNeverFromSettingsOrEnvironment)
{
    test::UpdateSigningKey stranger;
    cRegSettings settings;
    Global::ConfigureProgramSettings(settings);
    settings.SetSetting({}, u"UpdatePublisherKey"_s, stranger.publicKeySetting());
    qputenv("UpdatePublisherKey", stranger.publicKeySetting().toLatin1());
    Global::SetProgramFolder(programFolder());
    // Signed with the stranger's key, so the check would give 0 if the key from the settings or
    // the environment were used. BadDigest shows that neither was.
    provideUpdate("#!/bin/sh\nexit 0\n", {}, &stranger);

    const QByteArray key = LauncherServices::System().PublisherKey;
    // Without a key file in the program folder the built-in key applies.
    EXPECT_EQ(key.toHex(), UpdateSignature::BuiltInPublisherKey().toHex());
    EXPECT_EQ(CheckedSetup(folder(), installFolder(), key).error(), SetupError::BadDigest);

    test::writeFile(programFolder() + u"/publisher.key"_s, publisher.publicKeySetting().toLatin1());
    // Reading by the group is allowed; what the file must not have is write access for anyone but
    // its owner.
    QFile::setPermissions(programFolder() + u"/publisher.key"_s,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    provideUpdate();
    // System() is called afresh, because the key taken earlier was read before the key file
    // existed.
    EXPECT_EQ(CheckedSetup(folder(), installFolder(), LauncherServices::System().PublisherKey)
                      .error(),
              0);

    // Program folder, environment and settings outlast this test and would affect later ones. The
    // checks above are EXPECTs, so this clean-up is reached even when one fails.
    Global::SetProgramFolder({});
    qunsetenv("UpdatePublisherKey");
    settings.DeleteKey(HKY_CURRENT_USER, Global::ProductKey(), u"UpdatePublisherKey"_s);
}

TEST_F(SetupRunTest, RunAndWaitGivesTheExitCodeInTheWorkingFolder)
{
    // One script proves three things: a lost argument would end it with 9, where.txt lands in the
    // folder it was started in, and its own code 3 must come back.
    const QString setup = script("test \"$1\" = /SILENT || exit 9\npwd > where.txt\nexit 3\n");
    const SetupEnd end = RunAndWait({setup, {u"/SILENT"_s}, programFolder(), StartVerb::Open});
    EXPECT_TRUE(end.Started);
    EXPECT_EQ(end.Code, 3);
    // The canonical path is compared because the shell may print the folder with links resolved;
    // trimmed() drops the line end that pwd adds.
    EXPECT_EQ(readFile(programFolder() + u"/where.txt"_s).trimmed(),
              QFileInfo(programFolder()).canonicalFilePath().toUtf8());
}

TEST_F(SetupRunTest, RunAndWaitStopsASetupThatOutlastsItsTime)
{
    // With exec the sleep takes the place of the shell, so stopping the one process leaves no
    // child running for 30 seconds.
    const QString setup = script("exec sleep 30\n");
    const SetupEnd end = RunAndWait({setup, {}, programFolder(), StartVerb::Open},
                                    std::chrono::milliseconds(200));
    // A timeout still counts as started; only the code tells it from a normal end.
    EXPECT_TRUE(end.Started);
    EXPECT_EQ(end.Code, SetupError::TimedOut);
}

TEST_F(SetupRunTest, ASetupThatCannotStartSaysWhy)
{
    // The file lacks the execute right, so the start itself fails. Started is then false and Code
    // holds the reason instead of an exit code.
    const QString notRunnable = root() + u"/plain.txt"_s;
    test::writeFile(notRunnable, "no program");
    const SetupEnd end = RunAndWait({notRunnable, {}, programFolder(), StartVerb::Open});
    EXPECT_FALSE(end.Started);
    EXPECT_EQ(end.Code, SetupError::AccessDenied);
}

// Needs no fixture, as the texts depend only on code, folder and language. Code 2 names the setup
// file inside the folder, code 3 the folder alone, and a code without a text of its own, such as
// 4, falls back to the general sentence with its number.
TEST(SetupErrorTexts, EachCodeHasItsTextInBothLanguages)
{
    const QString folder = u"/home/anna/Upd/"_s;
    const struct
    {
        int code;
        QString english, german;
    } cases[] = {
            {2,
             u"File not found:\r\r  >>> /home/anna/Upd/QXUpdate.exe"_s,
             u"Datei wurde nicht gefunden:\r\r  >>> /home/anna/Upd/QXUpdate.exe"_s},
            {3,
             u"Path not found:\r\r  >>> /home/anna/Upd/"_s,
             u"Verzeichnis ist nicht vorhanden:\r\r  >>> /home/anna/Upd/"_s},
            {5,
             u"Path/File access error. Access denied:\r\r  >>> /home/anna/Upd/QXUpdate.exe"_s,
             u"Der Zugriff wurde verweigert:\r\r  >>> /home/anna/Upd/QXUpdate.exe"_s},
            {8, u"Out of memory."_s, u"Nicht genügend Speicher verfügbar."_s},
            {11,
             u"Invalid EXE file or error in EXE image."_s,
             u"Ungültige oder fehlerhafte Datei."_s},
            {26,
             u"A sharing violation occurred."_s,
             u"Datei konnte nicht geöffnet werden, da sie bereits verwendet wird."_s},
            {27,
             u"File association information not complete."_s,
             u"Unvollständige oder ungültige Zuordnung der Dateierweiterung."_s},
            {31,
             u"No association for file extension"_s,
             u"Datei ist mit keinem Programm verknüpft."_s},
            {32, u"DLL not found."_s, u"Eine benötigte Dll wurde nicht gefunden."_s},
            {SetupError::BadDigest,
             u"The update cannot be executed. Error -2146869232"_s,
             u"Das Update kann nicht ausgeführt werden. Fehler -2146869232"_s},
            {4,
             u"The update cannot be executed. Error 4"_s,
             u"Das Update kann nicht ausgeführt werden. Fehler 4"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SetupErrorText(c.code, folder, true), c.english);
        EXPECT_EQ(SetupErrorText(c.code, folder, false), c.german);
    }
    // A setup that ran and failed is named by its code, whatever the code is.
    EXPECT_EQ(SetupFailedText(3, true), u"The update cannot be executed. Error 3"_s);
}
