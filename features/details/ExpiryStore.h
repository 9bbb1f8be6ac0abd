// The expiry of an element (<MemoTable>_Verfall): the day after which the next opening of the
// memo database moves the element into the recycle bin or deletes it, who set it and why. The
// execution is the memo session's maintenance; this is the row as the expiry dialog keeps it.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qx {

struct MemoSession;

struct ExpiryRow
{
    int Verfall = 0; // day number (0 = 30 December 1899)
    int Aktion = 0;  // 0 into the recycle bin, 1 delete irrevocably
    QString VInf;    // the note; empty for none
    QDateTime Stamp; // when it was set (read only)
    QString Fullname; // who set it (read only)
};

class ExpiryStore final
{
public:
    explicit ExpiryStore(MemoSession &session);

    // The element's expiry with the full name of the user who set it; nullopt without one (or
    // when that user is gone). Raises DatabaseError.
    std::optional<ExpiryRow> Read(const QString &elementId) const;

    // Whether the session's user may give the element an expiry: never the root or the recycle
    // bin; on a server only with the delete right of the element, since an expiry deletes.
    // Raises DatabaseError.
    bool MaySet(const QString &elementId) const;

    enum class Written { Set, Removed, Refused };
    // Replaces the element's expiry by row, set by the session's user now (nullopt: removes
    // it), in one transaction: a failure leaves the old expiry. Raises DatabaseError, also when
    // the new row was not written.
    Written Write(const QString &elementId, const std::optional<ExpiryRow> &row) const;

private:
    MemoSession &m_session;
    QString T;
};

namespace Expiry {

// How long the element is kept, days from today: "until today", "for a week", "12 days", ...
QString Span(int days);

} // namespace Expiry
} // namespace qx
