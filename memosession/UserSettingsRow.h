// The user's settings row in Benutzer: found by login or created with the defaults, the view
// settings it holds, and the session number that marks this window's session as the current one.
#pragma once

#include "MemoPageSetup.h"

#include <QString>
#include <QStringList>

namespace qx {

struct MemoSession;

namespace UserSettingsRow {

// Defaults of a new row.
inline constexpr int DefaultTreeWidth = 3345;
QString DefaultPageSize();
QString DefaultPageSizeGrd();
QString DefaultPageSizeCode();

// Finds login's row on session.DB (or creates it with the defaults), loads its values into the
// session, makes the session number and writes it into the row. Returns the user's id; "" when
// the look-up failed or the new row could not be stored (reported as "Read the User Settings").
QString LoadUserSettings(MemoSession &session, const QString &login);

// "SAVE" (any letter case) writes the tree pane width into Benutzer.Setting of the session's
// user; any other text is a stored setting whose first field is the tree width (the empty text:
// the default). Failures are ignored.
void UserSetting(MemoSession &session, const QString &text);

// A fresh session number: positive, from the system's random source.
qint32 MakeSessionNumber();

// Stores the user's standard page set-up of a memo kind: Benutzer.PageSize (text memos),
// PageSizeGrd or PageSizeCode. Raises on failure.
void StorePageStandard(MemoSession &session, MemoPageSetup::PageDialog kind, const QString &value);

// Stores the user's search scope (0 to 7, the entry of "Search in:") in Benutzer.SuchOption.
// Raises on failure.
void StoreSuchOption(MemoSession &session, int scope);

// Store the text editor's view mode (Benutzer.ViewMode: 2 page view, 3 or 0 normal view) and
// the normal view's wrap mode (Benutzer.TextWrap: 3 wrap, 0 none). Raise on failure.
void StoreViewMode(MemoSession &session, int viewMode);
void StoreTextWrap(MemoSession &session, int textWrap);

// The user's group ids on a server (Benutzer_Gruppen), in the order the server returns them.
QStringList ReadUserGroups(MemoSession &session);

} // namespace UserSettingsRow
} // namespace qx
