// The control library's identity: its name is the first part of every class's ProgID.
#pragma once

#include <QString>

namespace qx::TWQXkit2 {

// "TWQXkit2": the library's product name, also the default application name of its classes.
QString LibraryName();

// The ProgID of one of the library's classes: the library name, a point and the class name.
QString ProgID(const QString &className);

} // namespace qx::TWQXkit2
