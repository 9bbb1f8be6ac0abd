/*
 * Turns SIGTERM and an outside application quit into the requested() signal. The signal handler
 * writes a byte to one end of a socket pair; a notifier on the other end wakes the event loop,
 * where readRequests empties the socket and emits. The quit road is separate: an event filter on
 * the application swallows the Quit event while m_programEnds answers false. The descriptors and
 * the previous handler are process-wide, so one object owns them at a time.
 */
#include "TerminationRequests.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace qx::platform {

namespace {

// The signal handler may only write to a descriptor: the pair carries the request to the
// event loop. Process-wide by nature, as the signal is.
int g_requestPipe[2] = {-1, -1};
struct sigaction g_previous = {};

void onTerminate(int)
{
    // The handler can interrupt code that is about to read errno, so write() must leave no trace
    // in it.
    const int savedErrno = errno;
    const char request = 1;
    // A full pipe already holds a request that waits: nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(g_requestPipe[0], &request, 1);
    errno = savedErrno;
}

} // namespace

TerminationRequests::TerminationRequests(QObject *parent)
    : QObject(parent)
{
    // Another object owns the pair. This one keeps a null m_notifier, by which its destructor
    // knows to leave the handler and descriptors alone.
    if (g_requestPipe[0] != -1)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_requestPipe) != 0) {
        g_requestPipe[0] = g_requestPipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_requestPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationRequests::readRequests);
    // The handler goes in last, once the descriptors it writes to exist and are watched.
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &g_previous);
}

TerminationRequests::~TerminationRequests()
{
    // Tear-down runs in reverse: first the old handler returns so that no new signal writes to the
    // pair, then the notifier goes while its descriptor is still open.
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &g_previous, nullptr);
    delete m_notifier;
    ::close(g_requestPipe[0]);
    ::close(g_requestPipe[1]);
    g_requestPipe[0] = g_requestPipe[1] = -1;
}

void TerminationRequests::setProgramEnds(std::function<bool()> programEnds)
{
    const bool watching = bool(m_programEnds);
    m_programEnds = std::move(programEnds);
    // The filter is touched just when the function changes between set and empty; swapping one
    // function for another leaves it installed.
    if (QCoreApplication *application = QCoreApplication::instance();
        application && watching != bool(m_programEnds)) {
        if (m_programEnds)
            application->installEventFilter(this);
        else
            application->removeEventFilter(this);
    }
}

bool TerminationRequests::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets the event go on; true below stops the quit, leaving the answer to
    // whoever receives requested().
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance() || !m_programEnds
        || m_programEnds())
        return false;
    Q_EMIT requested();
    return true;
}

void TerminationRequests::readRequests()
{
    char buffer[64];
    // The socket is non-blocking, so read() fails once it is empty and ends the loop. Several
    // waiting bytes thus give one signal.
    while (::read(g_requestPipe[1], buffer, sizeof buffer) > 0) {
    }
    Q_EMIT requested();
}

} // namespace qx::platform
