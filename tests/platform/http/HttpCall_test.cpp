/*
 * Runs the HTTP client against a loopback server that a test fills with the answers it needs, so
 * no outside host is contacted. Call is used step by step, with head() for status and headers or
 * open() followed by read() until a short block, while Fetch does a whole download in one go and
 * gives either the body or nothing. Served files that stop sending midway bring out the time limit
 * and the cancelling.
 */
#include <platform/http/HttpCall.h>

#include <support/LoopbackHttpServer.h>

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qx;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A refused address comes back empty. The host must match as a whole: 127.0.0.1.example.org only
// begins like the loopback address and is refused.
TEST(HttpCall, OnlyHttpsOrLoopbackHttpAddressesAreUsed)
{
    const struct
    {
        QString address;
        bool allowed;
    } cases[] = {
            {u"https://update.example.org/quillbox4/data/ver.txt"_s, true},
            {u"HTTPS://update.example.org/x"_s, true},
            {u"http://127.0.0.1:8080/x"_s, true},
            {u"http://[::1]/x"_s, true},
            {u"http://localhost/x"_s, true},
            {u"http://update.example.org/x"_s, false},
            {u"http://127.0.0.1.example.org/x"_s, false},
            {u"ftp://127.0.0.1/x"_s, false},
            {u"file:///etc/passwd"_s, false},
            {u"update.example.org/x"_s, false},
            {u""_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(!platform::http::AllowedAddress(c.address).isEmpty(), c.allowed);
    }
}

TEST(HttpCall, HeadGivesStatusAndHeadersAsSent)
{
    test::LoopbackHttpServer server;
    server.serve(u"/f"_s, QByteArray(321, 'a'));
    platform::http::Call call(u"Agent"_s);
    const platform::http::HeadAnswer found = call.head(server.address() + u"/f"_s);
    EXPECT_TRUE(found.answered);
    EXPECT_EQ(found.status, 200);
    EXPECT_TRUE(found.rawHeaders.contains("content-length: 321\r\n"));
    EXPECT_EQ(server.lastUserAgent(), "Agent");

    const platform::http::HeadAnswer missing = call.head(server.address() + u"/none"_s);
    EXPECT_TRUE(missing.answered);
    EXPECT_EQ(missing.status, 404);

    const platform::http::HeadAnswer refused = call.head(u"http://update.example.org/f"_s);
    EXPECT_FALSE(refused.answered);
    // Still two, so the refused address never became a request.
    EXPECT_EQ(server.requests().size(), 2);
}

TEST(HttpCall, ReadsComeInFullBlocksUntilTheEnd)
{
    test::LoopbackHttpServer server;
    QByteArray body(2500, '\0');
    // The bytes repeat every 256 and 1000 is no multiple of that, so blocks swapped or lost would
    // show.
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char(i);
    server.serve(u"/f"_s, body);
    platform::http::Call call;
    ASSERT_TRUE(call.open(server.address() + u"/f"_s));
    QList<qsizetype> blocks;
    QByteArray got;
    for (;;) {
        const QByteArray block = call.read(1000);
        blocks.append(block.size());
        got += block;
        // A block shorter than asked for marks the end: 2500 bytes come as 1000, 1000 and 500.
        if (block.size() < 1000)
            break;
    }
    EXPECT_EQ(blocks, (QList<qsizetype>{1000, 1000, 500}));
    EXPECT_EQ(got, body);
    EXPECT_FALSE(call.failed());
}

TEST(HttpCall, FetchRefusesErrorsOversizeAndStalls)
{
    test::LoopbackHttpServer server;
    server.serve(u"/page"_s, QByteArray("<p>page</p>"));
    server.serve(u"/big"_s, QByteArray(5000, 'b'));
    // Announces 5000 bytes but stops after 100.
    test::ServedFile stalled{QByteArray(5000, 's')};
    stalled.sentBytes = 100;
    stalled.stall = true;
    server.serve(u"/stall"_s, stalled);
    test::ServedFile denied{QByteArray("no")};
    denied.status = 403;
    server.serve(u"/denied"_s, denied);

    EXPECT_EQ(platform::http::Fetch(server.address() + u"/page"_s, 1000), QByteArray("<p>page</p>"));
    EXPECT_FALSE(platform::http::Fetch(server.address() + u"/none"_s, 1000));
    EXPECT_FALSE(platform::http::Fetch(server.address() + u"/denied"_s, 1000));
    EXPECT_FALSE(platform::http::Fetch(server.address() + u"/big"_s, 1000));
    QElapsedTimer clock;
    clock.start();
    // The size limit is above the file's 5000 bytes, so only the 300 ms without data can end this
    // one.
    EXPECT_FALSE(platform::http::Fetch(server.address() + u"/stall"_s, 10000, 300ms));
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(HttpCall, CancelEndsTheWaitingRead)
{
    test::LoopbackHttpServer server;
    test::ServedFile stalled{QByteArray(5000, 's')};
    stalled.sentBytes = 10;
    stalled.stall = true;
    server.serve(u"/stall"_s, stalled);
    // With 60 seconds to wait, only the cancel can end the read within the 5 seconds checked
    // below.
    platform::http::Call call(QString(), 60s);
    ASSERT_TRUE(call.open(server.address() + u"/stall"_s));
    // The timer fires only while events are handled, so read() has to handle them while it waits.
    QTimer::singleShot(50, [&call] { call.cancel(); });
    QElapsedTimer clock;
    clock.start();
    // The ten bytes that did arrive are not handed out after a cancel.
    EXPECT_TRUE(call.read(1000).isEmpty());
    EXPECT_TRUE(call.failed());
    EXPECT_LT(clock.elapsed(), 5000);
}

} // namespace
