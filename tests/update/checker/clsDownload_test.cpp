/*
 * Runs clsDownload against a small HTTP server on the loopback address and compares what it
 * returns, signals and writes as status lines with what the server was asked. The fixture collects
 * the signals in lists, which grow over a whole test, so tests with several cases clear the ones
 * they compare. A block size of 0 asks only for the size by HEAD, and a positive one also reads
 * the body in blocks of that size. The language and other state in Global are shared by the whole
 * process and are therefore reset before and after each test.
 */
#include <update/checker/Global.h>
#include <update/checker/clsDownload.h>

#include <support/LoopbackHttpServer.h>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace qx;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

class clsDownloadTest : public ::testing::Test
{
protected:
    clsDownloadTest()
    {
        lookout::Global::ResetState();
        // Set after the reset, so that the reset cannot undo it; the expected status lines are the
        // English ones.
        lookout::Global::IsEnglish = true;
        QObject::connect(&download,
                         &lookout::clsDownload::Progresschanged,
                         [this](double &progress, qint32 &size, bool &cancel) {
                             progressEvents.append(progress);
                             sizes.append(size);
                             // The flag is a reference back into the download, and Qt runs this
                             // lambda within the emit, so the answer is there when the emit
                             // returns. The event just appended counts: 1 cancels at the first
                             // report, 0 never cancels.
                             cancel = cancelAt > 0 && progressEvents.size() >= cancelAt;
                         });
        QObject::connect(&download, &lookout::clsDownload::Statechanged, [this](qint32 &state) {
            states.append(state);
        });
        QObject::connect(&download, &lookout::clsDownload::Startdownloading, [this](qint32 &size) {
            started.append(size);
        });
    }
    ~clsDownloadTest() override { lookout::Global::ResetState(); }

    QByteArray fetch(const QString &path, qint32 block = 1024)
    {
        QString url = server.address() + path;
        QString agent = u"Download"_s;
        return download.Downloadfile(url, block, agent);
    }
    QStringList getsAndHeads() const { return server.requests(); }

    test::LoopbackHttpServer server;
    QStringList lines;
    // Stands after server and lines because members are destroyed in reverse order: what the
    // callback writes to outlives the download.
    lookout::clsDownload download{[this](const QString &line) { lines.append(line); }, 400ms};
    QList<double> progressEvents;
    QList<qint32> sizes;
    QList<qint32> states;
    QList<qint32> started;
    int cancelAt = 0;
};

QByteArray bytes(qsizetype count)
{
    // The bytes run 3, 10, 17 and so on and repeat only after 256, as 7 is odd, so a body shifted
    // by a few bytes does not compare equal.
    QByteArray data(count, '\0');
    for (qsizetype i = 0; i < count; ++i)
        data[i] = char(i * 7 + 3);
    return data;
}

TEST_F(clsDownloadTest, ASizeQueryGivesTheAnnouncedLengthOrZeroAndNoStatusLine)
{
    server.serve(u"/d/with"_s, bytes(1234));
    server.serve(u"/d/without"_s, test::ServedFile{bytes(10), 200, /*lengthInHead*/ false});
    EXPECT_EQ(fetch(u"/d/with"_s, 0), "1234");
    EXPECT_EQ(fetch(u"/d/without"_s, 0), "0");
    // A missing file and an unannounced length both give 0, so the caller cannot tell them apart
    // by the result.
    EXPECT_EQ(fetch(u"/d/missing"_s, 0), "0");
    EXPECT_TRUE(lines.isEmpty());
    // One state for each of the three queries; the states 2 and 0 come only with a body.
    EXPECT_EQ(states, (QList<qint32>{1, 1, 1}));
    EXPECT_EQ(server.requests(),
              (QStringList{u"HEAD /d/with"_s, u"HEAD /d/without"_s, u"HEAD /d/missing"_s}));
    EXPECT_EQ(server.lastUserAgent(), "Download");
}

TEST_F(clsDownloadTest, NoSizeFromTheServerIsReportedWithoutReadingTheBody)
{
    const struct
    {
        const char *what;
        QString path;
        QString line;
    } cases[] = {
            {"HEAD without Content-Length", u"/d/nolength"_s, u"#40502 Data is not accessible"_s},
            {"a missing file", u"/d/missing"_s, u"#40502 Data is not accessible"_s},
            {"a missing probe", u"/d/_FlagIsConnect"_s, u"#40555 No connection to web-server"_s},
    };
    server.serve(u"/d/nolength"_s, test::ServedFile{bytes(10), 200, false});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        EXPECT_TRUE(fetch(c.path).isEmpty());
        EXPECT_EQ(lines, QStringList{c.line});
        // The size from HEAD decides: without one, no GET is sent at all.
        EXPECT_FALSE(server.requests().contains(u"GET "_s + c.path));
    }
    lookout::Global::IsEnglish = false;
    lines.clear();
    // The probe's name is recognised in any letter case, here all in small letters, and gets its
    // own message instead of #40502.
    fetch(u"/d/_flagisconnect"_s);
    EXPECT_EQ(lines, QStringList{u"#40555 Keine Verbindung zum Webserver"_s});
}

TEST_F(clsDownloadTest, BlocksAndProgressFollowTheFileSize)
{
    // Reports start with the second read and give the share loaded so far. With blocks of 1024, a
    // file of 2560 bytes reports 1024 / 2560 = 40 % and 2048 / 2560 = 80 %; the short last block
    // ends the loop without another report. At 2048 bytes the second block is full too, so one
    // more read follows, at 100 %.
    const struct
    {
        const char *what;
        qsizetype size;
        QList<double> progress;
    } cases[] = {
            {"under one block: no progress", 700, {}},
            {"exactly two blocks: an extra empty read at 100 %", 2048, {50.0, 100.0}},
            {"two and a half blocks", 2560, {40.0, 80.0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        progressEvents.clear();
        states.clear();
        started.clear();
        lines.clear();
        const QByteArray data = bytes(c.size);
        server.serve(u"/d/file"_s, data);
        EXPECT_EQ(fetch(u"/d/file"_s), data);
        EXPECT_EQ(progressEvents, c.progress);
        EXPECT_EQ(states, (QList<qint32>{1, 2, 0}));
        EXPECT_EQ(started, QList<qint32>{qint32(c.size)});
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_TRUE(download.LastComplete());
    }
}

TEST_F(clsDownloadTest, ACancelInTheSecondBlockGivesNothingAndOnlyForThatCall)
{
    server.serve(u"/d/file"_s, bytes(5000));
    // The first report comes after 1024 of the 5000 bytes, so the block already loaded is thrown
    // away.
    cancelAt = 1;
    EXPECT_TRUE(fetch(u"/d/file"_s).isEmpty());
    EXPECT_EQ(progressEvents.size(), 1);
    // A cancel is no error and writes no line; only LastComplete tells that the empty result is
    // not the file.
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(download.LastComplete());

    // The list still holds the first call's event, so leaving this at 1 would cancel the second
    // call too.
    cancelAt = 0;
    EXPECT_EQ(fetch(u"/d/file"_s), bytes(5000));
    EXPECT_TRUE(download.LastComplete());
}

TEST_F(clsDownloadTest, ShortOrStalledBodiesAreReportedAsIncomplete)
{
    const struct
    {
        const char *what;
        bool stall;
    } cases[] = {{"the connection ends early", false}, {"the server stalls", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        test::ServedFile file{bytes(4000)};
        // One full block of 1024 bytes and 476 more arrive, then the connection closes or stays
        // open without data.
        file.sentBytes = 1500;
        file.stall = c.stall;
        server.serve(u"/d/short"_s, file);
        QElapsedTimer clock;
        clock.start();
        const QByteArray got = fetch(u"/d/short"_s);
        // The bound is far above the 400 ms given to the download, to leave room for a slow
        // machine.
        EXPECT_LT(clock.elapsed(), 5000);
        // Part of the data may be returned, so a result that is not empty does not mean a whole
        // file.
        EXPECT_LE(got.size(), 1500);
        EXPECT_EQ(lines, QStringList{u"#40503 Not all data was being loaded"_s});
        EXPECT_FALSE(download.LastComplete());
    }
}

TEST_F(clsDownloadTest, ThePrefixLeavesTheCallersAddressInAnyLetterCase)
{
    server.serve(u"/d/file"_s, bytes(10));
    QString url = server.address().replace(u"http://"_s, u"HTTP://"_s) + u"/d/file"_s;
    qint32 block = 1024;
    QString agent = u"Download"_s;
    EXPECT_EQ(download.Downloadfile(url, block, agent), bytes(10));
    EXPECT_EQ(url, server.address().mid(7) + u"/d/file"_s);
    EXPECT_EQ(server.requests().last(), u"GET /d/file"_s);
}

TEST_F(clsDownloadTest, AnAddressWithoutPathFailsAfterTheFirstState)
{
    QString url = u"http://127.0.0.1"_s;
    qint32 block = 1024;
    QString agent = u"Download"_s;
    EXPECT_THROW(download.Downloadfile(url, block, agent), std::invalid_argument);
    // State 1 is signalled before the address is taken apart, so a listener sees it with no
    // closing 0 after the exception.
    EXPECT_EQ(states, QList<qint32>{1});
}

TEST_F(clsDownloadTest, PlainHttpGoesOnlyToTheLoopbackAddress)
{
    QString url = u"http://update.example.org/d/file"_s;
    qint32 block = 1024;
    QString agent = u"Download"_s;
    EXPECT_TRUE(download.Downloadfile(url, block, agent).isEmpty());
    // A plain HTTP address on another host ends with the same line as a missing file.
    EXPECT_EQ(lines, QStringList{u"#40502 Data is not accessible"_s});
}

} // namespace
