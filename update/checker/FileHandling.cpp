#include "FileHandling.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx::lookout::FileHandling {

bool CopyFileTo(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isFile())
        return false;
    // Copied beside the target first, so that a failed copy leaves the old target whole.
    const QString partial = target + u".part"_s;
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return false;
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool FileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden() && info.fileName().size() >= 2;
}

} // namespace qx::lookout::FileHandling
