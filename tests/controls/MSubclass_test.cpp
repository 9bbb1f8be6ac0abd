/*
 * Drives message subclassing through real Qt widgets: clients are attached to a pair of window
 * handle and message number, an event is sent to the widget, and a shared string log shows who
 * handled it and in what order. The same calls are also checked from the inside, by reading the
 * window properties that count and list the attachments. The second fixture covers cFormMinMax, a
 * client of message 36 that turns limits in twips into pixel limits of a window. Write refusals
 * are kept outside the fixture object, so they have to be lifted before their callback's captured
 * variables end.
 */
#include <controls/MSubclass.h>
#include <controls/cFormMinMax.h>

#include <platform/runtime/ComError.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <support/QtGtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace qx::TWQXkit2;
using namespace qx::platform;
namespace MS = qx::TWQXkit2::MSubclass;

namespace {

// A host form whose own handling of mouse presses goes into the shared log.
class HostForm final : public QWidget
{
public:
    explicit HostForm(QStringList &log)
        : m_log(log)
    {}

protected:
    void mousePressEvent(QMouseEvent *) override { m_log << u"own"_s; }

private:
    QStringList &m_log;
};

// Writes its name to the log on each call, so the log gives the calling order. It holds the log by
// reference, so the log has to outlive it.
class LoggingClient final : public ISubclass
{
public:
    LoggingClient(QString name, QStringList &log, EMsgResponse answer = emrConsume)
        : m_name(std::move(name))
        , m_log(log)
    {
        // MsgResponse comes from the base class, so it can't go into the initializer list.
        MsgResponse = answer;
    }
    int WindowProc(int, int iMsg, int, int) override
    {
        m_log << m_name;
        // Returning the message number gives a result that a test can recognise: message 36 yields
        // 36.
        return iMsg;
    }

private:
    QString m_name;
    QStringList &m_log;
};

void pressLeft(QWidget &window)
{
    QMouseEvent press(QEvent::MouseButtonPress,
                      QPointF(3, 4),
                      QPointF(window.mapToGlobal(QPoint(3, 4))),
                      Qt::LeftButton,
                      Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, unlike postEvent, so the log is complete when this function
    // returns.
    QApplication::sendEvent(&window, &press);
}

// Gives the number of the ComError that the call raises, or 0 when it returns normally. Other
// exception types pass through to the test.
int errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ComError &e) {
        return e.Number;
    }
    return 0;
}

// Every property the registry can hold for one message with up to two clients.
QList<int> registryOf(int hWnd, int iMsg)
{
    // The expected lists rely on this order: the window's entry, its attachment count, the client
    // count of the message, then client slots 1 and 2. Two clients on message 36 read 1, 2, 2,
    // first id, second id; an unused property reads 0.
    QList<int> values;
    for (const QString &name : {QString::number(hWnd),
                                u"C%1"_s.arg(hWnd),
                                u"%1#%2C"_s.arg(hWnd).arg(iMsg),
                                u"%1#%2#1"_s.arg(hWnd).arg(iMsg),
                                u"%1#%2#2"_s.arg(hWnd).arg(iMsg)})
        values << MS::GetProp(hWnd, name);
    return values;
}

class LibraryMSubclass : public ::testing::Test
{
protected:
    // A refusal stays in force until it is replaced, and the callbacks capture locals of the tests
    // by reference, so one left over would use variables that have ended.
    void TearDown() override { MS::SetWriteRefusal({}); }

    // The declaration order matters: the form takes a reference to the log, and the handle is
    // taken from the form. Destruction runs the other way round, so the log still exists while the
    // form ends.
    QStringList log;
    HostForm form{log};
    const int hWnd = WindowHandle(&form);
};

} // namespace

TEST_F(LibraryMSubclass, ClientsAreCalledNewestFirstAndTheFirstAnswerPlacesTheOwnHandling)
{
    const struct
    {
        const char *name;
        EMsgResponse firstAnswer;
        QStringList order;
    } cases[] = {
            {"preprocess: own handling before the first client",
             emrPreprocess,
             {u"B"_s, u"own"_s, u"A"_s}},
            {"postprocess: own handling after all", emrPostProcess, {u"B"_s, u"A"_s, u"own"_s}},
            {"consume: the message stays with the clients", emrConsume, {u"B"_s, u"A"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // A's answer varies, while B, attached later, says postprocess in all three cases. In the
        // consume case the own handling stays away in spite of B, so the client attached first
        // decides.
        LoggingClient a(u"A"_s, log, c.firstAnswer), b(u"B"_s, log, emrPostProcess);
        MS::AttachMessage(&a, hWnd, WM_LBUTTONDOWN);
        MS::AttachMessage(&b, hWnd, WM_LBUTTONDOWN);
        pressLeft(form);
        EXPECT_EQ(log, c.order);
        MS::DetachMessage(&b, hWnd, WM_LBUTTONDOWN);
        MS::DetachMessage(&a, hWnd, WM_LBUTTONDOWN);
        log.clear();
        pressLeft(form);
        EXPECT_EQ(log, QStringList{u"own"_s}) << "detached: the window's own handling is back";
    }
}

TEST_F(LibraryMSubclass, ConsumingClientsResultIsTheWindowsResult)
{
    LoggingClient a(u"A"_s, log);
    MS::AttachMessage(&a, hWnd, WM_GETMINMAXINFO);
    // Calls the procedure directly to get at the return value. A consumes the message, so the 36
    // it returns is the result.
    EXPECT_EQ(MS::WindowProc(hWnd, WM_GETMINMAXINFO, 0, 0), WM_GETMINMAXINFO);
    EXPECT_EQ(log, QStringList{u"A"_s});
    // A message nobody watches goes straight to the window.
    log.clear();
    pressLeft(form);
    EXPECT_EQ(log, QStringList{u"own"_s});
}

TEST_F(LibraryMSubclass, TheRegistryLivesInNamedWindowProperties)
{
    LoggingClient a(u"A"_s, log), b(u"B"_s, log);
    MS::AttachMessage(&a, hWnd, 36);
    EXPECT_EQ(registryOf(hWnd, 36), (QList<int>{1, 1, 1, a.ClientId(), 0}));
    MS::AttachMessage(&b, hWnd, 36);
    EXPECT_EQ(registryOf(hWnd, 36), (QList<int>{1, 2, 2, a.ClientId(), b.ClientId()}));
    // Removes the older client, which leaves slot 1 free. The remaining id has to move down from
    // slot 2, because the slots are numbered without gaps from 1 up to the count.
    MS::DetachMessage(&a, hWnd, 36);
    EXPECT_EQ(registryOf(hWnd, 36), (QList<int>{1, 1, 1, b.ClientId(), 0}))
            << "the later client moved up";
    MS::DetachMessage(&b, hWnd, 36);
    EXPECT_EQ(registryOf(hWnd, 36), (QList<int>{0, 0, 0, 0, 0}));
}

TEST_F(LibraryMSubclass, RefusedAttachesRaiseAndChangeNothing)
{
    LoggingClient first(u"first"_s, log), client(u"client"_s, log);
    auto gone = std::make_unique<QWidget>();
    // The handle is taken while the widget lives; after the reset it is a number without a window.
    const int goneHandle = WindowHandle(gone.get());
    gone.reset();
    MS::AttachMessage(&first, hWnd, WM_LBUTTONDOWN);
    const QList<int> before = registryOf(hWnd, WM_LBUTTONDOWN);

    // The library's errors are 0x80040000 plus its own number: 0x331A is 13082 and 0x331B is
    // 13083. The casts are there because these values lie above the positive range of int. The 513
    // in the property names is WM_LBUTTONDOWN.
    const struct
    {
        const char *name;
        int window;
        ISubclass *who;
        QString refusedWrite;
        int error;
    } cases[] = {
            {"the same client again", hWnd, &first, {}, int(0x8004331A)},
            {"a window that is gone", goneHandle, &client, {}, int(0x8004331B)},
            {"the client count refused", hWnd, &client, u"%1#513C"_s.arg(hWnd), 5},
            {"the client entry refused", hWnd, &client, u"%1#513#2"_s.arg(hWnd), 5},
            {"the attachment count refused", hWnd, &client, u"C%1"_s.arg(hWnd), 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MS::SetWriteRefusal([&](const QString &name, int) { return name == c.refusedWrite; });
        EXPECT_EQ(errorOf([&] { MS::AttachMessage(c.who, c.window, WM_LBUTTONDOWN); }), c.error);
        MS::SetWriteRefusal({});
        // An attach makes several writes, so refusing one of them must not leave the others
        // behind. The state has to equal that with the first client alone: 1, 1, 1, its id, 0.
        EXPECT_EQ(registryOf(hWnd, WM_LBUTTONDOWN), before);
    }
    log.clear();
    pressLeft(form);
    EXPECT_EQ(log, QStringList{u"first"_s}) << "only the first client is attached";
    MS::DetachMessage(&first, goneHandle, WM_LBUTTONDOWN); // a window that is gone: nothing
}

TEST_F(LibraryMSubclass, RefusedFirstAttachLeavesTheWindowUnsubclassed)
{
    LoggingClient client(u"client"_s, log);
    // With nothing attached yet, this attach also has to create the window's entry and its
    // attachment count. Refusing either one must leave all five properties at 0.
    for (const QString &refused : {QString::number(hWnd), u"C%1"_s.arg(hWnd)}) {
        SCOPED_TRACE(refused.toStdString());
        MS::SetWriteRefusal([&](const QString &name, int) { return name == refused; });
        EXPECT_EQ(errorOf([&] { MS::AttachMessage(&client, hWnd, WM_LBUTTONDOWN); }), 5);
        MS::SetWriteRefusal({});
        EXPECT_EQ(registryOf(hWnd, WM_LBUTTONDOWN), (QList<int>{0, 0, 0, 0, 0}));
        log.clear();
        pressLeft(form);
        EXPECT_EQ(log, QStringList{u"own"_s});
    }
}

TEST_F(LibraryMSubclass, ErrorsCarryTheLibraryBitsAndTheirTexts)
{
    // The numbers above 1000 get 0x80040000 added: 13081 is 0x3319 and is raised as 0x80043319.
    // Error 5 is raised unchanged, and its source does not end in .WindowProc.
    const struct
    {
        int number;
        int raised;
        QString description;
    } cases[] = {
            {13081, int(0x80043319), u"Can't subclass window"_s},
            {13082, int(0x8004331A), u"Message already handled by another class"_s},
            {13083, int(0x8004331B), u"Invalid window"_s},
            {13084, int(0x8004331C), u"Can't modify external window"_s},
            {5, 5, u"Invalid procedure call or argument"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        try {
            MS::ErrRaise(c.number);
        } catch (const ComError &e) {
            EXPECT_EQ(e.Number, c.raised);
            EXPECT_EQ(e.Description, c.description);
            EXPECT_EQ(e.Source.endsWith(u".WindowProc"_s), c.number > 1000);
        }
    }
}

TEST_F(LibraryMSubclass, EntriesOfEndedClientsAndWindowsCannotDangle)
{
    auto ended = std::make_unique<LoggingClient>(u"ended"_s, log);
    LoggingClient kept(u"kept"_s, log, emrPostProcess);
    MS::AttachMessage(&kept, hWnd, WM_LBUTTONDOWN);
    // Attached last, so it would be called before the other client if its entry outlived it.
    MS::AttachMessage(ended.get(), hWnd, WM_LBUTTONDOWN);
    ended.reset();
    pressLeft(form);
    EXPECT_EQ(log, (QStringList{u"kept"_s, u"own"_s}));

    // The opposite case: the window ends while its client lives on, and the detach gets a handle
    // without a window.
    auto window = std::make_unique<HostForm>(log);
    const int handle = WindowHandle(window.get());
    MS::AttachMessage(&kept, handle, WM_LBUTTONDOWN);
    window.reset();
    MS::DetachMessage(&kept, handle, WM_LBUTTONDOWN); // the window is gone: nothing to do
}

namespace {

// Starts with a shown window larger than the limits used below, so that shrinking it has room to
// reach a minimum.
class SizeLimits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.resize(800, 700);
        form.show();
        QCoreApplication::processEvents();
    }
    // Asks the window as the user's drag to width × height does.
    QSize dragTo(int width, int height)
    {
        form.resize(width, height);
        // The size is read after pending events have run, so the result is what the limits left,
        // not what was requested.
        QCoreApplication::processEvents();
        return form.size();
    }

    QWidget form;
    const int hWnd = WindowHandle(&form);
};

} // namespace

TEST_F(SizeLimits, MinimumTrackSizeInTwipsAtTheScreensDensity)
{
    // Twips divided by the density give pixels: 6300 / 15 = 420 and 6300 / 12 = 525. In the last
    // case 18 / 12 = 1.5 and 30 / 12 = 2.5 both become 2, where rounding halves up would give 3
    // for the height.
    const struct
    {
        const char *name;
        double twipsPerPixel;
        int widthTwips, heightTwips;
        QSize minimum;
    } cases[] = {
            {"15 twips per pixel", 15, 6300, 6000, {420, 400}},
            {"12 twips per pixel", 12, 6300, 6000, {525, 500}},
            {"halves to even: 18 and 30 twips", 12, 18, 30, {2, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cFormMinMax limits;
        // Heights follow this density too: 6000 / 12 = 500. The callback refers to the loop's c,
        // which works because limits ends within the same pass.
        limits.setTwipsPerPixelX([&] { return c.twipsPerPixel; });
        limits.AttachEx(hWnd, c.widthTwips, c.heightTwips, 0, 0);
        dragTo(1, 1);
        EXPECT_EQ(form.minimumSize(), c.minimum);
        EXPECT_EQ(form.size(), c.minimum.expandedTo(QSize(1, 1)));
        limits.Detach();
        // Clears the widget's own minimum so that nothing carries over into the next case, whose
        // limit may be far smaller (500 high, then 2).
        form.setMinimumSize(0, 0);
        dragTo(800, 700);
    }
}

TEST_F(SizeLimits, MaximumTrackSizeAndUnsetValues)
{
    cFormMinMax limits;
    limits.setTwipsPerPixelX([] { return 15.0; });
    // 9000 / 15 = 600 and 7500 / 15 = 500, which is where the request for 2000 x 2000 stops.
    limits.setMaxTrackWidth(9000);
    limits.setMaxTrackHeight(7500);
    limits.setMaxWidth(-300); // no limit, like 0
    limits.Attach(hWnd);
    EXPECT_EQ(dragTo(2000, 2000), QSize(600, 500));
    limits.Detach();

    cFormMinMax none;
    none.Attach(hWnd);
    const QSize minimum = form.minimumSize(), maximum = form.maximumSize();
    dragTo(300, 200);
    EXPECT_EQ(form.minimumSize(), minimum) << "all values 0: the window as without limits";
    EXPECT_EQ(form.maximumSize(), maximum);
}

TEST_F(SizeLimits, AttachMovesAndDetachEnds)
{
    QWidget other;
    const int otherHandle = WindowHandle(&other);
    cFormMinMax limits;
    limits.Detach(); // without Attach: nothing happens
    limits.setTwipsPerPixelX([] { return 15.0; });
    limits.setMinTrackWidth(6300);
    limits.Attach(hWnd);
    limits.Attach(hWnd); // twice on the same window: no error
    // The registry itself raises an error for a client attached twice to the same message, so
    // cFormMinMax has to handle the repetition. The client count stays at 1.
    EXPECT_EQ(MS::GetProp(hWnd, u"%1#36C"_s.arg(hWnd)), 1);
    dragTo(100, 100);
    EXPECT_EQ(form.width(), 420);
    // One object limits one window at a time: attaching to another window releases the first,
    // whose minimum width of 420 then no longer holds.
    limits.Attach(otherHandle);
    EXPECT_EQ(MS::GetProp(hWnd, u"%1#36C"_s.arg(hWnd)), 0) << "the first window is free";
    EXPECT_EQ(dragTo(100, 100), QSize(100, 100));
    EXPECT_EQ(MS::GetProp(otherHandle, u"%1#36C"_s.arg(otherHandle)), 1);
    limits.Detach();
    limits.Detach();
    EXPECT_EQ(MS::GetProp(otherHandle, u"C%1"_s.arg(otherHandle)), 0);
}

TEST_F(SizeLimits, OverflowingLimitsStopAttachEx)
{
    cFormMinMax limits;
    // 40000 exceeds 32767, the largest 16-bit integer, and raises overflow error 6. The results
    // show the order of assignment: both minimums and the maximum height of 300 are stored before
    // the maximum width fails, and the attach after them is not reached.
    EXPECT_EQ(errorOf([&] { limits.AttachEx(hWnd, 100, 200, 40000, 300); }), 6);
    EXPECT_EQ(limits.MinTrackHeight(), 200);
    EXPECT_EQ(limits.MinTrackWidth(), 100);
    EXPECT_EQ(limits.MaxTrackHeight(), 300);
    EXPECT_EQ(limits.MaxTrackWidth(), 0) << "the failing value and what follows stay unset";
    EXPECT_EQ(MS::GetProp(hWnd, u"C%1"_s.arg(hWnd)), 0) << "not attached";
    EXPECT_EQ(errorOf([&] { limits.setMaxTop(-40000); }), 6);
}
