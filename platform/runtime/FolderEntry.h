// A folder path as the name of the folder's own entry, for calls that must not follow a link.
#pragma once

#include <QString>

namespace qx::platform {

// The path without its one trailing "/" ("/" itself stays): with it, lstat and friends would
// look through a link at the folder it points to.
inline QString withoutTrailingSlash(const QString &path)
{
    return path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path;
}

} // namespace qx::platform
