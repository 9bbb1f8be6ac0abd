/*
 * Gives the executable's directory unless a non-empty override is set; both functions share one
 * static string, created on first use.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>

namespace qx::Global {

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder()
{
    const QString &folder = overrideFolder();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void SetProgramFolder(const QString &folder)
{
    overrideFolder() = folder;
}

} // namespace qx::Global
