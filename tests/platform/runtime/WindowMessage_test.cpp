/*
 * Checks the layer that shows Qt events as Windows messages. WindowHandle gives a widget a number,
 * EventMessage translates an event for a widget, and EventFromMessage builds an event from a
 * message. Some messages carry a number that leads to further data, such as dropped files or size
 * limits; that data lives only as long as the EventMessage, so the tests put it in an inner block
 * and look again afterwards.
 */
#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QUrl>
#include <QWidget>

#include <support/QtGtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

TEST(WindowHandle, HandlesStayUniqueAndMissOnceTheWidgetIsGone)
{
    auto first = std::make_unique<QWidget>();
    QWidget second;
    const int h1 = WindowHandle(first.get());
    EXPECT_GT(h1, 0);
    // Asking again must not hand out a new number, as callers compare and store it.
    EXPECT_EQ(WindowHandle(first.get()), h1);
    EXPECT_NE(WindowHandle(&second), h1);
    EXPECT_EQ(WindowOf(h1), first.get());
    // Once the widget is deleted its number must lead nowhere, not to a dangling pointer.
    first.reset();
    EXPECT_FALSE(IsWindow(h1));
    EXPECT_EQ(WindowHandle(nullptr), 0);
    EXPECT_FALSE(IsWindow(0));
}

TEST(WindowMessage, MouseEventsTravelAsButtonMessagesWithFlagsAndSignedPositions)
{
    QWidget widget;
    // buttons holds what is down after the event. On a release the button is already gone from it,
    // so the right button's release carries MK_SHIFT alone, while its double click carries
    // MK_RBUTTON too.
    const struct
    {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        QPoint at;
        WindowMessage expected;
    } cases[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, {5, 6},
         {WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 6)}},
        {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::ShiftModifier, {0, 300},
         {WM_RBUTTONUP, MK_SHIFT, MakeLParam(0, 300)}},
        {QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, Qt::ControlModifier,
         {1, 2}, {WM_RBUTTONDBLCLK, MK_RBUTTON | MK_CONTROL, MakeLParam(1, 2)}},
        {QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, Qt::NoModifier, {-4, -9},
         {WM_MOUSEMOVE, MK_MBUTTON, MakeLParam(-4, -9)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.Msg);
        QMouseEvent event(c.type, QPointF(c.at), QPointF(c.at), c.button, c.buttons, c.modifiers);
        const EventMessage em(widget, event);
        ASSERT_TRUE(em.isMessage());
        EXPECT_EQ(em.message(), c.expected);
        // Each coordinate takes 16 bits of lParam. Read without a sign, -4 would come out as
        // 65532, which matters for a pointer dragged out at the left or top.
        EXPECT_EQ(LoWordSigned(em.message().lParam), c.at.x());
        EXPECT_EQ(HiWordSigned(em.message().lParam), c.at.y());

        // And back: the same message gives an event the widget reads the same way.
        const auto back = EventFromMessage(widget, em.message());
        ASSERT_NE(back, nullptr);
        // The cast relies on the event type, which the next line checks.
        const auto &mouse = static_cast<const QMouseEvent &>(*back);
        EXPECT_EQ(mouse.type(), c.type);
        EXPECT_EQ(mouse.position().toPoint(), c.at);
        EXPECT_EQ(mouse.buttons(), c.buttons);
        EXPECT_EQ(mouse.modifiers(), c.modifiers);
    }
}

TEST(WindowMessage, ActivationFocusAndLeaveHaveTheirMessages)
{
    QWidget widget;
    // Both activation events share WM_ACTIVATE; only wParam tells them apart, so the way back has
    // to look at it.
    const struct
    {
        QEvent::Type type;
        WindowMessage expected;
    } cases[] = {
        {QEvent::WindowActivate, {WM_ACTIVATE, WA_ACTIVE, 0}},
        {QEvent::WindowDeactivate, {WM_ACTIVATE, WA_INACTIVE, 0}},
        {QEvent::Leave, {WM_MOUSELEAVE, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.Msg);
        QEvent event(c.type);
        const EventMessage em(widget, event);
        ASSERT_TRUE(em.isMessage());
        EXPECT_EQ(em.message(), c.expected);
        EXPECT_EQ(EventFromMessage(widget, em.message())->type(), c.type);
    }
    QFocusEvent focusOut(QEvent::FocusOut);
    EXPECT_EQ(EventMessage(widget, focusOut).message().Msg, WM_KILLFOCUS);
    QEvent paint(QEvent::Paint);
    EXPECT_FALSE(EventMessage(widget, paint).isMessage());
    // A message number without a matching event gives a null pointer, so callers have to test the
    // result.
    EXPECT_EQ(EventFromMessage(widget, {0x7FFF, 0, 0}), nullptr);
}

TEST(WindowMessage, DroppedFilesAreReadableThroughTheHandleWhileTheMessageLasts)
{
    QWidget widget;
    QMimeData mime;
    // The web address in the middle is no local file and has to be missing from Paths, while the
    // order of the other two stays.
    mime.setUrls({QUrl::fromLocalFile(u"/tmp/Müller's memo.qxr"_s), QUrl(u"https://x.example/"_s),
                  QUrl::fromLocalFile(u"/tmp/b.txt"_s)});
    QDropEvent drop(QPointF(100, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Kept outside the block, so that the number can be tried again after its message is gone.
    int hDrop = 0;
    {
        const EventMessage em(widget, drop);
        ASSERT_TRUE(em.isMessage());
        EXPECT_EQ(em.message().Msg, WM_DROPFILES);
        hDrop = em.message().wParam;
        const DroppedFiles *files = DroppedFilesOf(hDrop);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->Paths, (QStringList{u"/tmp/Müller's memo.qxr"_s, u"/tmp/b.txt"_s}));
        EXPECT_EQ(files->Point, QPoint(100, 50));
    }
    EXPECT_EQ(DroppedFilesOf(hDrop), nullptr);

    QMimeData text;
    text.setText(u"plain"_s);
    QDropEvent textDrop(QPointF(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // A drop without any file makes no message at all.
    EXPECT_FALSE(EventMessage(widget, textDrop).isMessage());
}

TEST(WindowMessage, TopLevelWindowsAskForTheirSizeLimitsAndTakeTheAnswer)
{
    QWidget window;
    window.setMinimumSize(10, 20);
    QWidget child(&window);
    const struct
    {
        const char *name;
        QEvent::Type type;
    } asks[] = {{"shown", QEvent::Show},
                {"resized", QEvent::Resize},
                {"state changed", QEvent::WindowStateChange}};
    // A plain QEvent of the right type is enough here: the limits come from the window, not from
    // the event.
    for (const auto &c : asks) {
        SCOPED_TRACE(c.name);
        QEvent event(c.type);
        const EventMessage em(window, event);
        ASSERT_TRUE(em.isMessage());
        EXPECT_TRUE(em.isQuestion());
        EXPECT_EQ(em.message().Msg, WM_GETMINMAXINFO);
        const MINMAXINFO *info = MinMaxInfoOf(em.message().lParam);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->ptMinTrackSize, QPoint(10, 20)) << "filled in with the window's own";
        QEvent childEvent(c.type);
        EXPECT_FALSE(EventMessage(child, childEvent).isMessage()) << "only windows ask";
    }

    int handle = 0;
    {
        QResizeEvent resize(QSize(300, 200), QSize(200, 100));
        // The answer is written into the structure behind the handle and reaches the window when
        // em is destroyed, so the window's limits are checked only after the block. The minimum
        // goes from 10 by 20 to 120 by 80.
        const EventMessage em(window, resize);
        handle = em.message().lParam;
        MINMAXINFO *info = MinMaxInfoOf(handle);
        info->ptMinTrackSize = QPoint(120, 80);
        info->ptMaxTrackSize = QPoint(640, 480);
    }
    EXPECT_EQ(MinMaxInfoOf(handle), nullptr) << "the answer lasts as long as its message";
    EXPECT_EQ(window.minimumSize(), QSize(120, 80));
    EXPECT_EQ(window.maximumSize(), QSize(640, 480));
}
