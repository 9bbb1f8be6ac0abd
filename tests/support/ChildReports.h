// The side of a helper program that a ChildProcess drives: its reports, one JSON object per
// line on standard output ({"event": ..., ...}), and the commands it reads, one per line, from
// standard input while its event loop runs.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <functional>

namespace qx::test::child {

void report(const QString &event, QJsonObject fields = {});
// Reports the failure ("error") and ends the program with code 3.
[[noreturn]] void fail(const QString &what);

class InputLines final : public QObject
{
public:
    // onLine runs for each whole line; onEnd once the input is closed.
    InputLines(std::function<void(const QString &line)> onLine, std::function<void()> onEnd = {});

private:
    void readInput();

    std::function<void(const QString &line)> m_onLine;
    std::function<void()> m_onEnd;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
};

} // namespace qx::test::child
