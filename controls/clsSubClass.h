// Hooks windows of this process and turns each of their messages into NewMessage, before the
// window's own handling. A window can be hooked by one object at a time.
#pragma once

#include <QList>
#include <QObject>

namespace qx {

class bSubClassHook;

class clsSubClass final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(clsSubClass)

public:
    explicit clsSubClass(QObject *parent = nullptr);
    // Gives every window the object still hooks its own handling back, the latest entry first.
    ~clsSubClass() override;

    // Hooks (true) or releases (false) a window. False when the window does not exist, is
    // already hooked, or (releasing) was not hooked.
    bool SubClassHwnd(int hWnd, bool bSubClass);

    // Index 0 is never used; released entries hold -1. A window that ends while hooked leaves
    // the list at once.
    const QList<int> &HwndList() const { return m_HwndList; }

Q_SIGNALS:
    // Direct connections only: handlers may change the message and both parameters, which the
    // window's own handling then receives, or set Cancel to keep the message from it.
    void NewMessage(int hWnd, int &uMsg, int &wParam, int &lParam, bool &Cancel);

private:
    friend class bSubClassHook;

    // Raises NewMessage; returns whether the message was cancelled.
    bool HandleMessage(int hWnd, int &uMsg, int &wParam, int &lParam);
    int FindHwnd(int hWnd) const;
    int FreeHwndSlot() const;
    void AddHwnd(int hWnd);
    void RemoveHwnd(int hWnd);

    QList<int> m_HwndList{0};
};

} // namespace qx
