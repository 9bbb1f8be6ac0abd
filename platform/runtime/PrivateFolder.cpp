#include "PrivateFolder.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace qx::platform {

bool IsPrivateFolder(const QString &path)
{
    // The folder's own entry: a trailing "/" would make lstat follow a link.
    const QString entry = path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path;
    struct stat st = {};
    if (::lstat(QFile::encodeName(entry).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace qx::platform
