#include "BackgroundSearch.h"

#include <QScopeGuard>
#include <QThread>

#include <mutex>
#include <optional>

namespace qx {

namespace ado = platform::ado;

// The part that lives in the search thread: the connection (made there on first use, and
// closed there) and the number of the query that still counts.
class BackgroundSearch::Worker
{
public:
    explicit Worker(ado::ConnectionOptions options)
        : m_options(std::move(options))
    {}

    // Any thread: a later query, or none, is the one that counts from now on.
    void supersede(int number)
    {
        m_latest = number;
        const std::lock_guard lock(m_mutex);
        if (m_executing && m_conn)
            m_conn->Interrupt();
    }

    // The search thread. Nothing when the query no longer counts.
    std::optional<ado::Recordset> run(int number, const CompiledQuery &query)
    {
        if (number != m_latest)
            return std::nullopt;
        if (!m_conn) {
            auto opened = std::make_unique<ado::Connection>();
            opened->Open(m_options);
            // A search reads every plain-text copy: read through the file's memory mapping
            // rather than copied page by page into the connection's cache, it takes half the
            // time. SQLite maps again whenever a writer changed the file's size.
            if (!opened->isServer())
                opened->Execute(QStringLiteral("PRAGMA mmap_size=1073741824"));
            const std::lock_guard lock(m_mutex);
            m_conn = std::move(opened);
        }
        // An interrupt from here on stops this query, also one that comes before it starts.
        m_conn->ClearInterrupt();
        {
            const std::lock_guard lock(m_mutex);
            m_executing = true;
        }
        const auto done = qScopeGuard([this] {
            const std::lock_guard lock(m_mutex);
            m_executing = false;
        });
        if (number != m_latest)
            return std::nullopt;
        return query.Execute(*m_conn);
    }

    // The search thread, at its end.
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_conn.reset();
    }

private:
    const ado::ConnectionOptions m_options;
    std::atomic<int> m_latest{0};
    std::mutex m_mutex; // guards m_conn's existence and m_executing against Interrupt
    std::unique_ptr<ado::Connection> m_conn;
    bool m_executing = false;
};

BackgroundSearch::BackgroundSearch(ado::ConnectionOptions options, QObject *parent)
    : QObject(parent)
    , m_worker(std::make_shared<Worker>(std::move(options)))
{}

BackgroundSearch::~BackgroundSearch()
{
    if (!m_thread)
        return;
    m_worker->supersede(-1);
    // The connection closes in the thread that opened it, then the thread ends.
    QMetaObject::invokeMethod(
            m_context,
            [worker = m_worker] {
                worker->close();
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
    m_thread->wait();
    delete m_thread;
}

int BackgroundSearch::start(const CompiledQuery &query)
{
    if (!m_thread) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("BackgroundSearch"));
        // What the calls into the thread run in; it goes with the thread.
        m_context = new QObject;
        m_context->moveToThread(m_thread);
        connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread->start();
    }
    const int number = ++m_lastNumber;
    m_waitingFor = number;
    m_worker->supersede(number);
    QMetaObject::invokeMethod(
            m_context,
            [this, worker = m_worker, number, query] {
                try {
                    if (std::optional<ado::Recordset> rows = worker->run(number, query))
                        QMetaObject::invokeMethod(
                                this,
                                [this, number, rows = std::move(*rows)] {
                                    if (number == m_waitingFor) {
                                        delivered(number);
                                        Q_EMIT Finished(number, rows);
                                    }
                                },
                                Qt::QueuedConnection);
                } catch (const ado::DatabaseError &e) {
                    QMetaObject::invokeMethod(
                            this,
                            [this, number, error = e.toAdoError()] {
                                if (number == m_waitingFor) {
                                    delivered(number);
                                    Q_EMIT Failed(number, error);
                                }
                            },
                            Qt::QueuedConnection);
                }
            },
            Qt::QueuedConnection);
    return number;
}

void BackgroundSearch::cancel()
{
    m_waitingFor = 0;
    m_worker->supersede(0);
}

void BackgroundSearch::delivered(int number)
{
    if (m_waitingFor == number)
        m_waitingFor = 0;
}

} // namespace qx
