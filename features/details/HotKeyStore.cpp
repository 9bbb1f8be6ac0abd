/*
 * Keeps a user's hot key for an element in the database and reports what a save did. Save looks
 * for the existing row, refuses a combination that another element holds, and then inserts,
 * updates or deletes. Its result goes into Announcement, which turns it into the text for Tapper.
 * Reading and writing concern the session's user only, whereas the search for a taken combination
 * also covers global rows of other owners.
 */
#include "HotKeyStore.h"

#include "BoundCommand.h"

#include <memosession/MemoSession.h>
#include <platform/ado/Connection.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace platform::ado;
using details::execute;
using details::select;

// The session must outlive the store, which keeps a reference to it; the table prefix is copied.
HotKeyStore::HotKeyStore(MemoSession &session)
    : m_session(session)
    , T(session.MemoTable)
{}

std::optional<HotKeyRow> HotKeyStore::Read(const QString &elementId) const
{
    const Recordset rs = select(*m_session.DB,
                                u"SELECT KeyA,KeyB,Format,TColor FROM %1_TP WHERE OwnerID=? AND "
                                u"MemoID=?"_s.arg(T),
                                {{adGUID, m_session.UserID}, {adGUID, elementId}});
    if (rs.IsEOF())
        return std::nullopt;
    // A NULL colour has to become -1, automatic, because toInt would turn it into 0, which is
    // black.
    return HotKeyRow{rs.Value(0).toInt(),
                     rs.Value(1).toInt(),
                     rs.Value(2).toInt(),
                     rs.Value(3).isNull() ? -1 : rs.Value(3).toInt()};
}

bool HotKeyStore::isTaken(const QString &elementId, const HotKeyRow &row) const
{
    // Without a modifier there is no combination to collide with.
    if (row.KeyA <= 0)
        return false;
    // The element itself is left out, so saving it again with unchanged keys is no collision.
    // COUNT delivers a row even when nothing matches, hence no test for the end.
    return select(*m_session.DB,
                  u"SELECT COUNT(*) FROM %1_TP WHERE KeyA=? AND KeyB=? AND MemoID<>? AND "
                  u"(OwnerID=? OR IsGlobal<>0)"_s.arg(T),
                  {{adInteger, row.KeyA},
                   {adInteger, row.KeyB},
                   {adGUID, elementId},
                   {adGUID, m_session.UserID}})
                   .Value(0)
                   .toInt()
           > 0;
}

HotKeyStore::Saved HotKeyStore::Save(const QString &elementId,
                                     const std::optional<HotKeyRow> &row) const
{
    // Decides between insert and update, and whether a removal has anything to delete.
    const bool exists = !select(*m_session.DB,
                                u"SELECT MemoID FROM %1_TP WHERE OwnerID=? AND MemoID=?"_s.arg(T),
                                {{adGUID, m_session.UserID}, {adGUID, elementId}})
                                 .IsEOF();
    if (!row) {
        if (!exists)
            return Saved::Nothing;
        execute(*m_session.DB,
                u"DELETE FROM %1_TP WHERE OwnerID=? AND MemoID=?"_s.arg(T),
                {{adGUID, m_session.UserID}, {adGUID, elementId}});
        return Saved::Removed;
    }
    // Placed after the removal, which cannot collide, and before both writes, so a refused
    // combination leaves the old row as it was.
    if (isTaken(elementId, *row))
        return Saved::Taken;
    if (!exists) {
        execute(*m_session.DB,
                u"INSERT INTO %1_TP (MemoID,OwnerID,KeyA,KeyB,Format,TColor) VALUES (?,?,?,?,?,?)"_s
                        .arg(T),
                {{adGUID, elementId},
                 {adGUID, m_session.UserID},
                 {adInteger, row->KeyA},
                 {adInteger, row->KeyB},
                 {adSmallInt, row->Format},
                 {adInteger, row->TColor}});
        return Saved::Inserted;
    }
    // Values are bound by position, so the two ids come last here but first in the insert.
    // IsGlobal is not among the columns and keeps its value.
    execute(*m_session.DB,
            u"UPDATE %1_TP SET KeyA=?,KeyB=?,Format=?,TColor=? WHERE OwnerID=? AND MemoID=?"_s.arg(T),
            {{adInteger, row->KeyA},
             {adInteger, row->KeyB},
             {adSmallInt, row->Format},
             {adInteger, row->TColor},
             {adGUID, m_session.UserID},
             {adGUID, elementId}});
    return Saved::Updated;
}

// The row is not looked at for a removal, Nothing or Taken.
QString HotKeyStore::Announcement(const QString &elementId, Saved saved, const HotKeyRow &row)
{
    switch (saved) {
    case Saved::Removed:
        return elementId + u"|D|0|0"_s;
    case Saved::Inserted:
        // arg works on the literal alone, before the id is joined to it, so the id's text is not
        // searched for placeholders. Shift + Alt + F1 gives the id followed by "|I|5|112".
        return elementId + u"|I|%1|%2"_s.arg(row.KeyA).arg(row.KeyB);
    case Saved::Updated:
        return elementId + u"|U|%1|%2"_s.arg(row.KeyA).arg(row.KeyB);
    // Neither of these wrote anything, so there is nothing to tell.
    case Saved::Nothing:
    case Saved::Taken:
        break;
    }
    return {};
}

} // namespace qx
