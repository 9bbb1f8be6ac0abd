// Removing the containers of archive entries whose elements were deleted for good.
#pragma once

#include <QStringList>

namespace qx {

struct MemoSession;

namespace ArchiveFiles {

// Runs after a deletion is committed: the entries went with their elements and left their
// containers' keys in <T>_ArchGone; each entry's files (its containers, and the temporaries of
// check-ins that were cut off) are deleted and its key forgotten. memoIds
// names the deleted elements; keys left by earlier deletions that could not remove their files
// are tried again. Without an archive root nothing is touched. A failure before the first file
// is reported as "Delete Archive Items"; a file that is missing or cannot go is skipped.
void DeleteArchiveFiles(MemoSession &session, const QStringList &memoIds);

} // namespace ArchiveFiles
} // namespace qx
