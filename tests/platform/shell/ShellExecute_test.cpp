/*
 * Checks which requests ShellExecute starts as a program, which it passes to the desktop and which
 * it refuses, and how a temporary file is handed over. The fixture replaces the document opener
 * and the program starter with functions that only record, so nothing is really launched. The last
 * test takes the opener out again and runs a small script in the place of xdg-open.
 */
#include <platform/shell/Programs.h>
#include <platform/shell/ShellExecute.h>

#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QUrl>

using namespace qx::platform::shell;
using namespace Qt::Literals::StringLiterals;

namespace {

// Both hooks are set for the whole process and capture this. The destructor clears them while the
// lists they write to still exist, so that no later test calls into a dead fixture.
class ShellExecuteTest : public ::testing::Test
{
protected:
    ShellExecuteTest()
    {
        SetDocumentOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        SetProgramStarter(
                [this](const QString &program, const QStringList &arguments, const QString &folder) {
                    // One entry per start: the program, its arguments, then the folder, so a
                    // single comparison covers all three.
                    started << (QStringList{program} + arguments + QStringList{folder});
                    return true;
                });
    }
    ~ShellExecuteTest() override
    {
        SetDocumentOpener({});
        SetProgramStarter({});
    }

    // Writes a real file below the test folder, since content and permissions count as well as the
    // name. Only executable adds the owner's right to run it.
    QString file(const QString &name, const QByteArray &bytes, bool executable = false)
    {
        const QString path = env.root() + u'/' + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    }

    qx::test::TestEnvironment env;
    QStringList opened;
    QList<QStringList> started;
};

} // namespace

TEST_F(ShellExecuteTest, ProgramsAndScriptsAreRecognisedWhateverTheirName)
{
    // The ending is enough for run.BAT, tool.AppImage and launcher.desktop, though none of them
    // may be executed. The file named plain has no ending and counts by its permission. A folder
    // is no program, even though folders usually carry the execute bit.
    const struct
    {
        QString path;
        bool program;
    } cases[] = {
            {file(u"notes.txt"_s, "plain text\n"), false},
            {file(u"report.pdf"_s, "%PDF-1.4\n"), false},
            {file(u"run.BAT"_s, "@echo off\n"), true},
            {file(u"tool.AppImage"_s, "x"), true},
            {file(u"launcher.desktop"_s, "[Desktop Entry]\n"), true},
            // not executable: the desktop opens it by its type, in an editor
            {file(u"innocent.txt"_s, "#!/bin/sh\nrm -rf ~\n"), false},
            {file(u"plain"_s, "data", /*executable*/ true), true},
            {env.root(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsProgramOrScript(c.path), c.program) << qPrintable(c.path);
}

TEST_F(ShellExecuteTest, ProgramRunsOnlyWhenTrustedOrConfirmed)
{
    const QString script = file(u"run.sh"_s, "#!/bin/sh\n", /*executable*/ true);
    QStringList asked;
    // The request names no folder, and the start below runs in env.root(), the folder of the
    // script.
    ShellRequest request{u"Open"_s, script, u"LD:-1 x y"_s, {}, false, {}, {}};
    EXPECT_EQ(ShellExecute(request), SeCancelled); // nobody to ask: refused
    request.confirmRun = [&](const QString &path) {
        asked << path;
        return false;
    };
    EXPECT_EQ(ShellExecute(request), SeCancelled);
    request.confirmRun = [](const QString &) {
        return true;
    };
    EXPECT_EQ(ShellExecute(request), SeOk);
    request.confirmRun = {};
    request.trustedProgram = true;
    EXPECT_EQ(ShellExecute(request), SeOk);
    // Only the refusing question records its path, so one entry shows that it was asked once and
    // with the full path.
    EXPECT_EQ(asked, QStringList{script});
    // Out of four calls two may start the program: the one confirmed and the one with
    // trustedProgram set, which needs no question.
    ASSERT_EQ(started.size(), 2);
    // The parameters stay one argument: no shell splits them.
    EXPECT_EQ(started[0], (QStringList{script, u"LD:-1 x y"_s, env.root()}));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ShellExecuteTest, EditingAScriptShowsItOnlyAfterTheQuestion)
{
    const QString batch = file(u"run.bat"_s, "@echo off\n");
    ShellRequest request{u"Edit"_s,
                         batch,
                         {},
                         {},
                         false,
                         [](const QString &) { return true; },
                         {}};
    EXPECT_EQ(ShellExecute(request), SeOk);
    // Edit hands the script to the desktop's opener as a document; the program starter is not
    // involved.
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(batch).toString()});
}

TEST_F(ShellExecuteTest, FoldersAndAddressesGoToTheDesktop)
{
    // The scheme is compared without regard to case. A file: or smb: address is refused with
    // SeNoAssociation, though the path of a folder is accepted.
    const struct
    {
        QString file;
        int code;
    } cases[] = {
            {env.root(), SeOk},
            {u"mailto:someone@example.org"_s, SeOk},
            {u"HTTP://example.org"_s, SeOk},
            {u"file:///etc/passwd"_s, SeNoAssociation},
            {u"smb://server/share/setup.exe"_s, SeNoAssociation},
            {QString(), SeFileNotFound},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShellExecute({u"Open"_s, c.file, {}, {}, false, {}, {}}), c.code)
                << qPrintable(c.file);
    // The folder, the mail address and the web address; the three refused requests must not have
    // reached the opener.
    EXPECT_EQ(opened.size(), 3);
}

// The desktop's opener is asked for its answer: one that ends with an error has not opened the
// file, and the file goes at once; a test opener has the file when it returns.
TEST_F(ShellExecuteTest, AHandedOverFileGoesOnceTheDesktopHasItOrCannotOpenIt)
{
    const QString taken = file(u"taken.xlsx"_s, "PK");
    HandOverTemporaryFile(taken, [](int) { ADD_FAILURE() << "reported as failed"; });
    EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(taken).toString()});
    EXPECT_FALSE(QFile::exists(taken));

    // Without the recording opener the call goes to the xdg-open found through PATH.
    SetDocumentOpener({});
    const QString folder = env.root() + u"/bin"_s;
    QDir().mkpath(folder);
    const QString fakeOpener = folder + u"/xdg-open"_s;
    QFile script(fakeOpener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 4\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so that the fake is found before an installed xdg-open.
    qputenv("PATH", folder.toLocal8Bit() + ':' + path);
    const QString refused = file(u"refused.xlsx"_s, "PK");
    int result = 0;
    // The answer arrives later through the event loop and writes to result, which therefore has to
    // outlive the wait below.
    HandOverTemporaryFile(refused, [&](int r) { result = r; });
    QDeadlineTimer patience(5000);
    // 0 means no answer yet. Each round waits 50 ms at most, so the limit of five seconds holds
    // even if no event comes.
    while (result == 0 && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // A check that goes on after a failure, so PATH is put back in either case. Exit code 4 has to
    // arrive as SeNoAssociation.
    EXPECT_EQ(result, int(SeNoAssociation));
    qputenv("PATH", path);
    EXPECT_FALSE(QFile::exists(refused));
}
