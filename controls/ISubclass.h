// The library's own subclassing client: it sees the messages it attached to through the
// library's MSubclass, before, after or instead of the window's own handling.
#pragma once

#include <QList>

#include <utility>

namespace qx::TWQXkit2 {

enum EMsgResponse : int { emrConsume = 0, emrPostProcess = 1, emrPreprocess = 2 };

class ISubclass
{
public:
    ISubclass();
    // Detaches what the client still has attached: no window keeps an entry of a dead client.
    virtual ~ISubclass();
    ISubclass(const ISubclass &) = delete;
    ISubclass &operator=(const ISubclass &) = delete;

    // Read anew for every message; any value other than the three answers consumes.
    EMsgResponse MsgResponse = emrConsume;

    virtual int WindowProc(int hWnd, int iMsg, int wParam, int lParam);

    // The number the window's entries carry for this client while it lives.
    int ClientId() const { return m_clientId; }

private:
    friend struct ClientRegistry;
    int m_clientId = 0;
    QList<std::pair<int, int>> m_attachments; // (window handle, message) pairs
};

} // namespace qx::TWQXkit2
