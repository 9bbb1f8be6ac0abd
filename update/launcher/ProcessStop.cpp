#include "ProcessStop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace qx::kickoff {

namespace {

// The program file of a running process; "" for one that has ended (a zombie has none) or
// that this user may not look into.
QString programFileOf(const QString &processFolder)
{
    return QFileInfo(processFolder + QStringLiteral("/exe")).canonicalFilePath();
}

bool ownedByThisUser(const QString &processFolder)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(processFolder).constData(), &info) == 0
           && info.st_uid == ::getuid();
}

} // namespace

bool KillProcessByName(const QString &programFile)
{
    const QString wanted = QFileInfo(programFile).canonicalFilePath();
    if (wanted.isEmpty())
        return false;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const pid_t pid = entry.toInt(&isNumber);
        if (!isNumber || pid == ::getpid())
            continue;
        const QString folder = proc.filePath(entry);
        if (!ownedByThisUser(folder) || programFileOf(folder) != wanted)
            continue;
        // A failed signal (the process has just ended) counts as found, as the end it asks for.
        ::kill(pid, SIGTERM);
        return true;
    }
    return false;
}

} // namespace qx::kickoff
