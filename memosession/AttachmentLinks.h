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

} // namespace AttachmentLinks
} // namespace qx
