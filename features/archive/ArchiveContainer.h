// Where an archive entry's zip container lies: the one rule that every writer, reader and
// deleter of containers uses.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qx::ArchiveContainer {

// root (Global::ArchNetPath), then the database number in five digits, then the entry's
// creation month as "yymm", each followed by "/". "\" in root counts as "/".
QString containerFolder(const QString &root, const QString &dbId, const QDateTime &createDate);

// The 32 hex digits of the entry id (braces and dashes gone), a point and the extension of
// fileName in lower case; "" when entryId is no GUID text.
QString containerFileName(const QString &entryId, const QString &fileName);

// containerFolder + containerFileName; "" when either part cannot be formed.
QString containerPath(const QString &root,
                      const QString &dbId,
                      const QDateTime &createDate,
                      const QString &entryId,
                      const QString &fileName);

// A later version is written beside the entry's container under a name of its own: the
// entry's 32 hex digits, "-", those of the check-in (history row) that stored it, then the
// extension as containerFileName has it. "" when either id is no GUID text.
QString versionFileName(const QString &entryId, const QString &fileName, const QString &checkInId);

// The container that holds the version checked in by checkInId (the entry's newest check-in):
// its own file when that exists, otherwise the entry's first container (containerPath), which
// holds the first version and any version an earlier program stored.
QString currentContainerPath(const QString &root,
                             const QString &dbId,
                             const QDateTime &createDate,
                             const QString &entryId,
                             const QString &fileName,
                             const QString &checkInId);

// For the attachment list, which reads no check-in ids: the entry's first container when it
// exists, otherwise one of its later versions; containerPath when there is none.
QString anyContainerPath(const QString &root,
                         const QString &dbId,
                         const QDateTime &createDate,
                         const QString &entryId,
                         const QString &fileName);

// Every file of the entry in its folder, containers and temporaries alike (their names begin
// with the entry's hex digits, or a point and them).
QStringList entryFiles(const QString &folder, const QString &entryId);

} // namespace qx::ArchiveContainer
