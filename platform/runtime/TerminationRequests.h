// The system's request that the program end (SIGTERM, as the update launcher and a session's
// end send it), delivered on the event loop so that the program can take its normal exit road
// and ask about unsaved work instead of dying at once.
#pragma once

#include <QObject>

QT_BEGIN_NAMESPACE
class QSocketNotifier;
QT_END_NAMESPACE

namespace qx::platform {

class TerminationRequests final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TerminationRequests)

public:
    // Takes over SIGTERM for its lifetime; the previous handling comes back with its end.
    // One at a time: a second one while the first lives takes nothing over.
    explicit TerminationRequests(QObject *parent = nullptr);
    ~TerminationRequests() override;

    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // Once per request; requests that arrive while one waits are one.
    void requested();

private:
    void readRequests();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace qx::platform
