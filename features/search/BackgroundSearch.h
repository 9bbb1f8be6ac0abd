// Runs the compiled queries of one search panel away from the user interface: on a connection
// of its own to the panel's memo database, in a thread of its own, one query at a time. A
// search over many memos takes a while; meanwhile the window goes on drawing and taking input,
// and a newer search replaces the one that runs (it is interrupted and its rows never arrive).
#pragma once

#include "CompiledQuery.h"

#include <platform/ado/AdoError.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>

#include <QObject>

#include <atomic>
#include <memory>

QT_BEGIN_NAMESPACE
class QThread;
QT_END_NAMESPACE

namespace qx {

class BackgroundSearch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(BackgroundSearch)

public:
    // options: those the memo window's own connection was opened with.
    explicit BackgroundSearch(platform::ado::ConnectionOptions options, QObject *parent = nullptr);
    // Interrupts a running query and waits for the thread to end.
    ~BackgroundSearch() override;

    // Starts the query; the one still running is interrupted and dropped. Its number, which
    // Finished and Failed name.
    int start(const CompiledQuery &query);
    // Drops the running query without starting another.
    void cancel();
    // A query was started and neither finished, failed nor was dropped.
    bool isRunning() const { return m_waitingFor != 0; }

Q_SIGNALS:
    // Only for the query started last, in the thread of this object.
    void Finished(int number, const qx::platform::ado::Recordset &rows);
    void Failed(int number, const qx::platform::ado::AdoError &error);

private:
    class Worker;
    void delivered(int number);

    QThread *m_thread = nullptr;
    QObject *m_context = nullptr; // lives in m_thread
    std::shared_ptr<Worker> m_worker;
    // The number of the query whose outcome is awaited; 0 for none.
    int m_waitingFor = 0;
    int m_lastNumber = 0;
};

} // namespace qx
