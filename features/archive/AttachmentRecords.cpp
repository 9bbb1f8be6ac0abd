/*
 * Converts between what the database stores for attachments and what their list shows. ReadLink
 * splits a stored link value and has ResolvePath find its place on disk; StoredValue goes the
 * other way, joining location and file name again. FoldHistory makes one pass over the archive
 * rows and relies on their order. Nothing is kept between calls.
 */
#include "AttachmentRecords.h"

#include <core/FileHandling.h>
#include <core/LinkOpening.h>
#include <memosession/AttachmentLinks.h>

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx::AttachmentRecords {

QString ResolvePath(const QString &storedPath, const QString &databaseFolder)
{
    if (storedPath.isEmpty())
        return {};
    if (!LinkOpening::IsRelativePath(storedPath))
        return storedPath;
    // Links made on another system keep "\" between their parts.
    QString relative = storedPath;
    // Done after the test for a relative path, so absolute paths keep their separators untouched.
    relative.replace(u'\\', u'/');
    QString folder = databaseFolder;
    // Trailing slashes go, but a lone "/" stays, since the root would otherwise become an empty
    // folder: "/data//" gives "/data".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    // Without a base folder a relative path has no meaning, so it counts as unresolved.
    if (folder.isEmpty())
        return {};
    return FileHandling::MakeAbsolutePath(relative, folder, u"/"_s);
}

Link ReadLink(const QString &storedValue, const QString &databaseFolder)
{
    const AttachmentLinks::StoredLink stored = AttachmentLinks::ReadStoredValue(storedValue);
    Link link;
    link.path = stored.path;
    link.fileName = FileHandling::FilenameFromPath(link.path);
    link.comment = stored.hasComment ? stored.comment : QString::fromUtf16(NoComment);
    // A file name equal to the whole path means there was no folder part. Otherwise cutting the
    // name's length off the end keeps the separator: "docs\a.txt" gives "docs\", which StoredValue
    // can join to the name directly.
    if (link.fileName.compare(link.path, Qt::CaseInsensitive) != 0)
        link.location = link.path.left(link.path.size() - link.fileName.size());
    else
        link.location = QString::fromUtf16(SameFolder);
    link.resolved = ResolvePath(link.path, databaseFolder);
    link.shownLocation = link.resolved.isEmpty()
                                 ? link.location
                                 : QFileInfo(link.resolved).absolutePath() + u'/';
    return link;
}

QString StoredValue(const QString &location, const QString &fileName, const QString &comment)
{
    return AttachmentLinks::StoredValue(location + fileName, comment);
}

QString EditableComment(const QString &shownComment)
{
    // A comment that really is a single "-" also comes back empty.
    return shownComment == QString::fromUtf16(NoComment) ? QString() : shownComment;
}

QString UserName(const QString &fullName)
{
    return fullName.isEmpty() ? u"<deleted>"_s : fullName;
}

QList<ArchiveEntry> FoldHistory(const QList<HistoryRow> &rows)
{
    QList<ArchiveEntry> entries;
    QString previous;
    QString pending;
    for (const HistoryRow &row : rows) {
        // A change of id starts a new entry, so the rows of one document must be adjacent;
        // scattered rows would give it several entries.
        if (row.id.compare(previous, Qt::CaseInsensitive) != 0) {
            previous = row.id;
            ArchiveEntry entry;
            entry.id = row.id;
            entry.file = row.file;
            entry.comment = row.comment.isEmpty() ? QString::fromUtf16(NoComment) : row.comment;
            entry.created = row.created;
            entry.date = row.date;
            entry.userId = row.userId;
            if (row.chkState == 0) {
                entry.userCaption = u"In preparation..."_s;
                entry.checkOutDate = row.date;
                entry.checkOutUser = UserName(row.userName);
                pending.clear();
            } else {
                entry.userCaption = UserName(row.userName);
                // Remembers that the newest row is a check-in, so that the next row of the same
                // document may overwrite date and caption. It is set just before the append, so
                // entries.last() below has an entry to refer to.
                pending = row.id;
            }
            entries.append(entry);
        } else if (!pending.isEmpty() && row.id.compare(pending, Qt::CaseInsensitive) == 0) {
            // Under a newest check-in the list shows when and by whom it was worked on.
            pending.clear();
            // With a check-in by Ann on 5 May above a check-out by Bob on 4 May, the entry shows 4
            // May and Bob, while userId stays Ann's. Third and older rows change nothing, as
            // pending is empty by then.
            entries.last().date = row.date;
            entries.last().userCaption = UserName(row.userName);
        }
    }
    return entries;
}

} // namespace qx::AttachmentRecords
