/*
 * Gives the rights in one of two ways: without a server the full set, where the root is marked as
 * such, and on a server the result of an Evaluator fed with the user and his groups.
 */
#include "SessionRights.h"

#include "PassOver.h"

#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <memosession/UserSettingsRow.h>

namespace qx {

ElementRights::UserRights SessionRights(MemoSession &session, const QString &elementId)
{
    if (!session.IsSQLDB)
        return ElementRights::UserRights::all(
                elementId.compare(MemoSchema::RootID, Qt::CaseInsensitive) == 0);
    // Stays at its default when reading the groups or evaluating fails.
    ElementRights::UserRights rights;
    PassOver([&] {
        ElementRights::Evaluator evaluator(*session.DB,
                                           session.MemoTable,
                                           {session.UserID,
                                            UserSettingsRow::ReadUserGroups(session)},
                                           /*isSQLDB*/ true);
        rights = evaluator.Evaluate(elementId);
    });
    return rights;
}

} // namespace qx
