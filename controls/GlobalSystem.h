// The control library's module Global: the system functions that its classes build on.
#pragma once

#include <QString>

namespace qx::TWQXkit2::Global {

// The short name of the running Windows version ("95" … "Vista"). Every other system, this one
// included, is "Failed", which callers treat as a version they do not know.
QString GetOSName();

// The short (8.3) form of a path. This system has no short names, so an existing path is its
// own short form; "" for a path that does not exist.
QString GetShortPath(const QString &Path);

} // namespace qx::TWQXkit2::Global
