// What the test process holds in memory, as the system counts it.
#pragma once

#include <QFile>
#include <QList>

#include <unistd.h>

namespace qx::test {

// The resident bytes of this process; -1 when the system does not tell.
inline qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

} // namespace qx::test
