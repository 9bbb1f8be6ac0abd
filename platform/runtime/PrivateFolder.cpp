/*
 * Decides from a single lstat whether a path names a directory closed to others; a failed lstat
 * counts as not private.
 */
#include "PrivateFolder.h"
#include "FolderEntry.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace qx::platform {

bool IsPrivateFolder(const QString &path)
{
    struct stat st = {};
    // With a trailing slash lstat would follow a link and describe its target, so the slash goes
    // first.
    if (::lstat(QFile::encodeName(withoutTrailingSlash(path)).constData(), &st) != 0)
        return false;
    // Mode 0700 passes; 0750 leaves 050 under the mask and fails.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace qx::platform
