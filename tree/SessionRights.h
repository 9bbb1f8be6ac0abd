// The current user's rights on one element of a session's memo database, read when a command
// needs them: every right in a memo file, the rights rows on a server.
#pragma once

#include <database/ElementRights.h>

#include <QString>

namespace qx {

struct MemoSession;

// A query that fails grants nothing.
ElementRights::UserRights SessionRights(MemoSession &session, const QString &elementId);

} // namespace qx
