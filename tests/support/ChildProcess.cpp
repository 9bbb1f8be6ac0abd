/*
 * Runs a second program for a test and exchanges lines with it: commands go to its standard input,
 * and reports come back as one JSON object per line. After a successful start(), next() waits for
 * a named report by calling taken(), which drains the output through readLines() and searches the
 * list of reports. Failures are kept as text in m_error, which errorText() returns together with
 * the child's standard error.
 */
#include "ChildProcess.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

#include <algorithm>
#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace qx::test {

ChildProcess::~ChildProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

void ChildProcess::setEnvironment(const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
}

bool ChildProcess::start(const QString &program, const QStringList &arguments)
{
    m_process.start(program, arguments);
    if (m_process.waitForStarted(10000))
        return true;
    m_error = m_process.errorString();
    return false;
}

void ChildProcess::readLines()
{
    m_buffer += m_process.readAllStandardOutput();
    // Only complete lines are parsed; a partial one stays in the buffer until the rest arrives.
    for (qsizetype end = m_buffer.indexOf('\n'); end >= 0; end = m_buffer.indexOf('\n')) {
        const QJsonDocument line = QJsonDocument::fromJson(m_buffer.left(end));
        if (line.isObject())
            m_reports.append(line.object());
        else
            m_reports.append({{u"event"_s, u"error"_s},
                              {u"what"_s, u"not a report: "_s + QString::fromUtf8(m_buffer.left(end))}});
        m_buffer.remove(0, end + 1);
    }
}

std::optional<QJsonObject> ChildProcess::taken(const QString &event)
{
    readLines();
    for (qsizetype i = 0; i < m_reports.size(); ++i) {
        const QString name = m_reports.at(i).value(u"event"_s).toString();
        // A box or error report ahead of the wanted one ends the search and stays listed, so later
        // calls fail on it too. With the reports a, error, b, a can be taken but b cannot. Other
        // events passed over are kept for later calls.
        if (name == u"box" || name == u"error") {
            m_error = QString::fromUtf8(QJsonDocument(m_reports.at(i)).toJson(QJsonDocument::Compact));
            return std::nullopt;
        }
        if (name == event)
            return m_reports.takeAt(i);
    }
    return std::nullopt;
}

std::optional<QJsonObject> ChildProcess::next(const QString &event, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // A wait that timed out before says nothing about this one; failure reports stay listed.
    m_error.clear();
    for (;;) {
        if (auto report = taken(event))
            return report;
        if (!m_error.isEmpty())
            return std::nullopt;
        if (m_process.state() == QProcess::NotRunning) {
            // The child may have written its last report and ended after the look above, so the
            // output is searched once more.
            readLines();
            if (auto report = taken(event))
                return report;
            m_error = u"ended (exit code %1) before reporting %2"_s.arg(m_process.exitCode()).arg(event);
            return std::nullopt;
        }
        if (deadline.hasExpired()) {
            m_error = u"no report %1 within %2 ms"_s.arg(event).arg(timeoutMs);
            return std::nullopt;
        }
        // Waits in slices of at most 100 ms, so that the end of the child and the deadline are
        // noticed soon.
        m_process.waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, 100)));
    }
}

QString ChildProcess::errorText()
{
    m_stderr += m_process.readAllStandardError();
    return m_error + u"\n"_s + QString::fromUtf8(m_stderr);
}

void ChildProcess::send(const QString &line)
{
    m_process.write((line + u'\n').toUtf8());
    m_process.waitForBytesWritten(5000);
}

void ChildProcess::kill()
{
    // Without a running process the id is 0, and SIGKILL to 0 would hit the test's own process
    // group.
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished(10000);
}

int ChildProcess::waitForExit(int timeoutMs)
{
    // -1 stands both for a child still running after the timeout and for one that crashed or was
    // killed.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs))
        return -1;
    readLines();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

} // namespace qx::test
