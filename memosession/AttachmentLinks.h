// The attachment links of a memo in a memo file: rows of the family's "_Links" table that name
// files and folders of the file system.
#pragma once

#include <QStringList>

namespace qx {

struct MemoSession;

namespace AttachmentLinks {

// One new link row per path for the memo memoId, in the order given, all or none in one
// transaction. While Global::RelatPath is on, a path is stored relative to the memo file's
// folder. Raises the database's error with nothing written, and refuses a table family or a
// memo id that is not of our own form.
void AddFileLinks(MemoSession &session, const QString &memoId, const QStringList &paths);

// A link row's stored value (its "Pfad" column): the path, then "|" and the comment when it
// has one. A file name may hold "|" itself: a path that does, or that begins with "{", and a
// comment that holds "|" are stored as a JSON object {"path": ..., "comment": ...}, which no
// value of the plain form is, so that rows of either form read back as they were written.
QString StoredValue(const QString &path, const QString &comment);

struct StoredLink
{
    QString path;
    QString comment;
    // False without a comment, and for a plain value whose comment held "|" (that form cannot
    // tell where the comment began).
    bool hasComment = false;
};
StoredLink ReadStoredValue(const QString &value);

} // namespace AttachmentLinks
} // namespace qx
