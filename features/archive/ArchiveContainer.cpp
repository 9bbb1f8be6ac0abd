/*
 * Forms the folder and file names of archive containers and finds the files that exist under them.
 * The names are built from validated parts, and an empty string means that a part could not be
 * formed; callers pass that on instead of joining half a path. containerFolder, containerFileName
 * and versionFileName work on text alone, while currentContainerPath, anyContainerPath and
 * entryFiles also look at the disk. A version's name begins with the same digits as the first
 * container's, which is how entryFiles finds both with one pattern.
 */
#include "ArchiveContainer.h"

#include <core/FileHandling.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace qx::ArchiveContainer {

QString containerFolder(const QString &root, const QString &dbId, const QDateTime &createDate)
{
    bool ok = false;
    const int number = dbId.toInt(&ok);
    // An id that is no number or too large for an int, a negative one, an empty root and an
    // invalid date all give "".
    if (root.isEmpty() || !ok || number < 0 || !createDate.isValid())
        return {};
    QString folder = QString(root).replace(u'\\', u'/');
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // The number is padded, not cut: 42 becomes 00042, while 123456 keeps its six digits.
    return folder + u"%1/"_s.arg(number, 5, 10, QChar(u'0')) + createDate.toString(u"yyMM"_s)
           + u'/';
}

namespace {

// The 32 hex digits of a GUID text in braces; "" for anything else.
QString guidDigits(const QString &id)
{
    // The strict pattern matters beyond the file name: entryFiles puts the digits into a wildcard
    // filter, and DeleteArchiveFiles removes what that filter finds.
    static const QRegularExpression guid(
            u"^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"_s);
    if (!guid.match(id).hasMatch())
        return {};
    // Without its dashes the text is a brace, 32 digits and a brace, so the digits start at 1.
    // Their case is kept.
    return QString(id).remove(u'-').mid(1, 32);
}

QString extensionOf(const QString &fileName)
{
    const QString extension = FileHandling::FileExtensionFromPath(fileName).toLower();
    // A name without an extension still gets the point, so the result is never empty.
    return extension.isEmpty() ? u"."_s : extension;
}

} // namespace

QString containerFileName(const QString &entryId, const QString &fileName)
{
    const QString digits = guidDigits(entryId);
    return digits.isEmpty() ? QString() : digits + extensionOf(fileName);
}

QString versionFileName(const QString &entryId, const QString &fileName, const QString &checkInId)
{
    const QString entry = guidDigits(entryId);
    const QString checkIn = guidDigits(checkInId);
    return entry.isEmpty() || checkIn.isEmpty() ? QString()
                                                : entry + u'-' + checkIn + extensionOf(fileName);
}

QString containerPath(const QString &root,
                      const QString &dbId,
                      const QDateTime &createDate,
                      const QString &entryId,
                      const QString &fileName)
{
    const QString folder = containerFolder(root, dbId, createDate);
    const QString name = containerFileName(entryId, fileName);
    return folder.isEmpty() || name.isEmpty() ? QString() : folder + name;
}

QString currentContainerPath(const QString &root,
                             const QString &dbId,
                             const QDateTime &createDate,
                             const QString &entryId,
                             const QString &fileName,
                             const QString &checkInId)
{
    const QString first = containerPath(root, dbId, createDate, entryId, fileName);
    const QString version = versionFileName(entryId, fileName, checkInId);
    // An empty checkInId, as for an entry without a check-in, ends here with the first container's
    // path. That path is returned whether or not the file exists.
    if (first.isEmpty() || version.isEmpty())
        return first;
    const QString own = containerFolder(root, dbId, createDate) + version;
    return QFileInfo(own).isFile() ? own : first;
}

QString anyContainerPath(const QString &root,
                         const QString &dbId,
                         const QDateTime &createDate,
                         const QString &entryId,
                         const QString &fileName)
{
    const QString first = containerPath(root, dbId, createDate, entryId, fileName);
    if (first.isEmpty() || QFileInfo(first).isFile())
        return first;
    const QString extension = extensionOf(fileName);
    for (const QString &path : entryFiles(containerFolder(root, dbId, createDate), entryId)) {
        const QString name = QFileInfo(path).fileName();
        // Names that begin with a point are temporaries and must not be offered as containers. The
        // first match is taken, which need not be the newest version.
        if (!name.startsWith(u'.') && name.endsWith(extension, Qt::CaseInsensitive))
            return path;
    }
    return first;
}

QStringList entryFiles(const QString &folder, const QString &entryId)
{
    const QString digits = guidDigits(entryId);
    // Both tests are needed before the listing: empty digits would turn the filter into "*" and
    // match every file, and a QDir with an empty path means the current directory.
    if (digits.isEmpty() || folder.isEmpty())
        return {};
    // Hidden files are asked for because names that begin with a point count as hidden on
    // Unix-like systems. A folder that does not exist gives an empty list.
    QDir dir(folder);
    QStringList paths;
    // Name filters compare without regard to case, as the ids' digits may come in either.
    for (const QString &name : dir.entryList({digits + u'*', u'.' + digits + u'*'},
                                             QDir::Files | QDir::Hidden | QDir::System))
        paths << dir.filePath(name);
    return paths;
}

} // namespace qx::ArchiveContainer
