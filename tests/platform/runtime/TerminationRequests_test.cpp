#include <platform/runtime/TerminationRequests.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

using namespace qx::platform;

namespace {

volatile std::sig_atomic_t g_earlierHandlerRuns = 0;
void earlierHandler(int)
{
    g_earlierHandlerRuns = g_earlierHandlerRuns + 1;
}

void processRequests(QSignalSpy &spy)
{
    for (int i = 0; i < 100 && spy.isEmpty(); ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(TerminationRequests, ASignalBecomesOneRequestOnTheEventLoopAndTheEarlierHandlingReturns)
{
    std::signal(SIGTERM, earlierHandler);
    {
        TerminationRequests requests;
        ASSERT_TRUE(requests.isActive());
        QSignalSpy spy(&requests, &TerminationRequests::requested);
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_TRUE(spy.isEmpty()) << "nothing runs inside the signal handler";
        processRequests(spy);
        EXPECT_EQ(spy.size(), 1);
        // Requests that pile up while one waits are one.
        ::raise(SIGTERM);
        ::raise(SIGTERM);
        spy.clear();
        processRequests(spy);
        QCoreApplication::processEvents();
        EXPECT_EQ(spy.size(), 1);
        EXPECT_EQ(g_earlierHandlerRuns, 0);

        TerminationRequests second;
        EXPECT_FALSE(second.isActive()) << "the first one keeps the signal";
    }
    ::raise(SIGTERM);
    EXPECT_EQ(g_earlierHandlerRuns, 1);
    std::signal(SIGTERM, SIG_DFL);
}

// The session manager's end of session arrives as an application quit (sent, not posted): while
// the program has not agreed to end it is a request like SIGTERM, and Qt never sees it; the
// quit of a program that ends goes on.
TEST(TerminationRequests, AQuitFromOutsideIsARequestUntilTheProgramEnds)
{
    TerminationRequests requests;
    QSignalSpy spy(&requests, &TerminationRequests::requested);
    bool ends = false;
    requests.setProgramEnds([&] { return ends; });

    QEvent fromSessionManager(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &fromSessionManager);
    EXPECT_EQ(spy.size(), 1);

    // The program's own end: the filter lets the quit through (asked directly, so that this
    // test's own application is not told to quit).
    ends = true;
    QEvent ownQuit(QEvent::Quit);
    EXPECT_FALSE(requests.eventFilter(QCoreApplication::instance(), &ownQuit));
    EXPECT_EQ(spy.size(), 1);
}
