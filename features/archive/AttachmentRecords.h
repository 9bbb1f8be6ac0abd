// What the attachment list shows for its rows: a file link's stored value read into name,
// comment and folder, the value a comment change stores, and the history rows of archived
// documents folded into one record per document.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace qx::AttachmentRecords {

// The comment column's text when a link or document has none.
inline constexpr char16_t NoComment[] = u"-";
// The location of a link stored as a bare file name.
inline constexpr char16_t SameFolder[] = u".\\";

// The stored path of a link as the file system takes it: a path with a drive, a scheme or a
// leading separator stands as it is, any other is resolved against databaseFolder. Empty when
// its ".." parts climb above the folder's root.
QString ResolvePath(const QString &storedPath, const QString &databaseFolder);

struct Link
{
    QString path;     // the stored path, the value's first part
    QString fileName; // the text after its last separator
    QString comment;  // "-" without one, and when an old row's comment held "|"
    QString location; // the stored path without its file name, or ".\"
    QString resolved; // where the file is looked for; empty when it cannot be resolved
    // The folder as the user knows it: the resolved file's folder with a trailing "/", or
    // location when the path cannot be resolved.
    QString shownLocation;
};
Link ReadLink(const QString &storedValue, const QString &databaseFolder);

// The value stored for a link with a new comment (empty: none): its location and file name as
// the list keeps them, with the comment (AttachmentLinks::StoredValue).
QString StoredValue(const QString &location, const QString &fileName, const QString &comment);

// The comment the comment dialog starts from: the placeholder "-" counts as none.
QString EditableComment(const QString &shownComment);

// One row of the archive query: a document with one of its history rows, newest first within
// a document.
struct HistoryRow
{
    QString id;
    QString file;
    QString comment;
    QDateTime created;
    QDateTime date;
    QString userName; // empty when the user row is gone
    int chkState = 0; // 0 checked out, else checked in
    QString userId;
};

struct ArchiveEntry
{
    QString id;
    QString file;
    QString comment; // "-" without one
    QDateTime created;
    QDateTime date;         // the newest row's, or the check-out's before a newest check-in
    QString userId;         // of the newest row
    QString userCaption;    // "In preparation..." while checked out, else a user name
    QDateTime checkOutDate; // null while checked in
    QString checkOutUser;   // who holds it checked out
    bool checkedOut() const { return checkOutDate.isValid(); }
};

// The user name a history row shows: "<deleted>" when its user is gone.
QString UserName(const QString &fullName);

// One entry per document in the order of the rows; ids are compared without regard to case.
QList<ArchiveEntry> FoldHistory(const QList<HistoryRow> &rows);

} // namespace qx::AttachmentRecords
