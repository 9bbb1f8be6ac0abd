/*
 * Tests how messages of a window are passed to attached clients and, depending on the clients'
 * answers, to the window itself. Window and clients write to one shared log, so its order shows
 * who saw a message and when. Messages arrive in two ways, by a direct call of WindowProc and by a
 * Qt event sent to the window, and both have to give the same order. Other tests cover refused
 * attachments and the ends of windows and clients, where no entry may be left behind. Two small
 * tests at the end deal with the wait cursor and the mouse grab.
 */
#include <core/MSubclass.h>

#include <platform/runtime/ComError.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <support/QtGtest.h>

#include <memory>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::WM_ACTIVATE;
using platform::WM_KILLFOCUS;

namespace {

// A window whose own handling of WM_ACTIVATE is visible in the log, and handled (1).
class LoggingWindow final : public QWidget
{
public:
    explicit LoggingWindow(QStringList &log)
        : m_log(log)
    {}

protected:
    bool event(QEvent *e) override
    {
        // Returning true marks the event as handled, which is where the result 1 in the tests
        // comes from when the window has the last word.
        if (e->type() == QEvent::WindowActivate) {
            m_log << u"window"_s;
            return true;
        }
        return QWidget::event(e);
    }

private:
    // The fixture's list, which the clients write to as well.
    QStringList &m_log;
};

// A client that logs each message, returns a fixed result and can run a hook in the middle of its
// own call.
class LoggingClient final : public ISubclass
{
public:
    LoggingClient(QString name, QStringList &log, int result, EMsgResponse answer = emrConsume)
        : m_name(std::move(name))
        , m_log(log)
        , m_result(result)
    {
        // The answer is a public member of the interface, so a test can change it while the client
        // is attached.
        MsgResponse = answer;
    }

    int WindowProc(int, int iMsg, int wParam, int) override
    {
        // A:6:1 reads as client A, message 6, which is WM_ACTIVATE, and wParam 1, which is
        // WA_ACTIVE.
        m_log << u"%1:%2:%3"_s.arg(m_name).arg(iMsg).arg(wParam);
        // Copies first: the hook may end this client.
        const int result = m_result;
        // The function object is copied too, since deleting the client would otherwise destroy it
        // while it is running.
        if (const auto hook = onMessage)
            hook();
        return result;
    }

    std::function<void()> onMessage;

private:
    QString m_name;
    QStringList &m_log;
    int m_result;
};

class MSubclassTest : public ::testing::Test
{
protected:
    // Declared before the window, which keeps a reference to it; the handle below in turn needs
    // the finished window.
    QStringList log;
    LoggingWindow window{log};
    const int hWnd = platform::WindowHandle(&window);

    // Sends the activation along Qt's own path, so it reaches the clients only if the subclassing
    // catches the event.
    void activate()
    {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &event);
    }
};

// Errors are raised with the base bits set, so the plain constants cannot be compared with a
// caught number directly.
int numberOf(int error)
{
    return error | MSubclass::ErrorBase;
}

} // namespace

TEST_F(MSubclassTest, TwoClientsSeeTheMessageInAttachOrderAndTheEndsDecideTheWindowsTurn)
{
    // The first client's answer may run the window before the clients, the last one's after
    // them; the window sees a message at most once and the result is the last one produced.
    const struct
    {
        // With preprocess first and postprocess last, the window runs before the clients and is
        // not run again, so B's 20 is the result. With the two swapped, neither answer is in the
        // place where it counts and the window is left out. The unknown values 7 and -1 act like
        // consume.
        EMsgResponse first, last;
        QStringList expectedLog;
        int expectedResult;
    } cases[] = {
        {emrConsume, emrConsume, {u"A:6:1"_s, u"B:6:1"_s}, 20},
        {emrPreprocess, emrConsume, {u"window"_s, u"A:6:1"_s, u"B:6:1"_s}, 20},
        {emrConsume, emrPostProcess, {u"A:6:1"_s, u"B:6:1"_s, u"window"_s}, 1},
        {emrPreprocess, emrPostProcess, {u"window"_s, u"A:6:1"_s, u"B:6:1"_s}, 20},
        {emrPostProcess, emrPreprocess, {u"A:6:1"_s, u"B:6:1"_s}, 20},
        {EMsgResponse(7), EMsgResponse(-1), {u"A:6:1"_s, u"B:6:1"_s}, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << ", last " << c.last);
        LoggingClient a(u"A"_s, log, 10, c.first);
        LoggingClient b(u"B"_s, log, 20, c.last);
        MSubclass::AttachMessage(&a, hWnd, WM_ACTIVATE);
        MSubclass::AttachMessage(&b, hWnd, WM_ACTIVATE);

        log.clear();
        EXPECT_EQ(MSubclass::WindowProc(hWnd, WM_ACTIVATE, platform::WA_ACTIVE, 0),
                  c.expectedResult);
        EXPECT_EQ(log, c.expectedLog);

        log.clear();
        // Here the result is not looked at, only the order of the log.
        activate();
        EXPECT_EQ(log, c.expectedLog) << "the same through the window's own event";

        MSubclass::DetachMessage(&a, hWnd, WM_ACTIVATE);
        MSubclass::DetachMessage(&b, hWnd, WM_ACTIVATE);
    }
}

TEST_F(MSubclassTest, SingleClientAnswersDecideWhetherAndWhenTheWindowSeesTheMessage)
{
    const struct
    {
        // A single client is first and last at once, so both of its answers count. After
        // preprocess its own 10 is the last result; after postprocess the window's 1 is.
        EMsgResponse answer;
        QStringList expectedLog;
        int expectedResult;
    } cases[] = {
        {emrPreprocess, {u"window"_s, u"A:6:1"_s}, 10},
        {emrPostProcess, {u"A:6:1"_s, u"window"_s}, 1},
        {emrConsume, {u"A:6:1"_s}, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer);
        LoggingClient a(u"A"_s, log, 10, c.answer);
        MSubclass::AttachMessage(&a, hWnd, WM_ACTIVATE);
        log.clear();
        EXPECT_EQ(MSubclass::WindowProc(hWnd, WM_ACTIVATE, platform::WA_ACTIVE, 0),
                  c.expectedResult);
        EXPECT_EQ(log, c.expectedLog);
        MSubclass::DetachMessage(&a, hWnd, WM_ACTIVATE);
    }
}

TEST_F(MSubclassTest, AnswerIsReadAnewForEveryMessage)
{
    LoggingClient a(u"A"_s, log, 10, emrConsume);
    MSubclass::AttachMessage(&a, hWnd, WM_ACTIVATE);
    activate();
    // Changed without attaching again; the next message must already follow it.
    a.MsgResponse = emrPostProcess;
    activate();
    EXPECT_EQ(log, (QStringList{u"A:6:1"_s, u"A:6:1"_s, u"window"_s}));
    MSubclass::DetachMessage(&a, hWnd, WM_ACTIVATE);
}

TEST_F(MSubclassTest, MessagesWithoutClientsGoStraightToTheWindow)
{
    LoggingClient a(u"A"_s, log, 10, emrConsume);
    // The window is subclassed, but for a different message, so the activation has to pass by the
    // client both ways.
    MSubclass::AttachMessage(&a, hWnd, WM_KILLFOCUS);
    activate();
    EXPECT_EQ(MSubclass::WindowProc(hWnd, WM_ACTIVATE, platform::WA_ACTIVE, 0), 1);
    EXPECT_EQ(log, (QStringList{u"window"_s, u"window"_s}));
    MSubclass::DetachMessage(&a, hWnd, WM_KILLFOCUS);
}

TEST_F(MSubclassTest, DetachMovesLaterClientsUpAndTheLastDetachEndsTheSubclassing)
{
    LoggingClient a(u"A"_s, log, 10);
    LoggingClient b(u"B"_s, log, 20);
    MSubclass::AttachMessage(&a, hWnd, WM_ACTIVATE);
    MSubclass::AttachMessage(&b, hWnd, WM_ACTIVATE);
    // Counts attachments, not clients: a client on two messages counts twice.
    EXPECT_EQ(MSubclass::AttachmentCount(hWnd), 2);

    MSubclass::DetachMessage(&a, hWnd, WM_ACTIVATE);
    // B moves to the first place, where its answer also decides whether the window runs before the
    // clients.
    EXPECT_EQ(MSubclass::Clients(hWnd, WM_ACTIVATE), QList<ISubclass *>{&b});
    EXPECT_EQ(MSubclass::AttachmentCount(hWnd), 1);
    activate();
    EXPECT_EQ(log, QStringList{u"B:6:1"_s}) << "still subclassed, B now first";

    MSubclass::DetachMessage(&b, hWnd, WM_ACTIVATE);
    EXPECT_EQ(MSubclass::AttachmentCount(hWnd), 0);
    EXPECT_TRUE(MSubclass::Clients(hWnd, WM_ACTIVATE).isEmpty());
    log.clear();
    activate();
    // With the last attachment gone the window handles its own event again.
    EXPECT_EQ(log, QStringList{u"window"_s});

    MSubclass::DetachMessage(&b, hWnd, WM_ACTIVATE);   // not attached any more: no change
    EXPECT_EQ(MSubclass::AttachmentCount(hWnd), 0);
}

TEST_F(MSubclassTest, ClientOnTwoMessagesCountsTwiceUntilBothAreDetached)
{
    LoggingClient a(u"A"_s, log, 10);
    MSubclass::AttachMessage(&a, hWnd, WM_ACTIVATE);
    MSubclass::AttachMessage(&a, hWnd, WM_KILLFOCUS);
    EXPECT_EQ(MSubclass::AttachmentCount(hWnd), 2);
    // Detaching ends this one message only; the activation must still reach the client.
    MSubclass::DetachMessage(&a, hWnd, WM_KILLFOCUS);
    EXPECT_EQ(MSubclass::AttachmentCount(hWnd), 1);
    activate();
    EXPECT_EQ(log, QStringList{u"A:6:1"_s});
    MSubclass::DetachMessage(&a, hWnd, WM_ACTIVATE);
    EXPECT_EQ(MSubclass::AttachmentCount(hWnd), 0);
}

TEST_F(MSubclassTest, SecondAttachOfTheSameClientRaises13082AndChangesNoCount)
{
    LoggingClient a(u"A"_s, log, 10);
    MSubclass::AttachMessage(&a, hWnd, WM_ACTIVATE);
    try {
        MSubclass::AttachMessage(&a, hWnd, WM_ACTIVATE);
        // Reached only if the second attach went through, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no error raised";
    } catch (const Error &e) {
        // The low word 0x331A is 13082, the number in the test's name; the cast gives the negative
        // value that a signed number holds.
        EXPECT_EQ(e.Number, int(0x8004331Au));
        EXPECT_EQ(e.Description, u"Message already handled by another class"_s);
        EXPECT_TRUE(e.Source.endsWith(u".WindowProc"_s)) << e.Source.toStdString();
    }
    // The refused call added no entry, so one detach is enough afterwards.
    EXPECT_EQ(MSubclass::AttachmentCount(hWnd), 1);
    EXPECT_EQ(MSubclass::Clients(hWnd, WM_ACTIVATE), QList<ISubclass *>{&a});
    MSubclass::DetachMessage(&a, hWnd, WM_ACTIVATE);
}

TEST_F(MSubclassTest, WindowsThatAreGoneOrNotOursRaiseAndChangeNothing)
{
    LoggingClient a(u"A"_s, log, 10);
    // Returns 0 when nothing was raised, so an attach that succeeds fails the comparison.
    auto numberRaised = [&](auto attach) {
        try {
            attach();
        } catch (const Error &e) {
            return e.Number;
        }
        return 0;
    };
    EXPECT_EQ(numberRaised([&] { MSubclass::AttachMessage(&a, 0, WM_ACTIVATE); }),
              numberOf(MSubclass::ErrInvalidWindow));

    int fromOtherThread = 0;
    std::thread other([&] {
        // The window exists but belongs to the main thread, which is reported differently from an
        // invalid handle. The error is caught inside the thread, since one leaving it would end
        // the program.
        fromOtherThread = numberRaised([&] { MSubclass::AttachMessage(&a, hWnd, WM_ACTIVATE); });
    });
    // The number may be read only after the thread has ended.
    other.join();
    EXPECT_EQ(fromOtherThread, numberOf(MSubclass::ErrExternalWindow));
    EXPECT_EQ(MSubclass::AttachmentCount(hWnd), 0);
}

TEST_F(MSubclassTest, WindowDestroyedWhileSubclassedLeavesNoEntryBehind)
{
    auto doomed = std::make_unique<QWidget>();
    const int doomedHwnd = platform::WindowHandle(doomed.get());
    LoggingClient a(u"A"_s, log, 10);
    LoggingClient b(u"B"_s, log, 20);
    MSubclass::AttachMessage(&a, doomedHwnd, WM_ACTIVATE);
    MSubclass::AttachMessage(&b, doomedHwnd, WM_ACTIVATE);
    // The window goes first while both clients are still attached, so its entries must go with it.
    doomed.reset();

    EXPECT_EQ(MSubclass::AttachmentCount(doomedHwnd), 0);
    // No window and no client are left to answer, and the result is 0 with no error raised.
    EXPECT_EQ(MSubclass::WindowProc(doomedHwnd, WM_ACTIVATE, 1, 0), 0);
    MSubclass::DetachMessage(&a, doomedHwnd, WM_ACTIVATE);   // late detach: nothing to do

    // The clients still work elsewhere, and end without touching the dead window.
    MSubclass::AttachMessage(&a, hWnd, WM_ACTIVATE);
    activate();
    EXPECT_EQ(log, QStringList{u"A:6:1"_s});
    MSubclass::DetachMessage(&a, hWnd, WM_ACTIVATE);
}

TEST_F(MSubclassTest, ClientDestroyedWithoutDetachingLeavesTheWindow)
{
    auto a = std::make_unique<LoggingClient>(u"A"_s, log, 10);
    LoggingClient b(u"B"_s, log, 20);
    MSubclass::AttachMessage(a.get(), hWnd, WM_ACTIVATE);
    MSubclass::AttachMessage(&b, hWnd, WM_ACTIVATE);
    // Ending the client has to take it off the window, or the next message would go to a dangling
    // pointer.
    a.reset();
    EXPECT_EQ(MSubclass::Clients(hWnd, WM_ACTIVATE), QList<ISubclass *>{&b});
    EXPECT_EQ(MSubclass::AttachmentCount(hWnd), 1);
    activate();
    // B is left attached as well; being local, it ends before the fixture's window does.
    EXPECT_EQ(log, QStringList{u"B:6:1"_s});
}

TEST_F(MSubclassTest, ClientEndingInsideItsOwnMessageIsNotTouchedAgain)
{
    // Made with new because the client deletes itself in its hook.
    auto *a = new LoggingClient(u"A"_s, log, 10, emrPostProcess);
    a->onMessage = [a] { delete a; };
    MSubclass::AttachMessage(a, hWnd, WM_ACTIVATE);
    activate();
    // The answer was postprocess, yet the window is not in the log: once the client is gone, its
    // answer is not read any more.
    EXPECT_EQ(log, QStringList{u"A:6:1"_s});
    EXPECT_EQ(MSubclass::AttachmentCount(hWnd), 0);
    log.clear();
    activate();
    EXPECT_EQ(log, QStringList{u"window"_s});
}

TEST_F(MSubclassTest, ClientMayDetachInsideItsMessageAndTheOthersCarryOn)
{
    LoggingClient a(u"A"_s, log, 10);
    LoggingClient b(u"B"_s, log, 20);
    // Changes the list of clients while the message is being passed along it.
    a.onMessage = [&] { MSubclass::DetachMessage(&a, hWnd, WM_ACTIVATE); };
    MSubclass::AttachMessage(&a, hWnd, WM_ACTIVATE);
    MSubclass::AttachMessage(&b, hWnd, WM_ACTIVATE);
    activate();
    // The log of the message in which A detached is dropped; the check is on the next one, which
    // must reach B alone.
    log.clear();
    activate();
    EXPECT_EQ(log, QStringList{u"B:6:1"_s});
    MSubclass::DetachMessage(&b, hWnd, WM_ACTIVATE);
}

TEST(MSubclassHourglass, LastCallWinsWithoutNesting)
{
    // Qt stacks override cursors, so two plain calls would need two restores. Here a single false
    // has to leave none behind.
    MSubclass::Hourglass(true);
    MSubclass::Hourglass(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    MSubclass::Hourglass(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(MSubclassDragFormByCaption, OnlyTheLeftButtonLetsGoOfTheMouse)
{
    QWidget form;
    form.resize(200, 100);
    form.show();
    form.grabMouse();
    // Any grab has to survive button 2; only button 1 releases it, as a window move needs the
    // mouse.
    MSubclass::DragFormByCaption(&form, 2);
    EXPECT_EQ(QWidget::mouseGrabber(), &form);
    MSubclass::DragFormByCaption(&form, 1);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Passes if the call without a form returns.
    MSubclass::DragFormByCaption(nullptr, 1);
}

TEST(MSubclassOwnedClient, ClientInsideTheWindowEndsWithItInEitherOrder)
{
    // The drop-down tool window pattern: the client is a child of the window it watches, so
    // window, hook and client end together and in Qt's order.
    class ChildClient final : public QWidget, public ISubclass
    {
    public:
        using QWidget::QWidget;
    };
    // Qt deletes children in the order they were added, so the client's age against the hook
    // decides which of them ends first. Both orders are run.
    for (const bool clientFirst : {true, false}) {
        SCOPED_TRACE(clientFirst ? "client older than the hook" : "hook older than the client");
        ISubclass outside;   // attaches first, so that the hook exists before the second client
        auto owner = std::make_unique<QWidget>();
        const int hOwner = platform::WindowHandle(owner.get());
        // The owner deletes the client as its child, so the test must not.
        ChildClient *client = clientFirst ? new ChildClient(owner.get()) : nullptr;
        MSubclass::AttachMessage(&outside, hOwner, WM_KILLFOCUS);
        if (!client)
            client = new ChildClient(owner.get());
        MSubclass::AttachMessage(client, hOwner, WM_ACTIVATE);
        // Window, hook and client end inside this call, with both attachments still in place.
        owner.reset();
        EXPECT_EQ(MSubclass::AttachmentCount(hOwner), 0);
    }
}
