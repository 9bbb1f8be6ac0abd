/*
 * Reads, checks and replaces the single expiry of an element, and words a number of days for
 * display. Write repeats the MaySet check inside its transaction, then deletes the old row and
 * inserts the new one, so that a change is always a full replacement.
 */
#include "ExpiryStore.h"

#include "BoundCommand.h"

#include <database/ElementRights.h>
#include <database/InTransaction.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <memosession/UserSettingsRow.h>
#include <platform/ado/Connection.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace platform::ado;
using details::execute;
using details::select;

ExpiryStore::ExpiryStore(MemoSession &session)
    : m_session(session)
    , T(session.MemoTable)
{}

std::optional<ExpiryRow> ExpiryStore::Read(const QString &elementId) const
{
    const Recordset rs = select(*m_session.DB,
                                u"SELECT %1_Verfall.Verfall, %1_Verfall.Aktion, %1_Verfall.Stamp, "
                                u"%1_Verfall.VInf, Benutzer.Fullname FROM Benutzer INNER JOIN "
                                u"%1_Verfall ON Benutzer.ID=%1_Verfall.UserID WHERE MemoID=?"_s.arg(T),
                                {{adGUID, elementId}});
    if (rs.IsEOF())
        return std::nullopt;
    // The query returns Stamp before VInf but the struct holds them the other way round, hence
    // index 3 before 2.
    return ExpiryRow{rs.Value(0).toInt(),
                     rs.Value(1).toInt(),
                     rs.Value(3).toString(),
                     rs.Value(2).toDateTime(),
                     rs.Value(4).toString()};
}

bool ExpiryStore::MaySet(const QString &elementId) const
{
    if (elementId.isEmpty() || elementId == MemoSchema::RootID || elementId == MemoSchema::TrashID)
        return false;
    // File databases need no further right; only the server branch reads the user's groups and
    // evaluates the delete right.
    if (!m_session.IsSQLDB)
        return true;
    ElementRights::RightsHolder holder{m_session.UserID, UserSettingsRow::ReadUserGroups(m_session)};
    ElementRights::Evaluator rights(*m_session.DB, T, holder, /*isSQLDB*/ true);
    return rights.MayDeleteAll({elementId});
}

ExpiryStore::Written ExpiryStore::Write(const QString &elementId,
                                        const std::optional<ExpiryRow> &row) const
{
    return inTransaction(*m_session.DB, [&] {
        // Checked where it is written as well: the dialog is not the only way here.
        if (!MaySet(elementId))
            return Written::Refused;
        // Runs for both cases: it clears the way for the new row, or is the whole job when row is
        // nullopt. Removed is therefore returned even if there was no expiry.
        execute(*m_session.DB,
                u"DELETE FROM %1_Verfall WHERE MemoID=?"_s.arg(T),
                {{adGUID, elementId}});
        if (!row)
            return Written::Removed;
        // An empty note is no note: the column stays NULL.
        const int written = execute(*m_session.DB,
                                    u"INSERT INTO %1_Verfall (MemoID,UserID,Verfall,Aktion,VInf) "
                                    u"VALUES (?,?,?,?,?)"_s.arg(T),
                                    {{adGUID, elementId},
                                     {adGUID, m_session.UserID},
                                     {adInteger, row->Verfall},
                                     {adSmallInt, row->Aktion},
                                     {adVarWChar, row->VInf.isEmpty() ? QVariant() : row->VInf}});
        // Leaving by exception keeps the DELETE above from being committed alone, which would lose
        // the old expiry.
        if (written != 1) {
            AdoError notWritten;
            notWritten.Number = E_FAIL;
            notWritten.Description = u"The expiry row was not written."_s;
            throw DatabaseError(notWritten);
        }
        return Written::Set;
    });
}

namespace Expiry {

QString Span(int days)
{
    // Only these exact counts have their own wording: 7 gives "for a week", but 8 falls through to
    // "8 days".
    switch (days) {
    case 0:
        return u"until today"_s;
    case 1:
        return u"until tomorrow"_s;
    case 2:
        return u"until the day after tomorrow"_s;
    case 7:
        return u"for a week"_s;
    case 14:
        return u"two weeks"_s;
    case 21:
        return u"three weeks"_s;
    case 28:
        return u"four weeks"_s;
    case 365:
        return u"for a year"_s;
    default:
        break;
    }
    // Fifty years hold at most 13 leap days, and 50 * 365 + 13 = 18263, so 18264 days is the first
    // count that is surely more.
    if (days >= 18264)
        return u"for over 50 years"_s;
    return QString::number(days) + u" days"_s;
}

} // namespace Expiry
} // namespace qx
