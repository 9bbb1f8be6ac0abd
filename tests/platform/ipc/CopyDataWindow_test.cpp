/*
 * Exercises the path of a message between programs: a window is listed under its caption in a
 * per-user folder, a sender finds it by caption prefix, connects to its local socket, writes a
 * frame and waits for a receipt. The receiver needs a running event loop, so the tests send from a
 * second thread while the test thread processes events. The handler runs from the event loop,
 * apart from the receipt, which is why many tests process events once more before they look at
 * what it did.
 */
#include <platform/ipc/ChannelFolder.h>
#include <platform/ipc/CopyDataSender.h>
#include <platform/ipc/CopyDataWindow.h>
#include <platform/ipc/InstanceLock.h>

#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QWidget>

#include <atomic>
#include <thread>

using namespace qx::platform::ipc;
using namespace Qt::Literals::StringLiterals;

namespace {

// The last character is a no-break space, which the prefix comparison tells apart from an ordinary
// blank.
const QString Prefix = u"QUILLBOX\u00A0"_s;

// Gives each test its own environment and the helpers that play the second program.
class CopyDataWindowTest : public ::testing::Test
{
protected:
    qx::test::TestEnvironment env;

    // Sends from another thread, as a second program would, while this thread serves; then lets
    // the receiver act on what it got.
    bool sendAndServe(const QString &prefix, const CopyData &message)
    {
        const bool sent = sendWhileServing(prefix, message);
        // The receipt may arrive before the handler has run; this pass lets a handler that is
        // still waiting do its work before the caller checks the effects.
        QCoreApplication::processEvents();
        return sent;
    }

    // Only the sending: true once the receiver gave its receipt.
    static bool sendWhileServing(const QString &prefix, const CopyData &message)
    {
        // -1 means the sender is still at work, 0 that it failed and 1 that it got the receipt.
        std::atomic<int> result{-1};
        std::thread sender([&] { result = SendCopyData(prefix, message, 10000) ? 1 : 0; });
        QDeadlineTimer deadline(10000);
        // Without these events nobody would accept the connection or read the frame, and the
        // sender could only run into its time limit.
        while (result.load() == -1 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The thread refers to result, prefix and message on this stack, so it must end before the
        // function returns, even when the deadline has passed.
        sender.join();
        return result == 1;
    }
};

} // namespace

TEST_F(CopyDataWindowTest, ChannelFolderIsPrivateToTheUser)
{
    const QString folder = ChannelFolder();
    ASSERT_FALSE(folder.isEmpty());
    // Masking leaves just the group and other bits for reading and writing; the comparison with an
    // empty set demands that none is on.
    EXPECT_EQ(QFile::permissions(folder)
                      & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup
                         | QFile::WriteGroup),
              QFile::Permissions());
}

TEST_F(CopyDataWindowTest, FolderOpenToOthersIsRefused)
{
    const QString folder = env.runtimeDir() + u"/quillbox-ipc"_s;
    QDir().mkpath(folder);
    // Each hex digit stands for one class of user (owner, user, group, other), and 7 grants it
    // reading, writing and execution.
    QFile::setPermissions(folder, QFile::Permissions(0x7777));
    EXPECT_TRUE(ChannelFolder().isEmpty());
    QWidget window;
    window.setWindowTitle(Prefix + u"Notes"_s);
    // The object can still be constructed without a usable folder; it just does not listen, so
    // callers have to ask isListening().
    CopyDataWindow reachable(&window, {});
    EXPECT_FALSE(reachable.isListening());
}

TEST_F(CopyDataWindowTest, WindowIsFoundByUpperCaseCaptionPrefix)
{
    QWidget window;
    window.setWindowTitle(u"Quillbox\u00A0- Notes.qxr"_s);
    CopyDataWindow reachable(&window, {});
    ASSERT_TRUE(reachable.isListening());
    // The caption is put in upper case for the comparison only: "Quillbox" matches "QUILLBOX", yet
    // the result carries the title as it was set.
    EXPECT_EQ(FindWindowByCaptionPrefix(Prefix).caption, window.windowTitle());
    // An ordinary blank is not the product's separator.
    EXPECT_TRUE(FindWindowByCaptionPrefix(u"QUILLBOX "_s).channel.isEmpty());
    // The prefix is compared as given: a lower-case prefix never matches.
    EXPECT_TRUE(FindWindowByCaptionPrefix(u"quillbox"_s).channel.isEmpty());

    // The listing follows a later title change at once, with no event processing in between.
    window.setWindowTitle(u"Other program"_s);
    EXPECT_TRUE(FindWindowByCaptionPrefix(Prefix).channel.isEmpty());
}

TEST_F(CopyDataWindowTest, EntryEndsWithTheObject)
{
    QWidget window;
    window.setWindowTitle(Prefix);
    {
        // The window lives on after this block, so the entry must be tied to this object and not
        // to the widget.
        CopyDataWindow reachable(&window, {});
        EXPECT_EQ(ListedWindows().size(), 1);
    }
    EXPECT_TRUE(ListedWindows().isEmpty());
}

TEST_F(CopyDataWindowTest, HandlerGetsTheMessageAfterTheSenderHasItsReceipt)
{
    QWidget window;
    window.setWindowTitle(Prefix + u"x"_s);
    QList<std::pair<quint32, QByteArray>> received;
    CopyDataWindow reachable(&window, [&](quint32 dwData, const QByteArray &data) {
        received.append({dwData, data});
    });
    // Uses the helper without the extra event pass, as the receipt must not depend on the handler
    // having finished.
    EXPECT_TRUE(sendWhileServing(Prefix, {3, "/home/u/Notes.qxr", true}));
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].first, 3u);
    EXPECT_EQ(received[0].second, QByteArray("/home/u/Notes.qxr"));
}

// A handler used to run inside the socket's signal: a question it asked outlived the socket,
// and a second message nested a second question inside the first.
TEST_F(CopyDataWindowTest, AMessageThatComesDuringAQuestionWaitsItsTurn)
{
    QWidget window;
    window.setWindowTitle(Prefix + u"x"_s);
    QByteArrayList started;
    QByteArrayList finished;
    bool secondSent = false;
    CopyDataWindow reachable(&window, [&](quint32, const QByteArray &data) {
        started.append(data);
        if (data == "first") {
            // The question of the first message: its nested loop serves the second sender.
            secondSent = sendWhileServing(Prefix, {3, "second", false});
            EXPECT_EQ(started, QByteArrayList{"first"}) << "the second waits for the first";
        }
        finished.append(data);
    });
    EXPECT_TRUE(sendWhileServing(Prefix, {3, "first", false}));
    QDeadlineTimer deadline(10000);
    // The first call returns on the receipt of "first"; the second message may still be queued
    // then, so events are processed until both handlers have finished.
    while (finished.size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(secondSent);
    // Had the second call been nested in the first, finished would read "second", "first".
    EXPECT_EQ(started, (QByteArrayList{"first", "second"}));
    EXPECT_EQ(finished, (QByteArrayList{"first", "second"}));
}

TEST_F(CopyDataWindowTest, AReceiverThatNeverAnswersIsGivenUpWithinTheWait)
{
    QWidget window;
    window.setWindowTitle(Prefix + u"x"_s);
    CopyDataWindow reachable(&window, [](quint32, const QByteArray &) {});
    // This thread does not serve while it sends: nobody reads the frame.
    QElapsedTimer elapsed;
    elapsed.start();
    // Sender and receiver share this thread, so the blocking call keeps the event loop from
    // reading the frame and the 200 ms wait must run out.
    EXPECT_FALSE(SendCopyData(Prefix, {3, "x", false}, 200));
    // The bound is ten times the wait, which leaves room for a busy machine but still catches a
    // call that hangs.
    EXPECT_LT(elapsed.elapsed(), 2000);
}

TEST_F(CopyDataWindowTest, AHandlerMayEndTheWindowsChannel)
{
    QWidget window;
    window.setWindowTitle(Prefix + u"x"_s);
    int calls = 0;
    // Declared before the object is made so that the handler can capture it by reference and reset
    // it.
    std::unique_ptr<CopyDataWindow> reachable;
    reachable = std::make_unique<CopyDataWindow>(&window, [&](quint32, const QByteArray &) {
        ++calls;
        // This destroys the receiver while its own handler is still on the stack, so the code that
        // called the handler must not touch the object afterwards.
        reachable.reset();
    });
    EXPECT_TRUE(sendAndServe(Prefix, {3, "x", false}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reachable, nullptr);
    EXPECT_TRUE(ListedWindows().isEmpty());
}

TEST_F(CopyDataWindowTest, NothingIsSentWithoutAMatchingWindowOrWithTooMuchData)
{
    QWidget window;
    window.setWindowTitle(Prefix);
    int calls = 0;
    CopyDataWindow reachable(&window, [&](quint32, const QByteArray &) { ++calls; });
    // The only listed caption starts with Prefix, so this search finds no window to connect to.
    EXPECT_FALSE(sendAndServe(u"LEDGERLY_TRAY"_s, {3, "LD:-1x", false}));
    // The window matches here; a single byte above the limit is enough for the send to fail.
    EXPECT_FALSE(sendAndServe(Prefix, {3, QByteArray(MaxCopyDataBytes + 1, 'x'), false}));
    EXPECT_EQ(calls, 0);
}

TEST_F(CopyDataWindowTest, AWholeFrameOfTheLargestSizeArrives)
{
    QWidget window;
    window.setWindowTitle(Prefix);
    QByteArray received;
    CopyDataWindow reachable(&window, [&](quint32, const QByteArray &data) { received = data; });
    const QByteArray data(MaxCopyDataBytes, 'z');
    EXPECT_TRUE(sendAndServe(Prefix, {3, data, false}));
    EXPECT_EQ(received, data);
}

// Another program writes a frame whose length field does not match what follows it.
TEST_F(CopyDataWindowTest, AFrameWhoseLengthFieldLiesIsRefused)
{
    QWidget window;
    window.setWindowTitle(Prefix);
    int calls = 0;
    CopyDataWindow reachable(&window, [&](quint32, const QByteArray &) { ++calls; });
    // SendCopyData builds its own frame from the message, so the altered ones have to be written
    // straight to the window's channel.
    const ListedWindow listed = FindWindowByCaptionPrefix(Prefix);
    ASSERT_FALSE(listed.channel.isEmpty());
    QByteArray understated = EncodeCopyData({3, "L|/x.qxr|1|", false});
    // Byte 11 is the lowest byte of the length field, which held 11, the true length of the data.
    understated[11] = char(3); // says 3 bytes, 8 more follow
    QByteArray overstated = EncodeCopyData({3, "L|/x.qxr|1|", false});
    overstated[11] = char(200); // says 200 bytes, the sender ends after 11
    const struct
    {
        const char *what;
        QByteArray frame;
    } cases[] = {{"shorter than its data", understated}, {"longer than its data", overstated}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Written by the sender thread and read here, hence atomic.
        std::atomic<bool> receipt{false};
        std::atomic<bool> done{false};
        std::thread sender([&] {
            // The socket is created inside the thread because a QLocalSocket must be used in the
            // thread it belongs to.
            QLocalSocket socket;
            socket.connectToServer(listed.channel);
            if (!socket.waitForConnected(5000))
                return;
            socket.write(c.frame);
            socket.waitForBytesWritten(5000);
            // Any byte that comes back within 300 ms would count as a receipt.
            receipt = socket.waitForReadyRead(300) && socket.bytesAvailable() > 0;
            // Closing the connection settles the overstated frame: until then the receiver could
            // still be waiting for the missing 189 bytes.
            socket.disconnectFromServer();
            done = true;
        });
        QDeadlineTimer deadline(5000);
        while (!done.load() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        sender.join();
        // Lets the receiver notice the closed connection and run any handler it might have queued,
        // so that the count below is final.
        QCoreApplication::processEvents();
        EXPECT_FALSE(receipt);
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(CopyDataWindowTest, StaleEntryOfAVanishedWindowIsSkippedAndRemoved)
{
    const QString folder = ChannelFolder();
    // Imitates the entry of a program that ended without cleaning up: the caption matches the
    // prefix, but nobody listens on its channel.
    QFile stale(folder + u"/w000000000000001-1-1.caption"_s);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(Prefix.toUtf8());
    stale.close();
    QWidget window;
    window.setWindowTitle(Prefix + u"live"_s);
    int calls = 0;
    CopyDataWindow reachable(&window, [&](quint32, const QByteArray &) { ++calls; });
    // The send must get past the dead entry to the live window, and the dead file is gone
    // afterwards.
    EXPECT_TRUE(sendAndServe(Prefix, {3, "x", false}));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(stale.exists());
}

TEST_F(CopyDataWindowTest, SecondInstanceLockIsRefusedUntilTheFirstEnds)
{
    // Held by pointer so that the lock can be given up in the middle of the test.
    auto first = std::make_unique<InstanceLock>(u"quillmain"_s);
    ASSERT_TRUE(first->tryLock());
    InstanceLock second(u"quillmain"_s);
    // The lock keeps out a second object of the same name even within one process; another name is
    // independent of it.
    EXPECT_FALSE(second.tryLock());
    InstanceLock otherProgram(u"lookout"_s);
    EXPECT_TRUE(otherProgram.tryLock());
    first.reset();
    // A refused lock object stays usable and can try again once the holder is destroyed.
    EXPECT_TRUE(second.tryLock());
}

TEST_F(CopyDataWindowTest, MinimisedWindowIsRestoredOnlyWhenAskedTo)
{
    QWidget window;
    window.setWindowTitle(u"LEDGERLY_TRAY"_s);
    window.showMinimized();
    CopyDataWindow reachable(&window, [](quint32, const QByteArray &) {});
    // The message is delivered in both sends; the activation flag alone decides whether the window
    // is restored.
    EXPECT_TRUE(sendAndServe(u"LEDGERLY_TRAY"_s, {3, "LD:-1x", false}));
    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(sendAndServe(u"LEDGERLY_TRAY"_s, {3, "LD:-1x", true}));
    EXPECT_FALSE(window.isMinimized());
}
