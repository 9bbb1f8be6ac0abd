/*
 * Asks the database whether the window's session is still the current one, but only on some
 * openings, paced by a counter in the session. The remembered status text is kept in the session
 * too.
 */
#include "SessionCheck.h"

#include "MemoSession.h"

#include <core/Global.h>
#include <platform/ado/Command.h>
#include <platform/runtime/ComError.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {
// Out of the counter's own reach, which ends at 3, so an expiry once found stays and is answered
// without a query.
constexpr quint8 ExpiredMark = 9;
}

SessionCheckResult CheckSession(MemoSession &s, const QString &context)
{
    // A read-only session wrote no session number that a later one could replace.
    if (s.isReadOnly())
        return SessionCheckResult::Current;
    // Stays Failed when the trapped code raises before an answer is there.
    SessionCheckResult result = SessionCheckResult::Failed;
    Global::Trap(context, [&] {
        if (!s.Commands.cmdSessionCheck)
            throw platform::ComError{91, u"Object variable not set"_s, context};
        const platform::ado::Recordset rs = s.Commands.cmdSessionCheck->Execute();
        result = rs.IsEOF() ? SessionCheckResult::Expired : SessionCheckResult::Current;
    });
    return result;
}

SessionCheckResult CountOpeningAndCheck(MemoSession &s, const QString &context)
{
    if (s.SessionCheckCount == ExpiredMark)
        return SessionCheckResult::Expired;
    // Counts 0, 1 and 2 pass and become 1, 2 and 3; the fourth opening finds 3 and checks. Current
    // starts again at 0, while Failed leaves 3, so the next opening checks again.
    if (s.SessionCheckCount <= 2) {
        ++s.SessionCheckCount;
        return SessionCheckResult::Current;
    }
    const SessionCheckResult result = CheckSession(s, context);
    if (result == SessionCheckResult::Current)
        s.SessionCheckCount = 0;
    else if (result == SessionCheckResult::Expired)
        s.SessionCheckCount = ExpiredMark;
    return result;
}

QString SetStatusMemoText(MemoSession &s, const QString &sTxt)
{
    if (sTxt != u"-.-")
        s.StatusMemoText = sTxt;
    return s.StatusMemoText;
}

} // namespace qx
