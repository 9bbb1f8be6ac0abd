// The check that a folder is the user's own and closed to everybody else, before the program
// puts files or channels in it that others must not plant, swap or read.
#pragma once

#include <QString>

namespace qx::platform {

// True for a real folder (not a link to one; a trailing "/" is allowed) that this user owns and
// nobody else may read, write or enter.
bool IsPrivateFolder(const QString &path);

} // namespace qx::platform
