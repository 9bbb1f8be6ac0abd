// The short description of an element (column KInf of the memo table): read and stored by the
// details panel's description tab.
#pragma once

#include <QString>

namespace qx {

struct MemoSession;

namespace ElementDescription {

// The description; empty for NULL. Raises when the element is gone (no row).
QString Read(MemoSession &session, const QString &elementId);

// Stores text without its leading and trailing blanks; nothing else of the row changes (the
// last-edit stamp stays). editRight is the session's edit right on the element when its
// description was shown (rEdit); without it nothing is written and the result is false, whatever
// state the box was in. Raises DatabaseError.
bool Save(MemoSession &session, const QString &elementId, const QString &text, bool editRight);

} // namespace ElementDescription
} // namespace qx
