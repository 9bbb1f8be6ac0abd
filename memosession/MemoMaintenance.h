// The tidying a memo window does when it opens its database, before the tree is built: the
// user's recycle bin when he wants it emptied, and the expiries that are due.
#pragma once

#include <core/Hook.h>

#include <QStringList>

#include <functional>

namespace qx {

struct MemoSession;

namespace MemoMaintenance {

// Runs in one transaction on session.DB: with clearTrash the user's recycle bin is emptied;
// elements whose expiry day lies before session.ServerDatum are deleted (action 1) or moved into
// the recycle bin of the user who set the expiry (action 0), each with everything below it.
// On a server an expiry is carried out only where the user who set it may delete the element;
// the entries not carried out stay. Raises on failure, after rolling everything back.
void Run(MemoSession &session, bool clearTrash);

// The archive files of deleted server memos go after the deletion is committed; set by the
// archive feature.
inline Hook<void(MemoSession &session, const QStringList &memoIds)> DeleteArchiveFilesHook{
        "MemoMaintenance::DeleteArchiveFilesHook"};

} // namespace MemoMaintenance
} // namespace qx
