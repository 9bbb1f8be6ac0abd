// What the program does when it is asked to end (SIGTERM from the update launcher or a
// session's end, the session manager's end of session): the File, Exit road, whatever is open.
// Dialogs and questions that hold nothing the user typed are closed as Cancel first; the
// closing's own questions about changed memos wait for an answer as long as the launcher waits,
// and then those memos go to their recovery files, so that the program ends without losing text.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace qx {

class TerminationRoad final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TerminationRoad)

public:
    struct Steps
    {
        std::function<void()> exitApp;        // the File, Exit command
        std::function<bool()> ended;          // the main window has closed
        // Unsaved changes into their recovery files; false when a file did not take them.
        std::function<bool()> keepChangedMemos;
    };

    // keep-in-sync: launcher-stop-wait (update/launcher/frmMain.cpp)
    // The launcher asks every 990 ms and names the program as still in use on its fourth
    // look, 2970 ms after its first request: the answer wait and the end fit before it.
    static constexpr int AnswerWaitMs = 2000;

    explicit TerminationRoad(Steps steps, QObject *parent = nullptr);

    // One request; while a request is on its way, more of them are the same one.
    void request();
    bool isRunning() const { return m_running; }
    // Milliseconds since the request; tests run the clock themselves.
    void setClock(std::function<qint64()> elapsedMs) { m_elapsedMs = std::move(elapsedMs); }

private:
    void step();
    void exit();
    void stepWhileExiting(bool late);
    void finish();

    Steps m_steps;
    QTimer m_ticks;
    QElapsedTimer m_since;
    std::function<qint64()> m_elapsedMs;
    bool m_running = false;
    bool m_exiting = false;
    bool m_changesKept = false;
    bool m_closedAgain = false;
};

} // namespace qx
