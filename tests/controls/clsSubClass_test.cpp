/*
 * Checks how a clsSubClass object hooks windows and passes their messages to handlers of its
 * NewMessage signal before the window gets them. Each test hooks fixture windows by handle, sends
 * a left press as a Qt event, and compares what the handler saw with what the window logged.
 * Handlers get the message by reference, so they can change it, cancel it or release the window in
 * the middle of it. Other tests follow the handle list, whose first entry is 0, as windows are
 * hooked, released or destroyed.
 */
#include <controls/clsSubClass.h>

#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <support/QtGtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::platform;

namespace {

// A window whose own handling of mouse presses is visible in the log.
class PressLoggingWindow final : public QWidget
{
public:
    QStringList log;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // Any button other than the right one is logged as left, for example "left 7,9".
        log << u"%1 %2,%3"_s.arg(e->button() == Qt::RightButton ? u"right"_s : u"left"_s)
                   .arg(e->position().x())
                   .arg(e->position().y());
    }
};

void pressLeft(QWidget &window, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(window.mapToGlobal(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the log can be checked right after the call.
    QApplication::sendEvent(&window, &press);
}

class clsSubClassTest : public ::testing::Test
{
protected:
    // Declared before the handles, whose initialisers need the finished windows.
    PressLoggingWindow a, b, c;
    const int hA = WindowHandle(&a);
    const int hB = WindowHandle(&b);
    const int hC = WindowHandle(&c);
};

} // namespace

TEST_F(clsSubClassTest, HandlerSeesMessagesBeforeTheWindow)
{
    clsSubClass hook;
    QStringList seen;
    QObject::connect(&hook, &clsSubClass::NewMessage, [&](int hWnd, int &uMsg, int &, int &lParam,
                                                         bool &) {
        // Other messages may reach the handler as well, so only the press is recorded. The low
        // word of lParam holds x and the high word y, and both are signed.
        if (uMsg == WM_LBUTTONDOWN)
            seen << u"%1 %2 %3,%4"_s.arg(hWnd).arg(uMsg).arg(LoWordSigned(lParam)).arg(
                HiWordSigned(lParam));
    });
    ASSERT_TRUE(hook.SubClassHwnd(hA, true));
    pressLeft(a, {7, 9});
    // 513 is WM_LBUTTONDOWN in decimal.
    EXPECT_EQ(seen, QStringList{u"%1 513 7,9"_s.arg(hA)});
    EXPECT_EQ(a.log, QStringList{u"left 7,9"_s});
}

TEST_F(clsSubClassTest, HandlerCancelsOrChangesWhatTheWindowReceives)
{
    const struct
    {
        const char *name;
        // Whatever the handler leaves in these references is what the window receives.
        // MakeLParam(-3, 40) must therefore arrive as -3 and not as a large positive x.
        std::function<void(int &uMsg, int &wParam, int &lParam, bool &Cancel)> handler;
        QStringList windowSees;
    } cases[] = {
        {"unchanged", [](int &, int &, int &, bool &) {}, {u"left 7,9"_s}},
        {"cancelled", [](int &, int &, int &, bool &Cancel) { Cancel = true; }, {}},
        {"other message",
         [](int &uMsg, int &wParam, int &, bool &) {
             uMsg = WM_RBUTTONDOWN;
             wParam = MK_RBUTTON;
         },
         {u"right 7,9"_s}},
        {"other parameters",
         [](int &, int &, int &lParam, bool &) { lParam = MakeLParam(-3, 40); },
         {u"left -3,40"_s}},
        {"a message no event stands for", [](int &uMsg, int &, int &, bool &) { uMsg = 0x7FFF; },
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new hook for each case: the one before ends with its round and frees the window,
        // without which SubClassHwnd would return false.
        clsSubClass hook;
        QObject::connect(&hook, &clsSubClass::NewMessage,
                         [&](int, int &uMsg, int &wParam, int &lParam, bool &Cancel) {
                             if (uMsg == WM_LBUTTONDOWN)
                                 c.handler(uMsg, wParam, lParam, Cancel);
                         });
        ASSERT_TRUE(hook.SubClassHwnd(hA, true));
        // The window belongs to the fixture and keeps the log of the previous case.
        a.log.clear();
        pressLeft(a, {7, 9});
        EXPECT_EQ(a.log, c.windowSees);
    }
}

TEST_F(clsSubClassTest, WindowTakesOneHookAtATime)
{
    clsSubClass first, second;
    ASSERT_TRUE(first.SubClassHwnd(hA, true));
    // Hooking twice is refused even for the object that already holds the window.
    EXPECT_FALSE(first.SubClassHwnd(hA, true));
    EXPECT_FALSE(second.SubClassHwnd(hA, true));
    EXPECT_EQ(first.HwndList(), (QList<int>{0, hA}));
    EXPECT_EQ(second.HwndList(), QList<int>{0});

    int firstSaw = 0;
    QObject::connect(&first, &clsSubClass::NewMessage,
                     [&](int, int &uMsg, int &, int &, bool &) { firstSaw += uMsg == WM_LBUTTONDOWN; });
    pressLeft(a, {1, 1});
    EXPECT_EQ(firstSaw, 1) << "the first hook stays as it was";
}

TEST_F(clsSubClassTest, ReleasingAWindowNeverHookedFailsAndChangesNothing)
{
    clsSubClass hook;
    ASSERT_TRUE(hook.SubClassHwnd(hA, true));
    EXPECT_FALSE(hook.SubClassHwnd(hB, false));
    // The 0 at the head of the list is no hooked window and cannot be released.
    EXPECT_FALSE(hook.SubClassHwnd(0, false));
    EXPECT_EQ(hook.HwndList(), (QList<int>{0, hA}));
}

TEST_F(clsSubClassTest, HandleListReusesReleasedEntriesAndShrinksFromTheEnd)
{
    clsSubClass hook;
    ASSERT_TRUE(hook.SubClassHwnd(hA, true));
    ASSERT_TRUE(hook.SubClassHwnd(hB, true));
    EXPECT_TRUE(hook.SubClassHwnd(hA, false));
    // A released entry in the middle becomes -1, so hB keeps its position. The next window hooked
    // takes that place, and releasing the last entry shortens the list.
    EXPECT_EQ(hook.HwndList(), (QList<int>{0, -1, hB}));
    ASSERT_TRUE(hook.SubClassHwnd(hC, true));
    EXPECT_EQ(hook.HwndList(), (QList<int>{0, hC, hB}));
    EXPECT_TRUE(hook.SubClassHwnd(hB, false));
    EXPECT_EQ(hook.HwndList(), (QList<int>{0, hC}));
}

TEST_F(clsSubClassTest, EndingTheObjectGivesEveryWindowItsOwnHandlingBack)
{
    int seen = 0;
    {
        clsSubClass hook;
        QObject::connect(&hook, &clsSubClass::NewMessage,
                         [&](int, int &uMsg, int &, int &, bool &Cancel) {
                             seen += uMsg == WM_LBUTTONDOWN;
                             // A hook that survived its object would swallow the presses below,
                             // and the empty logs would show it.
                             Cancel = true;
                         });
        ASSERT_TRUE(hook.SubClassHwnd(hA, true));
        ASSERT_TRUE(hook.SubClassHwnd(hB, true));
    }
    pressLeft(a, {1, 1});
    pressLeft(b, {2, 2});
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(a.log, QStringList{u"left 1,1"_s});
    EXPECT_EQ(b.log, QStringList{u"left 2,2"_s});
    clsSubClass next;
    EXPECT_TRUE(next.SubClassHwnd(hA, true)) << "the window is free again";
}

TEST_F(clsSubClassTest, HandlerReleasingTheWindowEndsThatMessage)
{
    clsSubClass hook;
    QObject::connect(&hook, &clsSubClass::NewMessage, [&](int hWnd, int &uMsg, int &, int &, bool &) {
        if (uMsg == WM_LBUTTONDOWN)
            hook.SubClassHwnd(hWnd, false);
    });
    ASSERT_TRUE(hook.SubClassHwnd(hA, true));
    pressLeft(a, {1, 1});
    // The press during which the handler let go is lost to the window; the next one arrives
    // without the hook.
    EXPECT_TRUE(a.log.isEmpty());
    pressLeft(a, {2, 2});
    EXPECT_EQ(a.log, QStringList{u"left 2,2"_s});
}

TEST_F(clsSubClassTest, WindowDestroyedWhileHookedLeavesTheList)
{
    clsSubClass hook;
    auto doomed = std::make_unique<QWidget>();
    // Taken while the window exists, because the handle is still needed after its destruction.
    const int hDoomed = WindowHandle(doomed.get());
    ASSERT_TRUE(hook.SubClassHwnd(hA, true));
    ASSERT_TRUE(hook.SubClassHwnd(hDoomed, true));
    doomed.reset();
    EXPECT_EQ(hook.HwndList(), (QList<int>{0, hA}));
    EXPECT_FALSE(hook.SubClassHwnd(hDoomed, false));
    EXPECT_FALSE(hook.SubClassHwnd(hDoomed, true));
}
