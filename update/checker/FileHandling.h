// File helpers of the update checker.
#pragma once

#include <core/FileHandling.h>

#include <QString>

namespace qx::lookout::FileHandling {

// The whole text of the file (the program's own reader of outside files); "" when it cannot be
// read.
using qx::FileHandling::ReadTextFile;
// Copies source over target (replacing it); true when copied.
bool CopyFileTo(const QString &source, const QString &target);
// True for an ordinary, visible file whose name has at least two characters.
bool FileExists(const QString &path);

} // namespace qx::lookout::FileHandling
