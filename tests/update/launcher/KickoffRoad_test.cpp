// The update road as a user meets it: the launcher program itself, an installation with a
// running Quillbox (a stand-in, and the real program) and a waiting, signed update whose setup
// is a script.
#include "KickoffFixture.h"

#include <controls/cRegSettings.h>
#include <core/GlobalSettings.h>
#include <core/UpdateSignature.h>

#include <support/TestEnvironment.h>

#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <functional>
#include <unistd.h>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

// Waits for the condition a few seconds at most, without sleeping longer than it must.
bool waitFor(const std::function<bool()> &condition, int milliseconds = 20000)
{
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (condition())
            return true;
        ::usleep(20 * 1000);
    }
    return condition();
}

class KickoffRoadTest : public test::KickoffFixture
{
protected:
    KickoffRoadTest()
    {
        EXPECT_TRUE(QFile::copy(QStringLiteral(QX_KICKOFF), programFolder() + u"/kickoff"_s));
        english();
        // The installation's own key file: only its owner may write it, as the programs ask.
        test::writeFile(programFolder() + u"/publisher.key"_s,
                        publisher.publicKeySetting().toLatin1());
        QFile::setPermissions(programFolder() + u"/publisher.key"_s,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                      | QFile::ReadOther);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(u"QX_STANDIN_LOG"_s, log());
    }
    ~KickoffRoadTest() override
    {
        // The Quillbox that the launcher started again.
        for (const QString &line : QString::fromUtf8(readFile(log())).split(u'\n')) {
            if (const int pid = line.section(u' ', 0, 0).toInt(); pid > 0)
                ::kill(pid, SIGKILL);
        }
        cRegSettings settings;
        Global::ConfigureProgramSettings(settings);
        settings.DeleteKey(HKY_CURRENT_USER, Global::ProductKey(), u"UpdatePublisherKey"_s);
    }

    QString log() const { return root() + u"/standins.log"_s; }
    QStringList starts() const
    {
        return QString::fromUtf8(readFile(log())).split(u'\n', Qt::SkipEmptyParts);
    }
    // The real Quillbox as an installation holds it: the build's program (a hard link: the
    // program folder is where it was started from) with the build's files beside it. No
    // update checker: one that another test runs must not be asked to end.
    void installQuillbox()
    {
        const QString bin = test::binDir();
        ASSERT_EQ(::link(QFile::encodeName(bin + u"/quillmain"_s).constData(),
                         QFile::encodeName(programFolder() + u"/quillmain"_s).constData()),
                  0)
                << "the build and the temp folder must share a file system";
        for (const QFileInfo &entry : QDir(bin).entryInfoList(QDir::Files)) {
            if (entry.fileName().endsWith(u".so"_s))
                QFile::link(entry.absoluteFilePath(), programFolder() + u'/' + entry.fileName());
        }
        QDirIterator files(bin + u"/res"_s, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString link = programFolder() + u"/res"_s + file.mid(bin.size() + 4);
            QDir().mkpath(QFileInfo(link).absolutePath());
            QFile::link(file, link);
        }
        // A user whose first run is behind them, who is not reminded of update checks.
        const QString data = root() + u"/data/Quillbox/"_s;
        setUpdateFolder(data + u"Settings/System/Upd"_s);
        cRegSettings settings;
        Global::ConfigureProgramSettings(settings);
        settings.SetSetting({}, u"DBPath"_s, data);
        settings.SetSetting({}, u"UpdRemember"_s, 0, /*IsNumberValue*/ true);
    }
    // A Quillbox other than except whose main window is up (its entry in the window
    // directory names its process); 0 when none is.
    static qint64 runningQuillbox(qint64 except = 0)
    {
        const QString windows = qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/quillbox-ipc"_s;
        for (const QString &name : QDir(windows).entryList({u"w*.caption"_s}, QDir::Files)) {
            const qint64 pid = name.section(u'-', 1, 1).toLongLong();
            if (pid > 0 && pid != except && QFileInfo::exists(u"/proc/%1/exe"_s.arg(pid)))
                return pid;
        }
        return 0;
    }

    // The launcher's road over the running Quillbox: it ends by its own File, Exit road (not
    // by the signal) within the launcher's wait, the setup runs and the launcher ends.
    void updateOver(QProcess &quillbox)
    {
        QProcess launcher;
        start(launcher, programFolder() + u"/kickoff"_s, {u"Update0"_s + updateFolder()});
        ASSERT_TRUE(quillbox.waitForFinished(20000));
        EXPECT_EQ(quillbox.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(quillbox.exitCode(), 0);
        ASSERT_TRUE(launcher.waitForFinished(20000)) << "the launcher gave up on Quillbox";
        EXPECT_EQ(launcher.exitCode(), 0);
        EXPECT_EQ(installedVersion(), QByteArray("|QX4|250|"));
    }

    // The Quillbox that the launcher started after the one that ended (whose main window comes
    // up, with nothing newer waiting) is asked to end as well; false when none came up.
    static bool endsAgainAfterItsRestart(qint64 ended)
    {
        qint64 again = 0;
        if (!waitFor([&] { return (again = runningQuillbox(ended)) != 0; }))
            return false;
        ::kill(pid_t(again), SIGTERM);
        if (!waitFor([&] { return !QFileInfo::exists(u"/proc/%1/exe"_s.arg(again)); }))
            ::kill(pid_t(again), SIGKILL);
        return true;
    }

    void start(QProcess &process, const QString &program, const QStringList &arguments)
    {
        // The programs that the launcher starts write to its output after it has ended: a
        // pipe that nobody reads any more would end them.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setProcessEnvironment(m_environment);
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

private:
    QProcessEnvironment m_environment;
};

} // namespace

TEST_F(KickoffRoadTest, TheLauncherStopsQuillboxRunsTheSetupAndStartsQuillboxAgain)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_PROCESS_STANDIN), programFolder() + u"/quillmain"_s));
    // The setup runs in the program folder and writes the new build's version file there.
    provideUpdate("#!/bin/sh\ntest \"$1\" = /SILENT || exit 7\nprintf '|QX4|250|' > ver.txt\n");
    QProcess quillbox;
    start(quillbox, programFolder() + u"/quillmain"_s, {});
    for (int i = 0; i < 500 && starts().isEmpty(); ++i)
        quillbox.waitForFinished(10);

    QProcess launcher;
    start(launcher, programFolder() + u"/kickoff"_s, {u"Update0"_s + updateFolder()});
    ASSERT_TRUE(quillbox.waitForFinished(10000)) << "Quillbox was not asked to end";
    ASSERT_TRUE(launcher.waitForFinished(20000));
    EXPECT_EQ(launcher.exitCode(), 0);

    EXPECT_EQ(installedVersion(), QByteArray("|QX4|250|"));
    EXPECT_EQ(waitingVersion(), QByteArray("|QX4|250|")) << "the update folder names the build";
    for (int i = 0; i < 500 && starts().size() < 2; ++i)
        launcher.waitForFinished(10);
    const QStringList lines = starts();
    ASSERT_EQ(lines.size(), 2) << "Quillbox is not running again";
    EXPECT_TRUE(lines[1].endsWith(u"/Quillbox/quillmain"_s)) << lines[1].toStdString();
}

TEST_F(KickoffRoadTest, TheRealQuillboxLeavesByItsExitRoadAndComesBackUpdated)
{
    installQuillbox();
    QProcess quillbox;
    start(quillbox, programFolder() + u"/quillmain"_s, {});
    ASSERT_TRUE(waitFor([&] { return runningQuillbox() == quillbox.processId(); }))
            << "Quillbox did not come up";
    // The update checker has just placed the download; closing it starts the launcher.
    provideUpdate("#!/bin/sh\nprintf '|QX4|250|' > ver.txt\n");

    updateOver(quillbox);
    EXPECT_EQ(waitingVersion(), QByteArray("|QX4|250|"));

    // Back, with nothing newer waiting: its main window comes up again.
    qint64 again = 0;
    EXPECT_TRUE(waitFor([&] { return (again = runningQuillbox(quillbox.processId())) != 0; }));
    if (again == 0)
        return;
    EXPECT_EQ(QFileInfo(u"/proc/%1/exe"_s.arg(again)).canonicalFilePath(),
              QFileInfo(programFolder() + u"/quillmain"_s).canonicalFilePath());
    ::kill(pid_t(again), SIGTERM);
    if (!waitFor([&] { return !QFileInfo::exists(u"/proc/%1/exe"_s.arg(again)); }))
        ::kill(pid_t(again), SIGKILL);
}

// A Quillbox that has just started for the first time asks whether to check for updates: the
// launcher's request closes that question as Cancel, and the program ends within the launcher's
// wait (or the launcher would stop and name it as still in use).
TEST_F(KickoffRoadTest, AQuillboxWithItsUpdateReminderOpenEndsForTheUpdateAndComesBack)
{
    installQuillbox();
    cRegSettings settings;
    Global::ConfigureProgramSettings(settings);
    settings.SetSetting({}, u"UpdRemember"_s, 1, /*IsNumberValue*/ true);
    const auto lastCheck = [&] {
        return settings.GetSetting({}, u"LastUpdateCheck"_s, QString()).toString();
    };
    QProcess quillbox;
    start(quillbox, programFolder() + u"/quillmain"_s, {});
    // A first reminder notes the day before it asks.
    ASSERT_TRUE(waitFor([&] {
        return runningQuillbox() == quillbox.processId() && !lastCheck().isEmpty();
    })) << "Quillbox did not come up with its reminder";
    provideUpdate("#!/bin/sh\nprintf '|QX4|250|' > ver.txt\n");

    updateOver(quillbox);
    // Closed, not answered: the reminder stays on.
    EXPECT_EQ(settings.GetSetting({}, u"UpdRemember"_s, QString()).toString(), u"1"_s);
    EXPECT_TRUE(endsAgainAfterItsRestart(quillbox.processId()));
}

TEST_F(KickoffRoadTest, AQuillboxStartWithAVerifiedUpdateWaitingEndsInTheUpdatedQuillbox)
{
    installQuillbox();
    provideUpdate("#!/bin/sh\nprintf '|QX4|250|' > ver.txt\n");
    QProcess quillbox;
    start(quillbox, programFolder() + u"/quillmain"_s, {});
    ASSERT_TRUE(quillbox.waitForFinished(20000)) << "Quillbox did not hand the update over";
    EXPECT_EQ(quillbox.exitCode(), 0);

    // The launcher runs on its own from here.
    EXPECT_TRUE(waitFor([&] { return installedVersion() == "|QX4|250|"; }));
    qint64 again = 0;
    EXPECT_TRUE(waitFor([&] { return (again = runningQuillbox()) != 0; }));
    EXPECT_EQ(waitingVersion(), QByteArray("|QX4|250|"));
    if (again == 0)
        return;
    ::kill(pid_t(again), SIGTERM);
    if (!waitFor([&] { return !QFileInfo::exists(u"/proc/%1/exe"_s.arg(again)); }))
        ::kill(pid_t(again), SIGKILL);
}
