/*
 * Reads an archive entry's state from its history rows and adds the row that checks it out. The
 * queries for a newest row share NewestFirst, so they agree on which row that is. NewestCheckInOf
 * only builds SQL text, which NewestCheckInId runs for a single entry. CheckOutEntry locks the
 * entry, decides on the result of Newest and writes, all in one transaction.
 */
#include "ArchiveHistory.h"
#include "AttachmentRecords.h"

#include <database/InTransaction.h>
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::ArchiveHistory {

namespace ado = platform::ado;

QString NewestFirst(const QString &memoTable)
{
    return u"ORDER BY %1_ArchHis.Datum DESC, %1_ArchHis.Seq DESC"_s.arg(memoTable);
}

std::optional<State> Newest(ado::Connection &db, const QString &memoTable, const QString &archId)
{
    // The RIGHT JOIN keeps history rows whose user was deleted. An inner join would drop such a
    // row and an older one would pass for the newest, so an entry that is checked out could look
    // checked in.
    const ado::Recordset rs = ado::ExecuteWith(
            db,
            u"SELECT %1_ArchHis.ID, %1_ArchHis.ChkState, %1_ArchHis.Datum, Benutzer.ID, "
            u"Benutzer.Fullname FROM Benutzer RIGHT JOIN %1_ArchHis ON "
            u"Benutzer.ID=%1_ArchHis.UserID "
            u"WHERE %1_ArchHis.ArchID=? "_s.arg(memoTable)
                    + NewestFirst(memoTable) + u" LIMIT 1"_s,
            {archId});
    if (rs.IsEOF())
        return std::nullopt;
    State state;
    state.id = rs.Value(0).toString();
    state.checkedIn = rs.Value(1).toInt() != 0;
    state.date = rs.Value(2).toDateTime();
    state.userId = rs.Value(3).toString();
    state.userName = AttachmentRecords::UserName(rs.Value(4).toString());
    return state;
}

QString NewestCheckInOf(const QString &memoTable, const QString &archIdTerm)
{
    // Check-outs are skipped: after check-in A, check-in B and check-out C the result is B, the
    // version last stored. archIdTerm becomes part of the SQL as it stands, so it must be a column
    // or "?", not a value.
    return u"(SELECT %1_ArchHis.ID FROM %1_ArchHis WHERE %1_ArchHis.ArchID=%2 AND "
           u"%1_ArchHis.ChkState<>0 "_s.arg(memoTable, archIdTerm)
           + NewestFirst(memoTable) + u" LIMIT 1)"_s;
}

QString NewestCheckInId(ado::Connection &db, const QString &memoTable, const QString &archId)
{
    // A SELECT of a subquery returns one row even when no check-in matches; its value is then
    // NULL.
    const ado::Recordset rs = ado::ExecuteWith(db,
                                               u"SELECT "_s + NewestCheckInOf(memoTable, u"?"_s),
                                               {archId});
    return rs.IsEOF() ? QString() : rs.Value(0).toString();
}

CheckOut CheckOutEntry(ado::Connection &db,
                       const QString &memoTable,
                       const QString &archId,
                       const QString &userId)
{
    return inTransaction(db, [&] {
        CheckOut outcome;
        // The lock comes before Newest is read. In the other order two callers could both see a
        // check-in before either had written its check-out.
        const ado::Recordset entry
                = ado::ExecuteWith(db,
                                   u"SELECT ID FROM %1_Arch WHERE ID=? FOR UPDATE"_s.arg(memoTable),
                                   {archId});
        if (entry.IsEOF())
            return outcome;
        const std::optional<State> newest = Newest(db, memoTable, archId);
        if (!newest)
            return outcome;
        outcome.state = *newest;
        // The holder is not compared with userId, so a user who already has the entry checked out
        // gets Held as well.
        if (!newest->checkedIn) {
            outcome.result = CheckOutResult::Held;
            return outcome;
        }
        // Datum and Seq are not given and are left to the database; the new row's place as the
        // newest depends on them. outcome.state still describes the check-in found before, not
        // this row.
        ado::ExecuteWith(db,
                         u"INSERT INTO %1_ArchHis(ID,ArchID,UserID,ChkState) VALUES(?,?,?,0)"_s.arg(
                                 memoTable),
                         {MemoSchema::NewGuid(), archId, userId});
        outcome.result = CheckOutResult::CheckedOut;
        return outcome;
    });
}

} // namespace qx::ArchiveHistory
