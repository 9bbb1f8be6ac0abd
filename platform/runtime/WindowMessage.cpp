/*
 * Turns Qt events into window messages and some messages back into Qt events. The EventMessage
 * constructor picks the message; data too large for its two integers, such as dropped files or
 * size limits, waits in a shared table under a handle that the message carries. While the
 * EventMessage lives, a handler reaches that data through DroppedFilesOf or MinMaxInfoOf and may
 * change the size limits in place. The destructor clears the table entry and applies changed
 * limits to the widget, so the object has to outlive the handling of its message.
 */
#include "WindowMessage.h"

#include <QDropEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QHash>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace qx::platform {

namespace {

// Both tables draw their handles from lastHandle, so a number never names a drop and a size
// question at once. The first handle is 1, which lets the destructor read 0 as none.
struct DropTable
{
    QHash<int, DroppedFiles> drops;
    int lastHandle = 0;
    // The size questions being asked, with the values the window had when it asked.
    QHash<int, std::pair<MINMAXINFO, MINMAXINFO>> minMax;
};

DropTable &dropTable()
{
    static DropTable t;
    return t;
}

// Only Shift and Ctrl have a flag here. Alt is dropped, so modifiersOf cannot bring it back when
// an event is made from the message.
int buttonFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    int flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

int lParamOf(const QPoint &p)
{
    return MakeLParam(p.x(), p.y());
}

// Undoes lParamOf. Both words are read as signed because positions left of or above the origin are
// negative.
QPoint pointOf(int lParam)
{
    return {LoWordSigned(lParam), HiWordSigned(lParam)};
}

// The message of a button event: down, up and double-click follow each other per button.
std::optional<int> buttonMessage(QEvent::Type type, Qt::MouseButton button)
{
    int first = 0;
    switch (button) {
    case Qt::LeftButton: first = WM_LBUTTONDOWN; break;
    case Qt::RightButton: first = WM_RBUTTONDOWN; break;
    case Qt::MiddleButton: first = WM_MBUTTONDOWN; break;
    // Extra buttons, such as back and forward, have no message, and the constructor then sets none
    // for them.
    default: return std::nullopt;
    }
    switch (type) {
    case QEvent::MouseButtonPress: return first;
    case QEvent::MouseButtonRelease: return first + 1;
    case QEvent::MouseButtonDblClick: return first + 2;
    default: return std::nullopt;
    }
}

struct ButtonOfMessage
{
    QEvent::Type type;
    Qt::MouseButton button;
};

std::optional<ButtonOfMessage> buttonOfMessage(int msg)
{
    static constexpr QEvent::Type kinds[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                             QEvent::MouseButtonDblClick};
    if (msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK) {
        static constexpr Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton,
                                                      Qt::MiddleButton};
        // Relies on the nine messages following one another, three per button in the order of
        // kinds. Offset 4 gives kinds[1] and buttons[1], a release of the right button.
        const int offset = msg - WM_LBUTTONDOWN;
        return ButtonOfMessage{kinds[offset % 3], buttons[offset / 3]};
    }
    return std::nullopt;
}

Qt::MouseButtons buttonsOf(int flags)
{
    Qt::MouseButtons buttons;
    if (flags & MK_LBUTTON)
        buttons |= Qt::LeftButton;
    if (flags & MK_RBUTTON)
        buttons |= Qt::RightButton;
    if (flags & MK_MBUTTON)
        buttons |= Qt::MiddleButton;
    return buttons;
}

Qt::KeyboardModifiers modifiersOf(int flags)
{
    Qt::KeyboardModifiers modifiers;
    if (flags & MK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (flags & MK_CONTROL)
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

// Gives nothing for a drop without local files, such as a link to a web page, so no WM_DROPFILES
// arises from it. In a mixed drop the other URLs are left out. Point is in the coordinates of the
// widget that got the drop.
std::optional<DroppedFiles> localFilesOf(const QDropEvent &drop)
{
    const QMimeData *mime = drop.mimeData();
    if (!mime || !mime->hasUrls())
        return std::nullopt;
    DroppedFiles files;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            files.Paths << url.toLocalFile();
    }
    if (files.Paths.isEmpty())
        return std::nullopt;
    files.Point = drop.position().toPoint();
    return files;
}

} // namespace

EventMessage::EventMessage(QWidget &widget, QEvent &event)
{
    switch (event.type()) {
    case QEvent::WindowActivate:
        m_message = WindowMessage{WM_ACTIVATE, WA_ACTIVE, 0};
        break;
    case QEvent::WindowDeactivate:
        m_message = WindowMessage{WM_ACTIVATE, WA_INACTIVE, 0};
        break;
    case QEvent::FocusOut:
        m_message = WindowMessage{WM_KILLFOCUS, 0, 0};
        break;
    case QEvent::Enter:
        m_message = WindowMessage{
            WM_NCHITTEST, 0, lParamOf(static_cast<QEnterEvent &>(event).globalPosition().toPoint())};
        break;
    // A drag event knows only the position inside the widget, while this message carries a screen
    // position, hence the mapping that Enter does not need.
    case QEvent::DragEnter:
        m_message = WindowMessage{
            WM_NCHITTEST, 0,
            lParamOf(widget.mapToGlobal(static_cast<QDragEnterEvent &>(event).position().toPoint()))};
        break;
    case QEvent::Leave:
        m_message = WindowMessage{WM_MOUSELEAVE, 0, 0};
        break;
    case QEvent::MouseMove: {
        const auto &mouse = static_cast<QMouseEvent &>(event);
        m_message = WindowMessage{WM_MOUSEMOVE, buttonFlags(mouse.buttons(), mouse.modifiers()),
                                  lParamOf(mouse.position().toPoint())};
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto &mouse = static_cast<QMouseEvent &>(event);
        if (const auto msg = buttonMessage(event.type(), mouse.button())) {
            // On a release Qt no longer counts the released button among buttons(), so its flag is
            // missing from the message; the message number itself tells which button it was.
            m_message = WindowMessage{*msg, buttonFlags(mouse.buttons(), mouse.modifiers()),
                                      lParamOf(mouse.position().toPoint())};
        }
        break;
    }
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // Size limits are asked for top-level windows only; a child widget gets no message from
        // these events.
        if (widget.isWindow()) {
            MINMAXINFO info;
            const QScreen *screen = widget.screen();
            const QRect available = screen ? screen->availableGeometry() : QRect();
            info.ptMaxSize = QPoint(available.width(), available.height());
            info.ptMaxPosition = available.topLeft();
            info.ptMinTrackSize = QPoint(widget.minimumWidth(), widget.minimumHeight());
            info.ptMaxTrackSize = QPoint(widget.maximumWidth(), widget.maximumHeight());
            DropTable &t = dropTable();
            m_minMaxHandle = ++t.lastHandle;
            // Stored twice: the first copy stays as asked, the second is the one that handlers
            // edit, and comparing them later shows what was changed.
            t.minMax.insert(m_minMaxHandle, {info, info});
            m_widget = &widget;
            m_message = WindowMessage{WM_GETMINMAXINFO, 0, m_minMaxHandle};
        }
        break;
    case QEvent::Drop:
        if (auto files = localFilesOf(static_cast<QDropEvent &>(event))) {
            DropTable &t = dropTable();
            m_dropHandle = ++t.lastHandle;
            t.drops.insert(m_dropHandle, std::move(*files));
            m_message = WindowMessage{WM_DROPFILES, m_dropHandle, 0};
        }
        break;
    default:
        break;
    }
}

EventMessage::~EventMessage()
{
    if (m_dropHandle)
        dropTable().drops.remove(m_dropHandle);
    if (m_minMaxHandle)
        applyMinMaxInfo();
}

void EventMessage::applyMinMaxInfo()
{
    // take copies the values out and removes the entry before the widget is touched, as the calls
    // below can cause Resize events, and these may add entries to the same table.
    const auto [asked, answer] = dropTable().minMax.take(m_minMaxHandle);
    if (!m_widget || answer == asked)
        return;
    QWidget &w = *m_widget;
    if (answer.ptMinTrackSize != asked.ptMinTrackSize)
        w.setMinimumSize(std::max(0, answer.ptMinTrackSize.x()),
                         std::max(0, answer.ptMinTrackSize.y()));
    // Comes after the minimum, so that the new minimum is the floor here: with a minimum width of
    // 400 and an answered maximum of 300, the maximum becomes 400.
    if (answer.ptMaxTrackSize != asked.ptMaxTrackSize)
        w.setMaximumSize(std::max(w.minimumWidth(), answer.ptMaxTrackSize.x()),
                         std::max(w.minimumHeight(), answer.ptMaxTrackSize.y()));
    const bool maximisedChanged = answer.ptMaxSize != asked.ptMaxSize
                                  || answer.ptMaxPosition != asked.ptMaxPosition;
    // Only a window that is maximised now takes the maximised place and size; on a normal window
    // they would overwrite its own geometry.
    if (maximisedChanged && w.isMaximized())
        w.setGeometry(
                QRect(answer.ptMaxPosition, QSize(answer.ptMaxSize.x(), answer.ptMaxSize.y())));
}

// Points into the table itself, so edits reach applyMinMaxInfo. The pointer must not be kept: it
// ends with the EventMessage, and another entry added to the hash may move the values.
MINMAXINFO *MinMaxInfoOf(int lParam)
{
    DropTable &t = dropTable();
    const auto it = t.minMax.find(lParam);
    return it == t.minMax.end() ? nullptr : &it->second;
}

// Makes the event but does not send it; the caller owns the result and has to expect null. Mouse
// messages carry a position inside the widget, from which the screen position is worked out.
std::unique_ptr<QEvent> EventFromMessage(QWidget &widget, const WindowMessage &message)
{
    const QPoint local = pointOf(message.lParam);
    if (const auto button = buttonOfMessage(message.Msg)) {
        return std::make_unique<QMouseEvent>(button->type, QPointF(local),
                                             QPointF(widget.mapToGlobal(local)), button->button,
                                             buttonsOf(message.wParam), modifiersOf(message.wParam));
    }
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        // A move is caused by no button, so the button is NoButton and those held down appear only
        // in the buttons set.
        return std::make_unique<QMouseEvent>(QEvent::MouseMove, QPointF(local),
                                             QPointF(widget.mapToGlobal(local)), Qt::NoButton,
                                             buttonsOf(message.wParam), modifiersOf(message.wParam));
    case WM_ACTIVATE:
        return std::make_unique<QEvent>(message.wParam == WA_INACTIVE ? QEvent::WindowDeactivate
                                                                      : QEvent::WindowActivate);
    case WM_KILLFOCUS:
        // The message does not carry the reason for the focus change, so the original one is lost.
        return std::make_unique<QFocusEvent>(QEvent::FocusOut, Qt::OtherFocusReason);
    case WM_MOUSELEAVE:
        return std::make_unique<QEvent>(QEvent::Leave);
    // DragEnter is sent as this message too, but comes back as a plain enter event, since the
    // message holds no drag data.
    case WM_NCHITTEST: {
        // lParam carries the screen position.
        const QPointF global(pointOf(message.lParam));
        const QPointF inside(widget.mapFromGlobal(global.toPoint()));
        return std::make_unique<QEnterEvent>(inside, inside, global);
    }
    default:
        // WM_DROPFILES included: a drop cannot be made again from its handle.
        return nullptr;
    }
}

// The result points into the table and is valid only until the EventMessage that made the handle
// is destroyed; an unknown handle gives null.
const DroppedFiles *DroppedFilesOf(int hDrop)
{
    const DropTable &t = dropTable();
    const auto it = t.drops.constFind(hDrop);
    return it == t.drops.cend() ? nullptr : &*it;
}

} // namespace qx::platform
