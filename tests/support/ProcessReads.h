// The bytes this process has read through read() and its kin so far ("rchar" of /proc/self/io),
// cached or not: what a step reads of its files is the difference around it.
#pragma once

#include <QByteArray>
#include <QFile>

namespace qx::test {

inline qint64 bytesReadByThisProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace qx::test
