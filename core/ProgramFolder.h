// The program folder: where the executable, "ver.txt", "res/" and the companion programs are.
#pragma once

#include <QString>

namespace qx::Global {

// The folder of the running executable, without a trailing separator.
QString ProgramFolder();
// Tests point the program at a folder of their own; "" restores the executable's folder.
void SetProgramFolder(const QString &folder);

} // namespace qx::Global
