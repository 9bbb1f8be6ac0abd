// Files that are no regular files, as a user's folder may hold them: a FIFO and links to
// devices that never end.
#pragma once

#include <QFile>
#include <QString>

#include <support/QtGtest.h>

#include <sys/stat.h>

namespace qx::test {

inline void makeFifo(const QString &path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

inline void makeLink(const QString &target, const QString &path)
{
    ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
}

} // namespace qx::test
