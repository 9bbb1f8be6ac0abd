// Where an archive entry's zip container lies: the one rule that every writer, reader and
// deleter of containers uses.
#pragma once

#include <QDateTime>
#include <QString>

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

} // namespace qx::ArchiveContainer
