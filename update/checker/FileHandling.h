// File helpers of the update checker.
#pragma once

#include <QString>

namespace qx::lookout::FileHandling {

// The whole text of the file; "" when it cannot be read.
QString ReadTextFile(const QString &path);
// Copies source over target (replacing it); true when copied.
bool CopyFileTo(const QString &source, const QString &target);
// True for an ordinary, visible file whose name has at least two characters.
bool FileExists(const QString &path);

} // namespace qx::lookout::FileHandling
