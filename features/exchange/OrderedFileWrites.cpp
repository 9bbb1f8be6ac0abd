/*
 * Runs each job on a pool thread and keeps a future for it in a queue, from whose front the
 * caller's thread collects results and calls Done.
 */
#include "OrderedFileWrites.h"

#include <core/GlobalExport.h>

#include <algorithm>
#include <memory>

namespace qx {

// At least 1: with 0, write would take the front of an empty queue.
OrderedFileWrites::OrderedFileWrites(int maxPending)
    : m_maxPending(std::max(1, maxPending))
{
    m_pool.setMaxThreadCount(8);
}

OrderedFileWrites::~OrderedFileWrites()
{
    finish();
}

void OrderedFileWrites::write(QList<File> files, Done done)
{
    if (int(m_pending.size()) >= m_maxPending)
        handBackOldest();
    auto outcome = std::make_shared<std::promise<QString>>();
    m_pending.emplace_back(outcome->get_future(), std::move(done));
    m_pool.start([outcome, files = std::move(files)] {
        QString error;
        for (const File &file : files) {
            if (!Global::WriteWholeFile(file.Path, file.Bytes, error))
                break;
        }
        // Set after success too, with an empty text; handBackOldest would otherwise wait forever.
        outcome->set_value(error);
    });
}

void OrderedFileWrites::finish()
{
    while (!m_pending.empty())
        handBackOldest();
}

void OrderedFileWrites::handBackOldest()
{
    auto [outcome, done] = std::move(m_pending.front());
    // Removed before done runs, so a callback that calls write finds the queue consistent.
    m_pending.pop_front();
    const QString error = outcome.get();
    if (done)
        done(error);
}

} // namespace qx
