// Window messages as the program's subclassing clients see them, translated from and back to
// the Qt events that stand for them. Only the messages the program watches are translated.
#pragma once

#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {

// keep-in-sync: window-messages
inline constexpr int WM_DESTROY = 0x0002;
inline constexpr int WM_ACTIVATE = 0x0006;
inline constexpr int WM_KILLFOCUS = 0x0008;
inline constexpr int WM_GETMINMAXINFO = 0x0024;
inline constexpr int WM_NCHITTEST = 0x0084;
inline constexpr int WM_MOUSEMOVE = 0x0200;
inline constexpr int WM_LBUTTONDOWN = 0x0201;
inline constexpr int WM_LBUTTONUP = 0x0202;
inline constexpr int WM_LBUTTONDBLCLK = 0x0203;
inline constexpr int WM_RBUTTONDOWN = 0x0204;
inline constexpr int WM_RBUTTONUP = 0x0205;
inline constexpr int WM_RBUTTONDBLCLK = 0x0206;
inline constexpr int WM_MBUTTONDOWN = 0x0207;
inline constexpr int WM_MBUTTONUP = 0x0208;
inline constexpr int WM_MBUTTONDBLCLK = 0x0209;
inline constexpr int WM_DROPFILES = 0x0233;
inline constexpr int WM_MOUSELEAVE = 0x02A3;

// wParam of WM_ACTIVATE.
inline constexpr int WA_INACTIVE = 0;
inline constexpr int WA_ACTIVE = 1;

// wParam flags of the mouse messages.
inline constexpr int MK_LBUTTON = 0x0001;
inline constexpr int MK_RBUTTON = 0x0002;
inline constexpr int MK_SHIFT = 0x0004;
inline constexpr int MK_CONTROL = 0x0008;
inline constexpr int MK_MBUTTON = 0x0010;

struct WindowMessage
{
    int Msg = 0;
    int wParam = 0;
    int lParam = 0;

    friend bool operator==(const WindowMessage &, const WindowMessage &) = default;
};

// Two signed 16-bit halves in one parameter, as mouse positions travel in lParam.
constexpr int MakeLParam(int low, int high)
{
    return int((unsigned(high) << 16) | (unsigned(low) & 0xFFFFu));
}
constexpr int LoWordSigned(int value)
{
    return qint16(value & 0xFFFF);
}
constexpr int HiWordSigned(int value)
{
    return qint16((unsigned(value) >> 16) & 0xFFFF);
}

// The Qt event as the message it stands for, while this object lives: the drop handle in the
// wParam of WM_DROPFILES is valid until then. Not a message when the event stands for none.
class EventMessage final
{
public:
    EventMessage(QWidget &widget, QEvent &event);
    ~EventMessage();
    Q_DISABLE_COPY_MOVE(EventMessage)

    bool isMessage() const { return m_message.has_value(); }
    // A message that only asks (WM_GETMINMAXINFO): the event goes on to the window whatever
    // the clients answer, and the window's own answer is the one it filled in beforehand.
    bool isQuestion() const { return m_minMaxHandle != 0; }
    const WindowMessage &message() const { return *m_message; }

private:
    void applyMinMaxInfo();

    std::optional<WindowMessage> m_message;
    int m_dropHandle = 0;
    int m_minMaxHandle = 0;
    QPointer<QWidget> m_widget;
};

// The event that delivers a message (a changed or a synthesised one) to a widget; null for a
// message that no Qt event stands for: a window ignores such messages.
std::unique_ptr<QEvent> EventFromMessage(QWidget &widget, const WindowMessage &message);

// The files behind a WM_DROPFILES drop handle, while its message is being handled; null after.
struct DroppedFiles
{
    QStringList Paths;
    QPoint Point;   // client coordinates in pixels
};
const DroppedFiles *DroppedFilesOf(int hDrop);

// The sizes a top-level window asks its WM_GETMINMAXINFO clients for, in pixels. The window
// asks when it is shown, resized or changes its state, with the values it has; what the
// message leaves here becomes its minimum, maximum and maximised size.
struct MINMAXINFO
{
    QPoint ptReserved;
    QPoint ptMaxSize;
    QPoint ptMaxPosition;
    QPoint ptMinTrackSize;
    QPoint ptMaxTrackSize;

    friend bool operator==(const MINMAXINFO &, const MINMAXINFO &) = default;
};
// The structure behind the lParam of WM_GETMINMAXINFO while its message is handled; null after.
MINMAXINFO *MinMaxInfoOf(int lParam);

} // namespace qx::platform
