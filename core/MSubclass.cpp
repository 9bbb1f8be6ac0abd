#include "MSubclass.h"

#include <core/ScreenPointer.h>

#include <platform/runtime/Assert.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MSubclass {

// One call into a client's WindowProc. The client's destructor marks every call it is inside,
// so the window procedure never touches a client that died during its own call.
struct ClientCall
{
    bool clientDied = false;
    ClientCall *outer = nullptr;
};

struct ClientAccess
{
    static QList<std::pair<int, int>> &attachments(ISubclass &client)
    {
        return client.m_attachments;
    }
    static ClientCall *&runningCall(ISubclass &client) { return client.m_runningCall; }
};

namespace {

class WindowHook;

// The subclassed windows by handle. A hook ends with its window, and the guarded entry with it.
QHash<int, QPointer<WindowHook>> &hooks()
{
    static QHash<int, QPointer<WindowHook>> table;
    return table;
}

// The registry of one subclassed window, a child of the window so that it ends with it.
// Entries are plain client pointers: a client detaches itself in its destructor.
class WindowHook final : public QObject
{
public:
    WindowHook(QWidget *window, int hWnd)
        : QObject(window)
        , m_window(window)
        , m_hWnd(hWnd)
    {
        hooks().insert(hWnd, this);
        window->installEventFilter(this);
    }

    ~WindowHook() override
    {
        if (hooks().value(m_hWnd) == this)
            hooks().remove(m_hWnd);
    }

    // Gives the window its own handling back. Deleted later: a client may detach inside a
    // message that this hook is still dispatching.
    void release()
    {
        m_window->removeEventFilter(this);
        hooks().remove(m_hWnd);
        deleteLater();
    }

    QHash<int, QList<ISubclass *>> clients;   // per message, in order of attachment
    int attachments = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    int m_hWnd;
};

WindowHook *hookOf(int hWnd)
{
    return hooks().value(hWnd).data();
}

// The window's own handling of an event, as the previous window procedure: 1 when it handled it.
int deliver(const QPointer<QWidget> &window, QEvent *event)
{
    if (!window || !event)
        return 0;
    return static_cast<QObject *>(window.data())->event(event) ? 1 : 0;
}

int runClients(const QPointer<WindowHook> &hook,
               int hWnd,
               const platform::WindowMessage &m,
               const std::function<int()> &previous)
{
    const int n = int(hook->clients.value(m.Msg).size());
    if (n <= 0)
        return previous();
    int result = 0;
    bool called = false;
    for (int i = 1; i <= n; ++i) {
        if (!hook)
            break;   // the window went away inside a client
        // Read anew: clients may attach or detach inside their WindowProc.
        const QList<ISubclass *> entries = hook->clients.value(m.Msg);
        ISubclass *client = i <= entries.size() ? entries[i - 1] : nullptr;
        if (!client) {
            result = previous();
            continue;
        }
        ClientCall call{false, ClientAccess::runningCall(*client)};
        ClientAccess::runningCall(*client) = &call;
        if (i == 1 && client->MsgResponse == emrPreprocess && !called) {
            previous();
            called = true;
        }
        if (!call.clientDied)
            result = client->WindowProc(hWnd, m.Msg, m.wParam, m.lParam);
        if (call.clientDied)
            continue;   // never touch a client that ended inside its call
        ClientAccess::runningCall(*client) = call.outer;
        if (i == n && client->MsgResponse == emrPostProcess && !called) {
            result = previous();
            called = true;
        }
    }
    return result;
}

bool WindowHook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    const platform::EventMessage em(*m_window, *event);
    if (!em.isMessage() || clients.value(em.message().Msg).isEmpty())
        return false;   // straight to the window's own handling
    if (em.isQuestion()) {
        runClients(this, m_hWnd, em.message(), [] { return 0; });
        return false;
    }
    const QPointer<QWidget> window = m_window;
    runClients(this, m_hWnd, em.message(),
               [&] { return deliver(window, event); });
    return true;
}

QString errorDescription(int number)
{
    switch (number) {
    case ErrCantSubclass: return u"Can't subclass window"_s;
    case ErrAlreadyHandled: return u"Message already handled by another class"_s;
    case ErrInvalidWindow: return u"Invalid window"_s;
    case ErrExternalWindow: return u"Can't modify external window"_s;
    default: return {};
    }
}

} // namespace

void Hourglass(bool on)
{
    ScreenPointer::Set(on ? std::optional<QCursor>(Qt::WaitCursor) : std::nullopt);
}

void DragFormByCaption(QWidget *form, int button)
{
    constexpr int LeftButton = 1;
    if (button != LeftButton || !form)
        return;
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWindow *window = form->window()->windowHandle())
        window->startSystemMove();   // false where the window system offers no move: ignored
}

void AttachMessage(ISubclass *client, int hWnd, int iMsg)
{
    QX_ASSERT(client, return);
    QWidget *window = platform::WindowOf(hWnd);
    if (!window)
        ErrRaise(ErrInvalidWindow);
    if (!IsWindowLocal(hWnd))
        ErrRaise(ErrExternalWindow);
    WindowHook *hook = hookOf(hWnd);
    if (hook && hook->clients.value(iMsg).contains(client))
        ErrRaise(ErrAlreadyHandled);
    if (!hook)
        hook = new WindowHook(window, hWnd);
    ++hook->attachments;
    hook->clients[iMsg].append(client);
    ClientAccess::attachments(*client).append({hWnd, iMsg});
}

void DetachMessage(ISubclass *client, int hWnd, int iMsg)
{
    QX_ASSERT(client, return);
    ClientAccess::attachments(*client).removeOne(std::pair{hWnd, iMsg});
    WindowHook *hook = hookOf(hWnd);
    if (!hook)
        return;
    const auto entries = hook->clients.find(iMsg);
    if (entries == hook->clients.end() || !entries->removeOne(client))
        return;
    if (entries->isEmpty())
        hook->clients.erase(entries);
    if (--hook->attachments <= 0)
        hook->release();
}

int WindowProc(int hWnd, int iMsg, int wParam, int lParam)
{
    const QPointer<QWidget> window = platform::WindowOf(hWnd);
    if (!window)
        return 0;
    const platform::WindowMessage m{iMsg, wParam, lParam};
    const auto previous = [&] {
        if (!window)
            return 0;
        const auto event = platform::EventFromMessage(*window, m);
        return deliver(window, event.get());
    };
    WindowHook *hook = hookOf(hWnd);
    if (!hook)
        return previous();
    return runClients(hook, hWnd, m, previous);
}

bool IsWindowLocal(int hWnd)
{
    const QWidget *window = platform::WindowOf(hWnd);
    return window && window->thread() == QThread::currentThread();
}

void ErrRaise(int number)
{
    const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    throw Error(number | ErrorBase, errorDescription(number), exeName + u".WindowProc"_s);
}

int AttachmentCount(int hWnd)
{
    const WindowHook *hook = hookOf(hWnd);
    return hook ? hook->attachments : 0;
}

QList<ISubclass *> Clients(int hWnd, int iMsg)
{
    const WindowHook *hook = hookOf(hWnd);
    return hook ? hook->clients.value(iMsg) : QList<ISubclass *>{};
}

} // namespace MSubclass

ISubclass::~ISubclass()
{
    for (MSubclass::ClientCall *call = m_runningCall; call; call = call->outer)
        call->clientDied = true;
    // DetachMessage shrinks the list; work on a copy.
    const auto attachments = m_attachments;
    for (const auto &[hWnd, iMsg] : attachments)
        MSubclass::DetachMessage(this, hWnd, iMsg);
}

int ISubclass::WindowProc(int, int, int, int)
{
    return 0;
}

} // namespace qx
