/*
 * Lets several clients share a window's messages through one event filter. Attaching stores
 * integers under names in an object owned by the window: a count for each message, client ids at
 * positions 1 to count, and a total of attachments that decides when the filter goes in and comes
 * out. An arriving event becomes a message, which runClients passes to the clients and, depending
 * on MsgResponse, to the window's own handling. Clients are looked up by id in a registry.
 */
#include "MSubclass.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx::TWQXkit2 {

// The living clients by the number their entries carry: an entry of a client that ended finds
// nobody and is skipped, so no entry can dangle.
struct ClientRegistry
{
    static QHash<int, ISubclass *> &clients()
    {
        static QHash<int, ISubclass *> table;
        return table;
    }
    static int add(ISubclass *client)
    {
        // Numbers start at 1, because a stored 0 means that the property is absent.
        static int lastId = 0;
        clients().insert(++lastId, client);
        return lastId;
    }
    static QList<std::pair<int, int>> &attachments(ISubclass &client)
    {
        return client.m_attachments;
    }
};

namespace MSubclass {

namespace {

// The properties of one window, a child of the window so that they end with it; while the
// window is subclassed it filters the window's events as its window procedure.
class WindowProperties final : public QObject
{
public:
    WindowProperties(QWidget *window, int hWnd)
        : QObject(window)
        , m_window(window)
        , m_hWnd(hWnd)
    {
        setObjectName(u"TWQXkit2.MSubclass"_s);
    }

    QHash<QString, int> values;

    // Installing the same filter again does not double it; Qt just moves it to the front.
    void install() { m_window->installEventFilter(this); }
    void uninstall() { m_window->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    int m_hWnd;
};

WriteRefusal &refusal()
{
    static WriteRefusal r;
    return r;
}

WindowProperties *propertiesOf(int hWnd, bool create)
{
    QWidget *window = platform::WindowOf(hWnd);
    if (!window)
        return nullptr;
    // The class has no Q_OBJECT macro, so dynamic_cast rather than qobject_cast picks it out among
    // the children.
    for (QObject *child : window->children()) {
        if (auto *props = dynamic_cast<WindowProperties *>(child))
            return props;
    }
    return create ? new WindowProperties(window, hWnd) : nullptr;
}

// The result 0 stands alike for no window, no properties and no such name.
int readProp(int hWnd, const QString &name)
{
    const WindowProperties *props = propertiesOf(hWnd, false);
    return props ? props->values.value(name) : 0;
}

// Writing 0 removes the property. False when the write was refused.
bool writeProp(int hWnd, const QString &name, int value)
{
    // Removal does not ask the refusal callback, so it cannot be turned down when an attachment is
    // undone. It also creates no properties object.
    if (value == 0) {
        if (WindowProperties *props = propertiesOf(hWnd, false))
            props->values.remove(name);
        return true;
    }
    if (refusal() && refusal()(name, value))
        return false;
    WindowProperties *props = propertiesOf(hWnd, true);
    if (!props)
        return false;
    props->values.insert(name, value);
    return true;
}

// For window 12 and message 15 the four names are "12", "C12", "12#15C" and, for the first client,
// "12#15#1".
QString windowName(int hWnd)
{
    return QString::number(hWnd);
}
QString attachmentsName(int hWnd)
{
    return u"C"_s + QString::number(hWnd);
}
QString countName(int hWnd, int iMsg)
{
    return u"%1#%2C"_s.arg(hWnd).arg(iMsg);
}
QString entryName(int hWnd, int iMsg, int i)
{
    return u"%1#%2#%3"_s.arg(hWnd).arg(iMsg).arg(i);
}

// The value of the window-handle property: the window's own handling is installed beneath.
constexpr int OwnHandling = 1;

bool installProcedure(int hWnd)
{
    WindowProperties *props = propertiesOf(hWnd, true);
    if (!props)
        return false;
    props->install();
    return true;
}

void restoreProcedure(int hWnd)
{
    if (WindowProperties *props = propertiesOf(hWnd, false))
        props->uninstall();
}

void ReleaseWindow(int hWnd)
{
    // Tested before the two properties are cleared, since the test reads them.
    if (readProp(hWnd, attachmentsName(hWnd)) > 0 && readProp(hWnd, windowName(hWnd)) != 0)
        restoreProcedure(hWnd);
    writeProp(hWnd, windowName(hWnd), 0);
    writeProp(hWnd, attachmentsName(hWnd), 0);
}

int deliver(const QPointer<QWidget> &window, QEvent *event)
{
    if (!window || !event)
        return 0;
    // Calling event() directly passes by the event filters, so this filter does not see the same
    // event twice. The cast is needed because QWidget declares event() protected.
    return static_cast<QObject *>(window.data())->event(event) ? 1 : 0;
}

// Three clients run in the order 3, 2, 1, and previous runs once at most. With emrPostProcess the
// last client run lets previous follow and its result is returned. With emrConsume there, previous
// is left out and that client's own result stands.
int runClients(int hWnd, int iMsg, int wParam, int lParam, const std::function<int()> &previous)
{
    if (readProp(hWnd, windowName(hWnd)) == 0)
        return 0;
    int result = 0;
    bool called = false;
    ISubclass *handledLast = nullptr;
    int handledLastId = 0;
    const int count = readProp(hWnd, countName(hWnd, iMsg));
    if (count > 0) {
        // From the highest position down: a client detaching itself skips no one below it.
        for (int i = count; i >= 1; --i) {
            const int id = readProp(hWnd, entryName(hWnd, iMsg, i));
            ISubclass *client = ClientRegistry::clients().value(id);
            if (!client)
                continue;
            handledLast = client;
            handledLastId = id;
            // Position 1 is called last, so the window's own handling comes before that client but
            // after the higher ones. Its result is dropped in favour of the client's.
            if (i == 1 && client->MsgResponse == emrPreprocess && !called) {
                previous();
                called = true;
            }
            result = client->WindowProc(hWnd, iMsg, wParam, lParam);
        }
        // The client may have ended inside its own call.
        if (handledLast && ClientRegistry::clients().value(handledLastId) == handledLast
            && handledLast->MsgResponse == emrPostProcess && !called)
            result = previous();
        return result;
    }
    // Reached when no client is attached to the message; the filter and its two properties go
    // before the window handles its end.
    if (iMsg == platform::WM_DESTROY)
        ReleaseWindow(hWnd);
    return previous();
}

bool WindowProperties::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    const platform::EventMessage em(*m_window, *event);
    if (!em.isMessage())
        return false;
    const platform::WindowMessage m = em.message();
    if (readProp(m_hWnd, countName(m_hWnd, m.Msg)) <= 0)
        return false; // straight to the window's own handling
    if (em.isQuestion()) {
        // The window filled in its answer before asking; the event goes on regardless.
        runClients(m_hWnd, m.Msg, m.wParam, m.lParam, [] { return 0; });
        return false;
    }
    // A client may delete the window, and this filter with it. The guarded pointer then makes
    // deliver return 0, and no member is used after the call.
    const QPointer<QWidget> window = m_window;
    runClients(m_hWnd, m.Msg, m.wParam, m.lParam, [&] { return deliver(window, event); });
    // The clients have already let the window's own handling run or held it back, so Qt must not
    // deliver the event again.
    return true;
}

QString errorDescription(int number)
{
    switch (number) {
    case ErrCantSubclass:
        return u"Can't subclass window"_s;
    case ErrAlreadyHandled:
        return u"Message already handled by another class"_s;
    case ErrInvalidWindow:
        return u"Invalid window"_s;
    case ErrExternalWindow:
        return u"Can't modify external window"_s;
    default:
        return {};
    }
}

} // namespace

// Each failed step takes back the earlier ones before ErrRaise throws. The first attachment of
// client 3 to message 15 of window 12 leaves "12#15C" = 1, "12#15#1" = 3, "12" = 1 and "C12" = 1.
void AttachMessage(ISubclass *client, int hWnd, int iMsg)
{
    if (!client)
        ErrRaise(5);
    if (!platform::IsWindow(hWnd))
        ErrRaise(ErrInvalidWindow);
    if (!IsWindowLocal(hWnd))
        ErrRaise(ErrExternalWindow);
    const int id = client->ClientId();
    const int n = readProp(hWnd, countName(hWnd, iMsg));
    for (int i = 1; i <= n; ++i) {
        if (readProp(hWnd, entryName(hWnd, iMsg, i)) == id)
            ErrRaise(ErrAlreadyHandled);
    }
    if (!writeProp(hWnd, countName(hWnd, iMsg), n + 1))
        ErrRaise(5);
    const auto undoEntry = [&] {
        writeProp(hWnd, entryName(hWnd, iMsg, n + 1), 0);
        writeProp(hWnd, countName(hWnd, iMsg), n);
    };
    if (!writeProp(hWnd, entryName(hWnd, iMsg, n + 1), id)) {
        writeProp(hWnd, countName(hWnd, iMsg), n);
        ErrRaise(5);
    }
    const int attachments = readProp(hWnd, attachmentsName(hWnd));
    if (attachments == 0) {
        if (!installProcedure(hWnd)) {
            undoEntry();
            ErrRaise(ErrCantSubclass);
        }
        if (!writeProp(hWnd, windowName(hWnd), OwnHandling)) {
            restoreProcedure(hWnd);
            undoEntry();
            ErrRaise(5);
        }
    }
    if (!writeProp(hWnd, attachmentsName(hWnd), attachments + 1)) {
        undoEntry();
        // A total above 0 means that other attachments still need the filter. At 0 this call put
        // it in, so it comes out again.
        if (readProp(hWnd, attachmentsName(hWnd)) != 0)
            ErrRaise(5);
        if (readProp(hWnd, windowName(hWnd)) != 0) {
            restoreProcedure(hWnd);
            writeProp(hWnd, windowName(hWnd), 0);
        }
        ErrRaise(5);
    }
    // Recorded last, so the client's list holds completed attachments only.
    ClientRegistry::attachments(*client).append({hWnd, iMsg});
}

void DetachMessage(ISubclass *client, int hWnd, int iMsg)
{
    if (!client || !platform::IsWindow(hWnd) || !IsWindowLocal(hWnd))
        return;
    const int n = readProp(hWnd, countName(hWnd, iMsg));
    if (n < 1)
        return;
    const int id = client->ClientId();
    int k = 0;
    for (int i = 1; i <= n && !k; ++i) {
        if (readProp(hWnd, entryName(hWnd, iMsg, i)) == id)
            k = i;
    }
    if (!k)
        return;
    ClientRegistry::attachments(*client).removeOne(std::pair{hWnd, iMsg});
    // Closes the gap so that positions run from 1 to count: ids 7, 8, 9 without the first become
    // 8, 9, and the last position is then removed.
    for (int j = k; j <= n - 1; ++j)
        writeProp(hWnd, entryName(hWnd, iMsg, j), readProp(hWnd, entryName(hWnd, iMsg, j + 1)));
    writeProp(hWnd, entryName(hWnd, iMsg, n), 0);
    writeProp(hWnd, countName(hWnd, iMsg), n - 1);
    const int attachments = readProp(hWnd, attachmentsName(hWnd));
    // The total covers all messages of the window, so the filter stays until the last attachment
    // of any of them goes.
    if (attachments == 1) {
        if (readProp(hWnd, windowName(hWnd)) != 0)
            restoreProcedure(hWnd);
        writeProp(hWnd, windowName(hWnd), 0);
    }
    writeProp(hWnd, attachmentsName(hWnd), attachments - 1);
}

int WindowProc(int hWnd, int iMsg, int wParam, int lParam)
{
    const QPointer<QWidget> window = platform::WindowOf(hWnd);
    if (!window)
        return 0;
    const platform::WindowMessage m{iMsg, wParam, lParam};
    return runClients(hWnd, iMsg, wParam, lParam, [&] {
        if (!window)
            return 0;
        // The event is built only when the clients let the window's own handling run.
        const auto event = platform::EventFromMessage(*window, m);
        return deliver(window, event.get());
    });
}

bool IsWindowLocal(int hWnd)
{
    const QWidget *window = platform::WindowOf(hWnd);
    return window && window->thread() == QThread::currentThread();
}

void ErrRaise(int number)
{
    // Numbers up to 1000 are raised as they are; higher ones are combined with ErrorBase and name
    // the program as source, such as "Editor.WindowProc" for an executable called Editor.
    if (number <= 1000)
        throw platform::ComError(number,
                                 number == 5 ? u"Invalid procedure call or argument"_s : QString());
    const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    throw platform::ComError(number | ErrorBase,
                             errorDescription(number),
                             exeName + u".WindowProc"_s);
}

int GetProp(int hWnd, const QString &name)
{
    return readProp(hWnd, name);
}

void SetWriteRefusal(WriteRefusal r)
{
    refusal() = std::move(r);
}

} // namespace MSubclass

ISubclass::ISubclass()
    : m_clientId(ClientRegistry::add(this))
{}

ISubclass::~ISubclass()
{
    // Leaves the registry first, so a message arriving during the detaching no longer finds this
    // half-destroyed client.
    ClientRegistry::clients().remove(m_clientId);
    // Copied because DetachMessage removes pairs from m_attachments during the loop.
    const auto attachments = m_attachments;
    for (const auto &[hWnd, iMsg] : attachments)
        MSubclass::DetachMessage(this, hWnd, iMsg);
}

int ISubclass::WindowProc(int, int, int, int)
{
    return 0;
}

} // namespace qx::TWQXkit2
