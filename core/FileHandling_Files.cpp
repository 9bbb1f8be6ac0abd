// FileHandling: operations on files and folders.
#include "FileHandling.h"

#include "Global.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/FolderEntry.h>
#include <platform/runtime/OutsideFile.h>
#include <platform/runtime/Win1252.h>

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::FileHandling {

namespace {

// lstat-based: a dangling symbolic link exists as an entry too.
bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// isDir follows links, so without the second test a link to a folder would pass and removeTree
// would empty the link's target.
bool isRealFolder(const QFileInfo &info)
{
    return info.isDir() && !info.isSymLink();
}

// Readable, writable and searchable by us, so that its entries can be listed and removed.
void makeOwnerAccessible(const QString &folder)
{
    constexpr QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions current = QFile::permissions(folder);
    // Adds only the missing bits: 0500 becomes 0700. A refused change is not reported here.
    if ((current & owner) != owner)
        QFile::setPermissions(folder, current | owner);
}

// Removes folder and everything in it without following links. On failure, failedPath names
// the entry that could not be removed.
bool removeTree(const QString &folder, QString *failedPath)
{
    // Must come before the listing: a folder that cannot be read lists as empty, and rmdir would
    // then fail on what it still holds.
    makeOwnerAccessible(folder);
    // Hidden and System bring in dot files, dangling links and special files; without them such
    // entries would stay behind and make rmdir fail.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden
                                                             | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.filePath();
        const bool removed = isRealFolder(entry) ? removeTree(path, failedPath)
                                                 : QFile::remove(path);
        if (!removed) {
            // Set just once, so the outer levels of the recursion keep the innermost path. The
            // caller must pass in an empty string. Entries removed before the failure stay
            // removed.
            if (failedPath->isEmpty())
                *failedPath = path;
            return false;
        }
    }
    if (QDir().rmdir(folder))
        return true;
    *failedPath = folder;
    return false;
}

QString randomTag()
{
    return QString::number(QRandomGenerator::system()->generate64(), 36);
}

// "name (2).ext", "name (3).ext", ... for the first one that is free.
QString freeNameBeside(const QString &path)
{
    const QString folder = PathFromPathAndFileName(path);
    const QString name = FilenameFromPath(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place starts no extension: "a.tar.gz" splits into "a.tar" and ".gz", while
    // ".profile" stays whole and becomes ".profile (2)".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    // The name is free only at the moment of the check; ShellRename tries again when it is taken
    // before the rename.
    for (int n = 2;; ++n) {
        const QString candidate = folder + stem + u" ("_s + QString::number(n) + u')' + extension;
        if (!entryExists(candidate))
            return candidate;
    }
}

bool renameEntry(const QString &source, const QString &destination)
{
    if (isRealFolder(QFileInfo(source)))
        return QDir().rename(source, destination);
    return QFile::rename(source, destination);
}

} // namespace

// With tryOpen, true also requires that the file opens for reading and writing and that its lock
// can be had, so a file we may only read gives false.
bool FileExists(const QString &path, bool tryOpen)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    if (!tryOpen)
        return true;
    // The nearest this system has to an exclusive open: a lock that no other holder shares.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    // LOCK_NB answers at once instead of waiting. flock is advisory, so only holders that lock the
    // same way are noticed, and closing gives the lock up again: the answer holds for this moment
    // only.
    const bool alone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return alone;
}

bool FolderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// A file that cannot be read and an empty one both give an empty string; ReadTextLines tells them
// apart through nullopt.
QString ReadTextFile(const QString &path, bool checkExists)
{
    if (checkExists && !FileExists(path))
        return {};
    const platform::OutsideRead read = platform::ReadOutsideFile(path, MaxTextFileBytes);
    return read.ok() ? platform::FromUtf8OrWin1252(read.Bytes) : QString();
}

std::optional<QStringList> ReadTextLines(const QString &path)
{
    const platform::OutsideRead read = platform::ReadOutsideFile(path, MaxTextFileBytes);
    if (!read.ok())
        return std::nullopt;
    QStringList lines
            = platform::FromUtf8OrWin1252(read.Bytes).replace(u"\r\n"_s, u"\n"_s).split(u'\n');
    // "a\r\nb\r\n" splits into "a", "b" and an empty part that is no line of its own. An empty
    // file thus gives an empty list. last() is valid, as split returns at least one part.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool WriteTextFile(const QString &path, const QString &text)
{
    // Written beside the old file and renamed over it, so a failed write leaves the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The line end is added whatever the text ends with. The write's result needs no test here,
    // because commit fails after a write error.
    file.write((text + u"\r\n"_s).toUtf8());
    return file.commit();
}

qint64 GetFileSize(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return -1;
    return info.size();
}

QDateTime WDate(const QString &fileName)
{
    QDateTime written;
    Global::Trap(u"WDate"_s, [&] {
        const QFileInfo info(fileName);
        if (fileName.isEmpty() || !info.exists())
            return;
        const QDateTime local = info.lastModified().toLocalTime();
        // Cuts to whole seconds: 12:00:05.730 becomes 12:00:05.000.
        written = local.addMSecs(-local.time().msec());
    });
    return written;
}

// Returns the number of path parts, not of folders created: "/a/b" tries "/a/" and "/a/b/" and
// gives 2 even if both were refused. A caller that needs the folder must test for it.
int CreateFolderChain(const QString &path)
{
    if (path.isEmpty())
        return 0;
    QString accumulated = path.startsWith(u'/') ? u"/"_s : QString();
    const QStringList parts = path.mid(accumulated.size()).split(u'/', Qt::SkipEmptyParts);
    QDir dir;
    for (const QString &part : parts) {
        accumulated += part + u'/';
        dir.mkdir(accumulated); // an existing folder or a refused one is passed over
    }
    return int(parts.size());
}

// Cuts the first piece off with its separator: "a;b;c" at ";" returns "a;" and leaves "b;c". When
// no separator is found the result is empty and the last piece stays in text for the caller.
QString SplitOffFirst(QString &text, const QString &separator)
{
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (at < 0)
        return {};
    const QString first = text.left(at + separator.size());
    text.remove(0, first.size());
    return first;
}

void DeleteFolderTree(const QString &path)
{
    // With a trailing slash a link would be resolved to its target, so the slash goes before the
    // tests.
    const QString target = platform::withoutTrailingSlash(path);
    if (target.isEmpty() || !entryExists(target))
        return;
    const QFileInfo info(target);
    // A path that came out as the root (an empty folder text with a separator added) would
    // take the whole file system with it.
    if (info.isRoot())
        throw Error(75, u"Path/File access error: "_s + target);
    if (!isRealFolder(info)) {
        // A link is removed as the entry it is; its target stays untouched.
        if (info.isSymLink() && QFile::remove(target))
            return;
        throw Error(75, u"Path/File access error: "_s + target);
    }
    QString failed;
    if (!removeTree(target, &failed))
        throw Error(75, u"Path/File access error: "_s + failed);
}

// Copies to a random name beside the destination, then renames over it, so the destination holds
// either its old content or the whole copy. std::rename replaces an existing file, which
// QFile::rename would refuse.
bool CopyFileTo(const QString &source, const QString &destination)
{
    if (!QFileInfo(source).isFile() || destination.isEmpty())
        return false;
    const QString partial = destination + u".qxcopy-"_s + randomTag();
    if (!QFile::copy(source, partial))
        return false;
    if (std::rename(QFile::encodeName(partial).constData(),
                    QFile::encodeName(destination).constData())
        != 0) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool MoveFileTo(const QString &source, const QString &destination)
{
    if (!entryExists(source) || destination.isEmpty() || entryExists(destination))
        return false;
    return renameEntry(source, destination);
}

bool ShellDelete(const QString &path, bool toRecycleBin)
{
    if (path.isEmpty() || !entryExists(path))
        return false;
    if (toRecycleBin)
        return QFile::moveToTrash(path);
    const QString target = platform::withoutTrailingSlash(path);
    if (isRealFolder(QFileInfo(target))) {
        QString failed;
        return removeTree(target, &failed);
    }
    return QFile::remove(target);
}

// Returns the path the entry has afterwards, which differs from destination when that name was
// taken; empty when nothing was renamed.
QString ShellRename(const QString &source, const QString &destination)
{
    if (!entryExists(source) || destination.isEmpty())
        return {};
    // Without this the source itself would count as the name taken and be moved to "name (2)".
    if (destination == source)
        return source;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = entryExists(destination) ? freeNameBeside(destination) : destination;
        if (renameEntry(source, target))
            return target;
        if (!entryExists(target))
            return {}; // refused for another reason than a name taken meanwhile
    }
    return {};
}

QString GetFileTypeName(const QString &path)
{
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path))
        return {};
    return QMimeDatabase().mimeTypeForFile(path).comment();
}

// The id is the icon's place in icons: with three there the new one gets 3, so earlier entries
// must keep their places. A null icon adds nothing and returns 0.
int AddShellIcon(const QString &path, QList<QIcon> &icons)
{
    const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    if (icon.isNull())
        return 0;
    const int id = int(icons.size());
    icons.append(icon);
    return id;
}

} // namespace qx::FileHandling
