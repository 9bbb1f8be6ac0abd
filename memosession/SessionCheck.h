// Whether this window's login session is still the user's current one, and the memo status
// text that the window keeps for the main window's status pane.
#pragma once

#include <QString>

namespace qx {

struct MemoSession;

enum class SessionCheckResult {
    Current, // the user's row still holds this window's session number
    Expired, // a later session of the same user row replaced it
    Failed,  // the check itself failed (reported); never taken as an expiry
};

// Runs the session check command. A failure is reported with the given context.
SessionCheckResult CheckSession(MemoSession &session, const QString &context);

// The opening counter: every fourth opening checks. Returns what the check found, or Current
// when this opening does not check; Expired sets the counter to 9.
SessionCheckResult CountOpeningAndCheck(MemoSession &session, const QString &context);

// "-.-" shows the remembered text again without changing it; any other text is remembered.
// Returns the text the status pane is to show.
QString SetStatusMemoText(MemoSession &session, const QString &sTxt);

} // namespace qx
