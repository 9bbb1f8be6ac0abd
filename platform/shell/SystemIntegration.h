// What the program registers with the desktop: its file types with itself as their default
// program, and the entries that start programs at login. The desktop's own files are changed
// through this one interface, so that tests can put a fake in its place.
#pragma once

#include "DesktopEntry.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qx::platform::shell {

// One file type the program opens.
struct FileType
{
    QString mimeType;    // "application/x-quillbox-database"
    QString description; // "Quillbox Database"
    QString pattern;     // "*.qxr"
};

// Whether two paths name one file: the same text, or the same existing file by any path.
bool SameFile(const QString &a, const QString &b);

// The three types of the program's own files.
const QList<FileType> &ProgramFileTypes();

class SystemIntegration
{
public:
    virtual ~SystemIntegration() = default;

    // True exactly when every one of the program's file types opens with program (an absolute
    // path) by default.
    virtual bool ownsFileTypes(const QString &program) const = 0;
    // Makes program the default of the file types. An error text, empty when done.
    virtual QString registerFileTypes(const QString &program) = 0;
    // Removes the program's own registration, never another program's. An error text, empty
    // when done.
    virtual QString removeFileTypes() = 0;

    // The command line of the login start entry name ("quillbox"); nullopt when there is none.
    virtual std::optional<QStringList> autostartCommand(const QString &name) const = 0;
    // Writes or replaces the entry. An error text, empty when done.
    virtual QString writeAutostart(const QString &name, const DesktopEntry &entry) = 0;
    virtual QString removeAutostart(const QString &name) = 0;
};

// The freedesktop.org way, in the user's own data and configuration folders: a MIME package,
// the program's desktop entry, the defaults of "mimeapps.list" and "autostart" entries.
std::unique_ptr<SystemIntegration> MakeDesktopIntegration();

} // namespace qx::platform::shell
