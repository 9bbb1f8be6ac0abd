/*
 * Answers false at once for a writable session; on a read-only one it shows ReadOnlyReason in a
 * message box, then answers true so that the caller stops.
 */
#include "ReadOnlyRefusal.h"

#include <core/GlobalMessages.h>
#include <memosession/MemoSession.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::ReadOnlyRefusal {

bool Refused(const MemoSession &session)
{
    if (!session.isReadOnly())
        return false;
    Global::ShowMsg(u"The memo database is open read-only: "_s + session.ReadOnlyReason
                            + u".\r\rNothing in it can be changed."_s,
                    /*vbInformation*/ 64,
                    u"Read-only"_s);
    return true;
}

} // namespace qx::ReadOnlyRefusal
