/*
 * Writes a helper program's reports to standard output and cuts its standard input into lines for
 * a callback.
 */
#include "ChildReports.h"

#include <QJsonDocument>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::test::child {

void report(const QString &event, QJsonObject fields)
{
    fields.insert(u"event"_s, event);
    std::fputs(QJsonDocument(fields).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered in blocks; without the flush the report would stay here while
    // the other side waits for it.
    std::fflush(stdout);
}

void fail(const QString &what)
{
    report(u"error"_s, {{u"what"_s, what}});
    std::exit(3);
}

InputLines::InputLines(std::function<void(const QString &line)> onLine, std::function<void()> onEnd)
    : m_onLine(std::move(onLine))
    , m_onEnd(std::move(onEnd))
    , m_notifier(STDIN_FILENO, QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &InputLines::readInput);
}

void InputLines::readInput()
{
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        // At the end of input the descriptor stays readable, so an enabled notifier would fire
        // without pause. A read error counts as the end too.
        m_notifier.setEnabled(false);
        if (m_onEnd)
            m_onEnd();
        return;
    }
    m_pending.append(buffer, n);
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QString line = QString::fromUtf8(m_pending.left(end));
        // The line leaves the buffer before its callback runs. From "ab\ncd" the callback gets
        // "ab", and "cd" waits for the next read.
        m_pending.remove(0, end + 1);
        m_onLine(line);
    }
}

} // namespace qx::test::child
