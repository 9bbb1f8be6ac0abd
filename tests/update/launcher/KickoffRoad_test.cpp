// The update road as a user meets it: the launcher program itself, an installation with a
// running Quillbox (a stand-in) and a waiting, signed update whose setup is a script.
#include "KickoffFixture.h"

#include <controls/cRegSettings.h>
#include <core/GlobalSettings.h>
#include <core/UpdateSignature.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

class KickoffRoadTest : public test::KickoffFixture
{
protected:
    KickoffRoadTest()
    {
        for (const char *program : {"kickoff", "quillmain"}) {
            const QString source = QLatin1String(program) == "kickoff"_L1
                                           ? QStringLiteral(QX_KICKOFF)
                                           : QStringLiteral(QX_PROCESS_STANDIN);
            EXPECT_TRUE(QFile::copy(source, programFolder() + u'/' + QLatin1String(program)));
        }
        english();
        cRegSettings settings;
        Global::ConfigureProgramSettings(settings);
        settings.SetSetting({},
                            QLatin1String(UpdateSignature::PublisherKeySetting),
                            publisher.publicKeySetting());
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
        settings.DeleteKey(HKY_CURRENT_USER,
                           Global::ProductKey(),
                           QLatin1String(UpdateSignature::PublisherKeySetting));
    }

    QString log() const { return root() + u"/standins.log"_s; }
    QStringList starts() const
    {
        return QString::fromUtf8(readFile(log())).split(u'\n', Qt::SkipEmptyParts);
    }
    void start(QProcess &process, const QString &program, const QStringList &arguments)
    {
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
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();

    EXPECT_EQ(installedVersion(), QByteArray("|QX4|250|"));
    EXPECT_EQ(waitingVersion(), QByteArray("|QX4|250|")) << "the update folder names the build";
    for (int i = 0; i < 500 && starts().size() < 2; ++i)
        launcher.waitForFinished(10);
    const QStringList lines = starts();
    ASSERT_EQ(lines.size(), 2) << "Quillbox is not running again";
    EXPECT_TRUE(lines[1].endsWith(u"/Quillbox/quillmain"_s)) << lines[1].toStdString();
}
