// Whole files written on a few threads of their own, so that the waits for the disk (each
// file is synced before it takes its name) overlap; each job's outcome is handed back on the
// caller's thread, in the order the jobs were given.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <future>

namespace qx {

class OrderedFileWrites final
{
public:
    struct File
    {
        QString Path;
        QByteArray Bytes;
    };
    // Told "" or what went wrong.
    using Done = std::function<void(const QString &error)>;

    // At most maxPending jobs wait for the disk; one more waits for the oldest first.
    explicit OrderedFileWrites(int maxPending = 64);
    ~OrderedFileWrites();
    OrderedFileWrites(const OrderedFileWrites &) = delete;
    OrderedFileWrites &operator=(const OrderedFileWrites &) = delete;

    // Writes the files one after the other through Global::WriteWholeFile, up to the first
    // that fails.
    void write(QList<File> files, Done done);
    // Waits for every job and hands back the outcomes not handed back yet.
    void finish();

private:
    void handBackOldest();

    QThreadPool m_pool;
    std::deque<std::pair<std::future<QString>, Done>> m_pending;
    int m_maxPending;
};

} // namespace qx
