// The system's request that the program end (SIGTERM, as the update launcher and a session's
// end send it, and the session manager's end of session, which reaches Qt as an application
// quit), delivered on the event loop so that the program can take its normal exit road and
// ask about unsaved work instead of dying at once.
#pragma once

#include <QObject>

#include <functional>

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

    // An application quit while programEnds() is false comes from outside (the session
    // manager's end of session): it becomes a request instead of closing every window at
    // once. Without it, such a quit goes on as Qt has it.
    void setProgramEnds(std::function<bool()> programEnds);

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // Once per request; requests that arrive while one waits are one.
    void requested();

private:
    void readRequests();

    QSocketNotifier *m_notifier = nullptr;
    std::function<bool()> m_programEnds;
};

} // namespace qx::platform
