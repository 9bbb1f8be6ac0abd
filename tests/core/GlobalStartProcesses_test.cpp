// Start-up between real processes: a second start and the running instance, and the update
// launcher's stand-in.
#include "StartFixture.h"

#include <core/GlobalStart.h>
#include <core/ModSubClass.h>
#include <platform/ipc/CopyDataSender.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

class StartProcessesTest : public test::StartFixture
{
protected:
    void startDriver(QProcess &process, const QString &log, const QStringList &arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QX_PROGRAM_FOLDER"_s, programFolder());
        environment.insert(u"QX_DRIVER_OUT"_s, log);
        environment.insert(u"QX_STANDIN_OUT"_s, env.root() + u"/standin.log"_s);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(QX_START_DRIVER), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Polls every 20 ms until the condition holds or the time is up. The condition is tested
    // before the deadline, so it runs at least once, even with ms at 0.
    template<typename Condition>
    static bool waitFor(Condition condition, int ms = 15000)
    {
        QDeadlineTimer deadline(ms);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    // Every file of the settings store with its bytes and its last change.
    QMap<QString, QString> settingsStore() const
    {
        QMap<QString, QString> files;
        QDirIterator it(env.configHome(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The change time is joined to the bytes so that rewriting a file with the same
            // content still shows as a difference.
            files[path] = QString::fromUtf8(test::readFile(path).toHex())
                          + QFileInfo(path).lastModified().toString(Qt::ISODateWithMs);
        }
        return files;
    }
};

} // namespace

TEST_F(StartProcessesTest, SecondStartHandsOverItsArgumentAndTouchesNoSetting)
{
    putSetting(u"UpdRemember"_s, u"0"_s, true);
    QProcess first;
    const QString firstLog = env.root() + u"/first.log"_s;
    startDriver(first, firstLog);
    // The second start needs a running instance to hand over to, so the test first waits until the
    // window of the first can be found by its caption prefix.
    ASSERT_TRUE(waitFor([] {
        return !platform::ipc::FindWindowByCaptionPrefix(ModSubClass::InstanceCaptionPrefix())
                        .channel.isEmpty();
    }));
    // Taken once the first instance is up, so that what it stored before then is not counted
    // against the second start.
    const QMap<QString, QString> storeBefore = settingsStore();
    ASSERT_FALSE(storeBefore.isEmpty());

    QProcess second;
    const QString secondLog = env.root() + u"/second.log"_s;
    startDriver(second, secondLog, {u"\"/home/u/My Notes.qxr\""_s});
    ASSERT_TRUE(second.waitForFinished(20000));
    // The exit code is the start end plus 10, which keeps it apart from a plain exit code 0.
    EXPECT_EQ(second.exitCode(), 10 + int(Global::StartEnd::HandedOver));
    EXPECT_EQ(test::readFile(secondLog), "end 0 settings 0\n");
    EXPECT_EQ(settingsStore(), storeBefore);

    // The first driver ends by itself. Its log must show the argument arriving after the start was
    // complete, without the quotes the second start was given.
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(test::readFile(firstLog),
              "loaded\nend 2 settings 1\nOeffneMemo /home/u/My Notes.qxr\n");
}

TEST_F(StartProcessesTest, WaitingUpdateStartsTheLauncherStandInAndEnds)
{
    const QString data = env.root() + u"/data/Quillbox/"_s;
    const QString updateFolder = data + u"Settings/System/Upd"_s;
    QDir().mkpath(updateFolder);
    putSetting(u"DBPath"_s, data);
    // 250 against 249 brings up the launcher, while EqualBuildsStartNormally passes 249 twice and
    // gets a normal start.
    provideUpdate(updateFolder, 250, 249);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_KICKOFF_STANDIN), programFolder() + u"/kickoff"_s));

    QProcess start;
    const QString log = env.root() + u"/start.log"_s;
    startDriver(start, log);
    ASSERT_TRUE(start.waitForFinished(20000));
    EXPECT_EQ(start.exitCode(), 10 + int(Global::StartEnd::UpdateLauncherStarted));
    EXPECT_EQ(test::readFile(log), "end 1 settings 0\n");
    const QString standinLog = env.root() + u"/standin.log"_s;
    ASSERT_TRUE(waitFor([&] { return !test::readFile(standinLog).isEmpty(); }));
    EXPECT_EQ(QString::fromUtf8(test::readFile(standinLog)), u"/\nUpdate0"_s + updateFolder);
}

TEST_F(StartProcessesTest, EqualBuildsStartNormally)
{
    const QString data = env.root() + u"/data/Quillbox/"_s;
    const QString updateFolder = data + u"Settings/System/Upd"_s;
    QDir().mkpath(updateFolder);
    putSetting(u"DBPath"_s, data);
    putSetting(u"UpdRemember"_s, u"0"_s, true);
    provideUpdate(updateFolder, 249, 249);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_KICKOFF_STANDIN), programFolder() + u"/kickoff"_s));

    QProcess start;
    const QString log = env.root() + u"/start.log"_s;
    startDriver(start, log);
    // A normal start leaves the driver running, so the test waits for its log line instead of its
    // exit and then kills it.
    ASSERT_TRUE(waitFor([&] { return test::readFile(log).contains("end 2"); }));
    start.kill();
    start.waitForFinished(5000);
    EXPECT_FALSE(QFile::exists(env.root() + u"/standin.log"_s));
}
