// The state of an archive entry: its newest history row (a check-in or a check-out by a user),
// and the check-out that holds only when the entry is checked in at that moment.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qx::platform::ado {
class Connection;
}

namespace qx::ArchiveHistory {

// keep-in-sync: archive-history-order (database/ServerSchema.cpp)
// The order of an entry's history rows, newest first; Seq parts rows of the same Datum.
QString NewestFirst(const QString &memoTable);

struct State
{
    QString id; // of the history row
    bool checkedIn = false;
    QDateTime date;
    QString userId;   // empty when the user row no longer exists
    QString userName; // "<deleted>" then
};

// The newest history row of entry archId in <memoTable>_ArchHis; none when it has no rows.
std::optional<State> Newest(platform::ado::Connection &db,
                            const QString &memoTable,
                            const QString &archId);

// A subquery for the id of the newest check-in row of the entry that archIdTerm names (a column
// or "?"); that row names the entry's current container (ArchiveContainer::currentContainerPath).
QString NewestCheckInOf(const QString &memoTable, const QString &archIdTerm);

// The id of the entry's newest check-in row; "" when it has none.
QString NewestCheckInId(platform::ado::Connection &db,
                        const QString &memoTable,
                        const QString &archId);

enum class CheckOutResult {
    CheckedOut, // the check-out row is written
    Gone,       // the entry (or its whole history) no longer exists
    Held,       // it is checked out already; state names by whom
};

struct CheckOut
{
    CheckOutResult result = CheckOutResult::Gone;
    State state; // the newest row the decision was made on
};

// Checks entry archId out for userId when its newest row is a check-in. The entry row is locked
// for the transaction, so two workstations checking out at once leave one check-out.
CheckOut CheckOutEntry(platform::ado::Connection &db,
                       const QString &memoTable,
                       const QString &archId,
                       const QString &userId);

} // namespace qx::ArchiveHistory
