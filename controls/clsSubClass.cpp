#include "clsSubClass.h"

#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace qx {

// The hook on one window: an event filter that hands the window's messages to the object that
// hooked it. A child of the window, so it ends with the window.
class bSubClassHook final : public QObject
{
public:
    bSubClassHook(QWidget *window, int hWnd, clsSubClass *owner);
    ~bSubClassHook() override;

    // Gives the window its own handling back. Deleted later: a handler may release the window
    // inside the message this hook is dispatching.
    void release();

    static bSubClassHook *of(int hWnd);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QHash<int, QPointer<bSubClassHook>> &hooks();

    QWidget *m_window;
    int m_hWnd;
    QPointer<clsSubClass> m_owner;
    bool m_released = false;
};

QHash<int, QPointer<bSubClassHook>> &bSubClassHook::hooks()
{
    static QHash<int, QPointer<bSubClassHook>> table;
    return table;
}

bSubClassHook::bSubClassHook(QWidget *window, int hWnd, clsSubClass *owner)
    : QObject(window)
    , m_window(window)
    , m_hWnd(hWnd)
    , m_owner(owner)
{
    hooks().insert(hWnd, this);
    window->installEventFilter(this);
}

bSubClassHook::~bSubClassHook()
{
    if (hooks().value(m_hWnd) == this)
        hooks().remove(m_hWnd);
    // The window is ending while hooked: its entry leaves the owner's list with it.
    if (!m_released && m_owner)
        m_owner->RemoveHwnd(m_hWnd);
}

void bSubClassHook::release()
{
    m_released = true;
    m_window->removeEventFilter(this);
    hooks().remove(m_hWnd);
    deleteLater();
}

bSubClassHook *bSubClassHook::of(int hWnd)
{
    return hooks().value(hWnd).data();
}

bool bSubClassHook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || m_released)
        return false;
    const platform::EventMessage em(*m_window, *event);
    if (!em.isMessage())
        return false;
    if (em.isQuestion()) {
        platform::WindowMessage q = em.message();
        if (m_owner)
            m_owner->HandleMessage(m_hWnd, q.Msg, q.wParam, q.lParam);
        return false; // the event goes on to the window whatever the handler did
    }
    if (!m_owner)
        return true;   // nobody to hand it to: the message reaches nobody
    platform::WindowMessage m = em.message();
    const QPointer<bSubClassHook> self = this;
    const QPointer<QWidget> window = m_window;
    if (m_owner->HandleMessage(m_hWnd, m.Msg, m.wParam, m.lParam))
        return true;
    if (!self || self->m_released || !window)
        return true;   // released inside the handler: the message ends there
    if (m == em.message())
        return false;
    // Changed by a handler: the window's own handling gets the changed message instead.
    if (const auto changed = platform::EventFromMessage(*window, m))
        static_cast<QObject *>(window.data())->event(changed.get());
    return true;
}

clsSubClass::clsSubClass(QObject *parent)
    : QObject(parent)
{}

clsSubClass::~clsSubClass()
{
    for (qsizetype i = m_HwndList.size() - 1; i >= 1; --i) {
        if (i < m_HwndList.size() && m_HwndList[i] > 0)
            SubClassHwnd(m_HwndList[i], false);
    }
}

bool clsSubClass::SubClassHwnd(int hWnd, bool bSubClass)
{
    bool result = false;
    if (QWidget *window = platform::WindowOf(hWnd)) {
        bSubClassHook *hook = bSubClassHook::of(hWnd);
        if (bSubClass) {
            if (hook)
                return false;
            new bSubClassHook(window, hWnd, this);
            AddHwnd(hWnd);
            return true;
        }
        // Releases whatever hook the window carries, as the hook it replaced would be restored.
        if (hook) {
            hook->release();
            result = true;
        }
    }
    RemoveHwnd(hWnd);
    return result;
}

bool clsSubClass::HandleMessage(int hWnd, int &uMsg, int &wParam, int &lParam)
{
    bool Cancel = false;
    Q_EMIT NewMessage(hWnd, uMsg, wParam, lParam, Cancel);
    return Cancel;
}

int clsSubClass::FindHwnd(int hWnd) const
{
    for (qsizetype i = 1; i < m_HwndList.size(); ++i) {
        if (m_HwndList[i] >= 1 && m_HwndList[i] == hWnd)
            return int(i);
    }
    return 0;
}

int clsSubClass::FreeHwndSlot() const
{
    for (qsizetype i = 1; i < m_HwndList.size(); ++i) {
        if (m_HwndList[i] < 1)
            return int(i);
    }
    return 0;
}

void clsSubClass::AddHwnd(int hWnd)
{
    if (FindHwnd(hWnd))
        return;
    if (const int slot = FreeHwndSlot())
        m_HwndList[slot] = hWnd;
    else
        m_HwndList.append(hWnd);
}

void clsSubClass::RemoveHwnd(int hWnd)
{
    const int index = FindHwnd(hWnd);
    if (!index)
        return;
    if (index == m_HwndList.size() - 1)
        m_HwndList.removeLast();
    else
        m_HwndList[index] = -1;
}

} // namespace qx
