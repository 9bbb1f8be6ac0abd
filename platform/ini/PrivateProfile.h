// INI files with the Windows private-profile semantics: "[section]" lines followed by
// "key=value" lines, names compared without regard to letter case, every call reading or
// writing the file anew so that several programs can share one file.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qx::platform::ini {

// A file name without a folder lives in the user's configuration folder (where Windows kept
// its profile files in its own folder); anything with a folder is used as given.
QString ResolvePath(const QString &fileName);

// The value of key in section, surrounding blanks and one pair of matching quotes removed;
// nullopt when the file, the section or the key is missing. The first of duplicates wins.
std::optional<QString> ReadValue(const QString &fileName,
                                 const QString &section,
                                 const QString &key);

// Key names of a section and section names of the file, in file order, without duplicates.
QStringList KeyNames(const QString &fileName, const QString &section);
QStringList SectionNames(const QString &fileName);

// Writes key=value, replacing the key's line in place or appending it to its section; a missing
// section is appended to the file, a missing file is created. The file is replaced atomically.
// False when the file cannot be written, or when a name or value holds a line break (or a
// section name a "]", a key an "="), which would change the file's structure.
bool WriteValue(const QString &fileName,
                const QString &section,
                const QString &key,
                const QString &value);
// Removes one key, or a section with all its keys. True also when there was nothing to remove.
bool RemoveKey(const QString &fileName, const QString &section, const QString &key);
bool RemoveSection(const QString &fileName, const QString &section);

// Test seam: returns true to make the write of that (resolved) path fail. Empty: no faults.
using WriteFault = std::function<bool(const QString &path)>;
void SetWriteFault(WriteFault fault);

} // namespace qx::platform::ini
