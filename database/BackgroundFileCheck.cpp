#include "BackgroundFileCheck.h"

#include "MemoFileInspection.h"

#include <platform/ado/Connection.h>

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;

namespace {

// The files checked to their end in this program run (the user interface's thread only).
QSet<QString> &checkedFiles()
{
    static QSet<QString> files;
    return files;
}

// A check that could not get at the file this often in a row (another program holds it locked
// longer than a statement waits) is left for the next program run.
constexpr int MaxLockedAttempts = 5;

// The check's thread yields the processor to everything else, and its reads the disk (the
// kernel derives their priority from the nice value). Not the idle class: a thread that gets
// no time at all while the machine is busy would hold its read lock, and the user's save behind
// it, for as long.
void lowerThisThreadsPriority()
{
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
}

} // namespace

// What the check's thread and the window's thread share: the check's connection, whether its
// statement runs, and when the window's connection last met a lock.
class BackgroundFileCheck::State
{
public:
    State(QString path, int idleMs)
        : m_path(std::move(path))
        , m_idle(idleMs)
        , m_lastWait(Clock::now())
    {}

    // The window's thread, inside a statement that found the file locked.
    void giveWay()
    {
        const std::lock_guard lock(m_mutex);
        m_lastWait = Clock::now();
        stopStatement();
    }

    // Any thread: the check ends as soon as it can, without a finding.
    void cancel()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_cancelled = true;
            stopStatement();
        }
        m_wake.notify_all();
    }

    // The check's thread: the finding (empty: nothing is damaged), or none when the check was
    // cancelled or could not read the file.
    std::optional<QString> run()
    {
        const auto closed = qScopeGuard([this] {
            const std::lock_guard lock(m_mutex);
            m_conn.reset();
        });
        int locked = 0;
        while (waitForQuiet()) {
            try {
                open();
                m_conn->ClearInterrupt();
                if (!beginStatement())
                    return std::nullopt;
                const auto ended = qScopeGuard([this] {
                    const std::lock_guard lock(m_mutex);
                    m_running = false;
                });
                QString finding = MemoFileInspection::QuickCheck(*m_conn);
                if (finding.isEmpty())
                    finding = MemoFileInspection::IdsDifferingInCase(*m_conn);
                // A quick check stopped midway may name pages it merely did not reach.
                if (!wasStopped())
                    return finding;
            } catch (const ado::DatabaseError &e) {
                if (!wasStopped()) {
                    if (e.Kind == ado::ErrorKind::Damaged)
                        return e.Description;
                    if (e.Kind != ado::ErrorKind::Busy || ++locked == MaxLockedAttempts)
                        return std::nullopt;
                }
            }
        }
        return std::nullopt;
    }

private:
    using Clock = std::chrono::steady_clock;

    // With m_mutex held.
    void stopStatement()
    {
        if (m_conn && m_running) {
            m_stopped = true;
            m_conn->Interrupt();
        }
    }

    // Until the window's connection has gone m_idle without meeting a lock; false when the check
    // was cancelled meanwhile.
    bool waitForQuiet()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_cancelled)
                return false;
            const Clock::time_point quiet = m_lastWait + m_idle;
            if (Clock::now() >= quiet)
                return true;
            m_wake.wait_until(lock, quiet);
        }
    }

    void open()
    {
        if (m_conn)
            return;
        auto conn = std::make_unique<ado::Connection>();
        ado::ConnectionOptions options;
        options.dataSource = m_path;
        options.readOnly = true;
        conn->Open(options);
        // Every page is read once: a large cache would only hold on to memory.
        conn->Execute(u"PRAGMA cache_size=-2048"_s);
        const std::lock_guard lock(m_mutex);
        m_conn = std::move(conn);
    }

    // False when the check was cancelled before its statement started.
    bool beginStatement()
    {
        const std::lock_guard lock(m_mutex);
        if (m_cancelled)
            return false;
        m_running = true;
        m_stopped = false;
        return true;
    }

    bool wasStopped()
    {
        const std::lock_guard lock(m_mutex);
        return m_stopped || m_cancelled;
    }

    const QString m_path;
    const std::chrono::milliseconds m_idle;
    std::mutex m_mutex; // guards everything below, and m_conn's existence against Interrupt
    std::condition_variable m_wake;
    Clock::time_point m_lastWait;
    std::unique_ptr<ado::Connection> m_conn;
    bool m_running = false; // a statement of the check runs
    bool m_stopped = false; // that statement was interrupted
    bool m_cancelled = false;
};

BackgroundFileCheck::BackgroundFileCheck(const QString &path,
                                         ado::Connection &windowConnection,
                                         QObject *parent)
    : QObject(parent)
    , m_path(path)
    , m_state(std::make_shared<State>(path, IdleMs))
{
    windowConnection.SetBusyHandler([state = m_state] { state->giveWay(); });
}

BackgroundFileCheck::~BackgroundFileCheck()
{
    if (!m_thread)
        return;
    m_state->cancel();
    m_thread->wait();
    delete m_thread;
}

bool BackgroundFileCheck::start()
{
    const QFileInfo file(m_path);
    if (m_thread || !file.isFile() || file.size() > MaxBytes
        || checkedFiles().contains(file.canonicalFilePath()))
        return false;
    m_thread = QThread::create([this, state = m_state] {
        lowerThisThreadsPriority();
        if (const std::optional<QString> finding = state->run())
            QMetaObject::invokeMethod(
                    this, [this, finding = *finding] { deliver(finding); }, Qt::QueuedConnection);
    });
    m_thread->setObjectName(u"BackgroundFileCheck"_s);
    m_thread->start();
    return true;
}

void BackgroundFileCheck::ForgetChecked()
{
    checkedFiles().clear();
}

void BackgroundFileCheck::deliver(const QString &finding)
{
    checkedFiles().insert(QFileInfo(m_path).canonicalFilePath());
    Q_EMIT Finished(finding);
}

} // namespace qx
