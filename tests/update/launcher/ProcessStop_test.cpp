#include "KickoffFixture.h"

#include <update/launcher/ProcessStop.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

using namespace qx;
using namespace qx::kickoff;
using namespace Qt::Literals::StringLiterals;

namespace {

class ProcessStopTest : public test::KickoffFixture
{
protected:
    ~ProcessStopTest() override
    {
        for (const auto &process : m_processes) {
            process->kill();
            process->waitForFinished();
        }
    }

    // The stand-in program copied to path, as an installation puts a program there.
    static QString install(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(QFile::copy(QStringLiteral(QX_PROCESS_STANDIN), path));
        return path;
    }
    // Runs the program and waits until it has started.
    QProcess &run(const QString &program, const QStringList &arguments = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QX_STANDIN_LOG"_s, root() + u"/standins.log"_s);
        process->setProcessEnvironment(environment);
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted()) << program.toStdString();
        // Started means the program file is in place in /proc: the exec has happened.
        m_processes.push_back(std::move(process));
        // The reference stays valid when a later run() makes the vector grow, because the vector
        // holds pointers and the QProcess itself does not move.
        return *m_processes.back();
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace

TEST_F(ProcessStopTest, OnlyTheProgramFolderProgramIsAskedToEnd)
{
    const QString ours = install(programFolder() + u"/quillmain"_s);
    const QString elsewhere = install(root() + u"/elsewhere/quillmain"_s);
    QProcess &other = run(elsewhere);
    QProcess &main = run(ours);

    EXPECT_TRUE(KillProcessByName(ours));
    ASSERT_TRUE(main.waitForFinished(5000));
    // False means the 100 ms passed and the process still runs.
    EXPECT_FALSE(other.waitForFinished(100)) << "one of the same name elsewhere is left alone";
    EXPECT_FALSE(KillProcessByName(ours));
    EXPECT_FALSE(KillProcessByName(programFolder() + u"/lookout"_s)); // none installed
}

TEST_F(ProcessStopTest, AProgramStartedThroughALinkIsFoundByItsFile)
{
    const QString lookout = install(programFolder() + u"/lookout"_s);
    const QString link = root() + u"/lookout-link"_s;
    // Both the name and the folder of the link differ from the installed file, so comparing the
    // start path would miss it.
    ASSERT_TRUE(QFile::link(lookout, link));
    QProcess &process = run(link);
    EXPECT_TRUE(KillProcessByName(lookout));
    EXPECT_TRUE(process.waitForFinished(5000));
}

TEST_F(ProcessStopTest, AProgramThatIgnoresTheRequestIsFoundAgainAndNotKilled)
{
    const QString ours = install(programFolder() + u"/quillmain"_s);
    // The loop below waits at most 500 times 10 ms, about 5 seconds.
    QProcess &stays = run(ours, {u"--stay"_s});
    // The request must have arrived after the stand-in ignores it: wait for its note.
    for (int i = 0; i < 500 && !QFileInfo(root() + u"/standins.log"_s).size(); ++i)
        stays.waitForFinished(10);
    EXPECT_TRUE(KillProcessByName(ours));
    EXPECT_FALSE(stays.waitForFinished(200));
    EXPECT_TRUE(KillProcessByName(ours));
}
