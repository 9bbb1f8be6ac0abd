// A client of the window subclassing of MSubclass: it sees the messages it attached to, before,
// after or instead of the window's own handling, as its MsgResponse says.
#pragma once

#include <QList>

#include <utility>

namespace qx {

enum EMsgResponse : int { emrConsume = 0, emrPostProcess = 1, emrPreprocess = 2 };

namespace MSubclass {
struct ClientCall;
struct ClientAccess;
} // namespace MSubclass

class ISubclass
{
public:
    ISubclass() = default;
    // Detaches whatever the client still has attached, so no window keeps a dead client.
    virtual ~ISubclass();
    Q_DISABLE_COPY_MOVE(ISubclass)

    // Read anew for every message; any value other than the three answers consumes.
    EMsgResponse MsgResponse = emrConsume;

    virtual int WindowProc(int hWnd, int iMsg, int wParam, int lParam);

private:
    friend struct MSubclass::ClientAccess;
    QList<std::pair<int, int>> m_attachments;       // (window handle, message) pairs
    MSubclass::ClientCall *m_runningCall = nullptr;   // innermost call into WindowProc
};

} // namespace qx
