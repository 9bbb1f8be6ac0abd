// The steps of a memo window's set-up that need no window: binding the session to its
// database and user, the prepared commands, the maintenance and what the tree starts from.
#pragma once

#include "OpenedMemoDatabase.h"

#include <QString>

namespace qx {

struct MemoSession;

namespace MemoSessionSetup {

// Binds the session to the database, finds or creates the user's row (login), reads the
// remembered start element (server) and builds the prepared commands. The user's edit locks
// in this database stay (another program of the same login may hold them). Raises on failure; an empty user id raises too, so that no
// session goes on without a user.
void BindDatabase(MemoSession &session, OpenedMemoDatabase &database, const QString &login);

// The start-of-session maintenance with the setting "ClearTrash".
void RunMaintenance(MemoSession &session);

// The root element's title; raises when the root row is missing.
QString RootTitle(MemoSession &session);

// How the recycle-bin node shows: "Recycle Bin (n)" bold with picture 6 while the user has
// elements in it, else "Recycle Bin (Empty)" with picture 5.
struct BinState
{
    QString text;
    bool bold = false;
    int picture = 5;
};
BinState RecycleBinState(MemoSession &session);

// Forgets the remembered start element (the server's config row or the file's column).
void ForgetStartElement(MemoSession &session);

} // namespace MemoSessionSetup
} // namespace qx
