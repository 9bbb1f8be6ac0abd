/*
 * Runs clsLogger against real files in a temporary directory and checks the bytes it leaves there,
 * since layout, encoding and size limits show up in the file itself. The tests set the file name
 * and limits first, then call BeginLogging, print through IUPrint and read the result back with
 * contentOf. The size tests rest on fixed line lengths, so a change to the stamp or the separators
 * shifts their numbers.
 */
#include <core/clsLogger.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

// A missing or unopenable file reads as empty, so a size of 0 for app.001 can mean that the ring
// never reached it.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class clsLoggerTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.path() + u'/' + name; }
    QTemporaryDir dir;
};

TEST_F(clsLoggerTest, LinesCarryTheStampOfTheirProgram)
{
    const struct
    {
        clsLogger::StampStyle style;
        const char *pattern;
    } cases[] = {{clsLogger::StampStyle::Program, "^\\d{14}:Main;Update started;3;Grüße;\r\n$"},
                 {clsLogger::StampStyle::UpdateChecker,
                  "^\\d{8} \\d{6}  Main;Update started;3;Grüße;\r\n$"}};
    for (const auto &c : cases) {
        clsLogger log(c.style);
        // The logger continues an existing file and the anchored pattern accepts exactly one line,
        // so the first case's file has to go before the second case runs.
        QFile::remove(path(u"app.log"_s));
        log.setLogFile(path(u"app.log"_s));
        log.setLogLevel(1);
        ASSERT_TRUE(log.BeginLogging());
        log.setCurrentProcedure(u"Main"_s);
        EXPECT_FALSE(log.IUPrint(2, u"too detailed"_s));
        EXPECT_TRUE(log.IUPrint(1, u"Update started"_s, {3, u"Grüße"_s}));
        log.StopLogging();
        // Latin-1 gives one character per byte: "Grüße" matches as 5 bytes, while in UTF-8 it
        // would be 7 and the pattern would fail.
        const QString text = QString::fromLatin1(contentOf(path(u"app.log"_s)));
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.pattern)).match(text).hasMatch())
                << text.toStdString();
    }
}

TEST_F(clsLoggerTest, NamesWithoutADotGetTheirEnding)
{
    const struct
    {
        int iterations;
        const char *file;
    } cases[] = {{0, "trace.log"}, {3, "trace.001"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        clsLogger log;
        log.setLogFile(path(u"trace"_s));
        log.setMaxFileIterations(c.iterations);
        ASSERT_TRUE(log.BeginLogging());
        EXPECT_EQ(log.LogFile(), path(QString::fromLatin1(c.file)));
        EXPECT_TRUE(QFileInfo::exists(path(QString::fromLatin1(c.file))));
    }
}

TEST_F(clsLoggerTest, ALineThatWouldPassTheLimitGoesToTheNextFileOfTheRing)
{
    // Every line of this logger is 100 bytes: stamp 15, ";" x2, CR LF, the message 81.
    clsLogger log;
    log.setLogFile(path(u"app.log"_s));
    log.setMaxFileSize(100);
    log.setMaxFileIterations(2);
    ASSERT_TRUE(log.BeginLogging());
    const QString line81 = QString(81, u'x');
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        log.IUPrint(0, line81);
        files << QFileInfo(log.LogFile()).fileName();
    }
    // With a limit of 100 a single line fills a file. The ring then runs 001, 002 and back to 001,
    // and app.log is not entered again.
    EXPECT_EQ(files, (QStringList{u"app.log"_s, u"app.001"_s, u"app.002"_s, u"app.001"_s}));
    log.StopLogging();
    EXPECT_EQ(contentOf(path(u"app.001"_s)).size(), 200); // continued, never emptied
}

TEST_F(clsLoggerTest, TheLimitItselfStillFits)
{
    // A line with an empty message is 19 bytes: the 15-byte stamp, the two ";" and CR LF.
    const struct
    {
        int lineBytes;
        bool rotates;
    } cases[] = {{19, false}, {20, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lineBytes);
        // A fresh directory for each case keeps files of the case before out of the sizes checked
        // below.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        QFile seed(path(u"app.log"_s));
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write(QByteArray(81, 'a'));
        seed.close();
        clsLogger log;
        log.setLogFile(path(u"app.log"_s));
        log.setMaxFileSize(100);
        log.setMaxFileIterations(2);
        ASSERT_TRUE(log.BeginLogging());
        // 81 + 19 = 100 just fits. 81 + 20 = 101 does not, so the whole line moves to app.001 and
        // app.log stays at 81.
        log.IUPrint(0, QString(c.lineBytes - 19, u'y'));
        log.StopLogging();
        EXPECT_EQ(contentOf(path(u"app.log"_s)).size(), c.rotates ? 81 : 100);
        EXPECT_EQ(contentOf(path(u"app.001"_s)).size(), c.rotates ? c.lineBytes : 0);
    }
}

TEST_F(clsLoggerTest, WithoutARingAFullFileStartsAgain)
{
    clsLogger log;
    log.setLogFile(path(u"app.log"_s));
    log.setMaxFileSize(150);
    ASSERT_TRUE(log.BeginLogging());
    log.IUPrint(0, QString(81, u'x'));
    // 100 + 100 would pass 150 and no ring is set, so the file is emptied first and only the z
    // line remains.
    log.IUPrint(0, QString(81, u'z'));
    log.StopLogging();
    const QByteArray content = contentOf(path(u"app.log"_s));
    EXPECT_EQ(content.size(), 100);
    EXPECT_TRUE(content.contains("zzz"));
}

TEST_F(clsLoggerTest, AnUnopenableFileIsReported)
{
    // A directory that already has the log's name makes opening it for writing fail.
    QDir().mkpath(path(u"busy.log"_s));
    clsLogger log;
    log.setLogFile(path(u"busy.log"_s));
    EXPECT_FALSE(log.BeginLogging());
    EXPECT_FALSE(log.IUPrint(0, u"lost"_s));
    clsLogger unnamed;
    EXPECT_FALSE(unnamed.BeginLogging());
}

} // namespace
