// Files that are no regular files, as a user's folder may hold them: a FIFO and links to
// devices that never end; and the guards under which a test hands them to a reader, so that a
// reader that takes them for files fails the test instead of hanging it or taking the
// machine's memory.
#pragma once

#include <QFile>
#include <QString>

#include <support/QtGtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx::test {

inline void makeFifo(const QString &path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

inline void makeLink(const QString &target, const QString &path)
{
    ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
}

// Holds this process to the address space it has now plus room while it lives: a reader that
// takes /dev/zero for a file meets an allocation failure within a second instead of growing
// until the kernel ends the machine's programs.
class MemoryCeiling final
{
public:
    static constexpr qint64 DefaultRoom = qint64(1) << 30;

    explicit MemoryCeiling(qint64 room = DefaultRoom)
    {
        m_armed = ::getrlimit(RLIMIT_AS, &m_before) == 0;
        const qint64 used = addressSpace();
        if (!m_armed || used < 0)
            return;
        rlimit ceiling = m_before;
        const auto wanted = rlim_t(used + room);
        if (m_before.rlim_max == RLIM_INFINITY || wanted < m_before.rlim_max)
            ceiling.rlim_cur = wanted;
        m_armed = ::setrlimit(RLIMIT_AS, &ceiling) == 0;
    }
    ~MemoryCeiling()
    {
        if (m_armed)
            ::setrlimit(RLIMIT_AS, &m_before);
    }
    MemoryCeiling(const MemoryCeiling &) = delete;
    MemoryCeiling &operator=(const MemoryCeiling &) = delete;

    bool armed() const { return m_armed; }

private:
    static qint64 addressSpace()
    {
        const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        char text[64] = {};
        const ssize_t got = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        return got > 0 ? std::atoll(text) * ::sysconf(_SC_PAGESIZE) : -1;
    }

    rlimit m_before{};
    bool m_armed = false;
};

// Frees a reader that opened the FIFO and waits on it: after the grace time a writer opens
// and closes it, so that the blocked open returns and its read meets the end. fired() then
// tells the test that something waited on the FIFO.
class FifoWatchdog final
{
public:
    explicit FifoWatchdog(const QString &fifo,
                          std::chrono::milliseconds grace = std::chrono::seconds(3))
        : m_path(QFile::encodeName(fifo))
        , m_thread([this, grace] { watch(grace); })
    {}
    ~FifoWatchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    bool fired() const { return m_fired; }

private:
    void watch(std::chrono::milliseconds grace)
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            if (m_wake.wait_for(lock, grace, [this] { return m_stop; }))
                return;
            // Only succeeds while a reader holds the FIFO open (or waits in its open).
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_fired = true;
                ::close(fd);
            }
            grace = std::chrono::milliseconds(100);
        }
    }

    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

// Both guards for one hostile file: the memory ceiling, and the watchdog when it is a FIFO.
class HostileReadGuard final
{
public:
    explicit HostileReadGuard(const QString &path)
    {
        struct stat info
        {};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode))
            m_watchdog.emplace(path);
    }
    bool waitedOnFifo() const { return m_watchdog && m_watchdog->fired(); }

private:
    MemoryCeiling m_ceiling;
    std::optional<FifoWatchdog> m_watchdog;
};

} // namespace qx::test
