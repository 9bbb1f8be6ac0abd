/*
 * Tests system helpers for identifiers, running programs, the user name, folders and widget
 * borders against the real machine. The process test starts its own uniquely named program, so
 * other processes cannot affect the answer, and the environment tests hold their override in a
 * small scope around the call. Functions with no counterpart here are expected to give an empty
 * text or Failed.
 */
#include <controls/GlobalSystem.h>
#include <controls/cMyTools.h>

#include <support/EnvironmentOverride.h>
#include <support/QtGtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>

#include <memory>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using qx::cMyTools;
using qx::test::EnvironmentOverride;

namespace {

// A program of our own with a name no other process has, running until the test ends.
class RunningChild
{
public:
    RunningChild()
    {
        // The name is meant to exceed 15 characters, the length at which Linux cuts a process's
        // command name. The test needs that to tell the whole name from the cut one.
        m_name = u"qxSleeper-"_s + QString::number(QRandomGenerator::global()->generate64(), 36);
        const QString sleep = QStandardPaths::findExecutable(u"sleep"_s);
        // Beside the test binary first: temp folders may be mounted without execute rights.
        for (const QString &parent : {QCoreApplication::applicationDirPath(), QDir::tempPath()}) {
            // Assigning the second folder removes the first with its copy. If neither folder works
            // the constructor still returns, so a test has to ask running() before it relies on
            // the child.
            m_dir = std::make_unique<QTemporaryDir>(parent + u"/exe-XXXXXX"_s);
            const QString program = m_dir->filePath(m_name);
            if (sleep.isEmpty() || !m_dir->isValid() || !QFile::copy(sleep, program))
                continue;
            m_process.start(program, {u"60"_s});
            if (m_process.waitForStarted())
                return;
        }
    }
    ~RunningChild() { stop(); }

    // Waiting after the kill matters: only then is the process gone for the check that follows and
    // the program free before m_dir, destroyed after this call, removes its folder. Calling it
    // twice is harmless, since the destructor finds nothing running.
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    QString name() const { return m_name; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_name;
    QProcess m_process;
};

} // namespace

TEST(cMyTools, MakeGUIDIsTheRegistryFormInUpperCase)
{
    const cMyTools tools;
    static const QRegularExpression form(
            u"^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"_s);
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QString guid = tools.MakeGUID();
        // 32 digits, 4 hyphens and 2 braces make 38.
        ASSERT_EQ(guid.size(), 38);
        ASSERT_TRUE(form.match(guid).hasMatch()) << guid.toStdString();
        EXPECT_EQ(guid.indexOf(u'-', 0) + 1, 10); // 1-based hyphen positions 10, 15, 20, 25
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 100);
}

TEST(cMyTools, MakeGUIDPurIs32HexDigits)
{
    static const QRegularExpression form(u"^[0-9A-F]{32}$"_s);
    const QString pure = cMyTools().MakeGUIDPur();
    EXPECT_TRUE(form.match(pure).hasMatch()) << pure.toStdString();
}

TEST(cMyTools, IsEXERunningFindsAChildByItsWholeName)
{
    RunningChild child;
    ASSERT_TRUE(child.running()) << "could not start the test program";
    const cMyTools tools;
    const QString name = child.name();
    EXPECT_TRUE(tools.IsEXERunning(name));
    EXPECT_TRUE(tools.IsEXERunning(name.toUpper()));
    const struct
    {
        QString name;
        const char *why;
    } notRunning[] = {
            {name.chopped(1), "a name that only begins the program's name"},
            {name.left(15), "the kernel's shortened command name"},
            {u"qxSleeper"_s, "the common beginning"},
            {name + u".exe"_s, "a longer name"},
            {QString(), "the empty name"},
    };
    for (const auto &c : notRunning) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(tools.IsEXERunning(c.name)) << c.name.toStdString();
    }
    child.stop();
    EXPECT_FALSE(tools.IsEXERunning(name));
}

TEST(cMyTools, WinUserNameComesFromTheUserDatabaseNotTheEnvironment)
{
    // The lambda limits the override to the one call, so the lookup below runs after the override
    // object is gone. The expected name belongs to the effective user, and a tool that read USER
    // would return somebody-else.
    const QString name = [] {
        const EnvironmentOverride user("USER", "somebody-else");
        return cMyTools().WinUserName();
    }();
    const passwd *entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(name, QString::fromLocal8Bit(entry->pw_name));
}

TEST(cMyTools, FoldersAndVersion)
{
    const cMyTools tools;
    // With or without a final slash in TMPDIR, the result ends in exactly one.
    for (const QByteArray &tmpDir : {QByteArray("/var/tmp"), QByteArray("/var/tmp/")}) {
        const EnvironmentOverride tmp("TMPDIR", tmpDir);
        EXPECT_EQ(tools.GetTempDir(), u"/var/tmp/"_s);
    }

    EXPECT_EQ(tools.GetWinDir(), QString());
    EXPECT_EQ(tools.GetSysDir(), QString());
    EXPECT_EQ(tools.OSVersion(), u"Failed"_s);
    EXPECT_EQ(tools.GlobalSound(), cMyTools::glSound(0));
}

TEST(cMyTools, ControlBorderThinGivesAThinEdge)
{
    const cMyTools tools;
    QTextEdit edit;
    edit.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    edit.setLineWidth(3);
    EXPECT_FALSE(tools.ControlBorderThin(&edit).isValid());
    EXPECT_EQ(edit.frameShape(), QFrame::Panel);
    EXPECT_EQ(edit.frameShadow(), QFrame::Sunken);
    // A Panel frame is as wide as its line width, so 1 shows that the earlier 3 was replaced. The
    // return value is an invalid variant in either case, and a null widget is accepted.
    EXPECT_EQ(edit.frameWidth(), 1);
    EXPECT_FALSE(tools.ControlBorderThin(nullptr).isValid());
}

TEST(LibraryGlobal, ShortPathOfExistingAndMissingPaths)
{
    QTemporaryDir dir;
    const QString longName = dir.filePath(u"A rather long folder name Ä"_s);
    QDir().mkdir(longName);
    // An existing path comes back unchanged, with its spaces and umlaut; a missing or empty one
    // gives an empty text, which callers can use as the sign of failure.
    EXPECT_EQ(qx::TWQXkit2::Global::GetShortPath(longName), longName);
    EXPECT_EQ(qx::TWQXkit2::Global::GetShortPath(dir.filePath(u"missing.txt"_s)), QString());
    EXPECT_EQ(qx::TWQXkit2::Global::GetShortPath(QString()), QString());
    EXPECT_EQ(qx::TWQXkit2::Global::GetOSName(), u"Failed"_s);
}
