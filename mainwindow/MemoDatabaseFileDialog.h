// The file dialog of the memo database commands: open or save, one filter for ".qxr" files.
#pragma once

#include <QString>

namespace qx {

// keep-in-sync: memo-database-filter
inline constexpr char16_t MemoDatabaseFilter[] = u"Quillbox Databases (*.qxr)";

// Shows the dialog (through the modal wait, kind "filedialog") starting in folder, without a
// default name; returns the chosen path, "" when cancelled. The save dialog asks no question
// for an existing file: the caller refuses existing names itself.
QString ShowMemoDatabaseDialog(bool isOpen, const QString &folder, const QString &title);

} // namespace qx
