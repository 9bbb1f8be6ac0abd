// Another process of a multi-process test: a helper program of the tests that reports what it
// does as JSON lines ({"event": ..., ...}) on its standard output and may take commands, one
// per line, on its standard input. Every wait has a timeout; a child still running at the end
// is killed.
#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace qx::test {

class ChildProcess final
{
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // The environment for the next start (the test's own when never set).
    void setEnvironment(const QProcessEnvironment &environment);
    // False (with the reason in errorText()) when the program could not be started.
    bool start(const QString &program, const QStringList &arguments);

    // The next report of that event; reports of other events before it are kept in order for
    // later calls. Null when the child ended or timeoutMs passed first; a report "box" or
    // "error" (something went wrong in the child) also ends the wait with null.
    std::optional<QJsonObject> next(const QString &event, int timeoutMs = 10000);
    // A report of that event that came already, without waiting (consumed); null when none.
    std::optional<QJsonObject> taken(const QString &event);
    // What went wrong: the child's failure report, its exit, or the timeout; with its stderr.
    QString errorText();

    void send(const QString &line);
    // SIGKILL, then waits until the process is gone.
    void kill();
    // Waits for the end; the exit code, or -1 when it did not end (or crashed) in time.
    int waitForExit(int timeoutMs = 10000);
    qint64 pid() const { return m_process.processId(); }

private:
    void readLines();

    QProcess m_process;
    QByteArray m_buffer;
    QList<QJsonObject> m_reports;
    QString m_error;
    QByteArray m_stderr;
};

} // namespace qx::test
