/*
 * Reads and writes one user's favourites with bound SQL commands. Only the table name is put into
 * the SQL text; ids, names and type codes travel as parameters. Each statement carries the
 * session's user id, which keeps the rows of other users out of reach.
 */
#include "FavouriteStore.h"

#include "BoundCommand.h"

#include <memosession/MemoSession.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/VBStrings.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace platform::ado;
using details::execute;
using details::select;

namespace {

// Applied by CleanName alone: Add and Rename store the name as they get it.
constexpr int NameLength = 254;

} // namespace

// The session is held by reference and must outlive the store. The table prefix is copied now,
// while connection and user id are read at each call.
FavouriteStore::FavouriteStore(MemoSession &session)
    : m_session(session)
    , T(session.MemoTable)
{}

QList<FavouriteStore::Favourite> FavouriteStore::List() const
{
    QList<Favourite> favourites;
    for (Recordset rs = select(*m_session.DB,
                               u"SELECT MemoID,Typ,Bez FROM %1_Fav WHERE OwnerID=? ORDER BY Bez"_s
                                       .arg(T),
                               {{adGUID, m_session.UserID}});
         !rs.IsEOF();
         rs.MoveNext())
        favourites.append({rs.Value(0).toString(), rs.Value(1).toInt(), rs.Value(2).toString()});
    return favourites;
}

std::optional<QString> FavouriteStore::NameOf(const QString &memoId) const
{
    const Recordset rs = select(*m_session.DB,
                                u"SELECT Bez FROM %1_Fav WHERE MemoID=? AND OwnerID=?"_s.arg(T),
                                {{adGUID, memoId}, {adGUID, m_session.UserID}});
    if (rs.IsEOF())
        return std::nullopt;
    return rs.Value(0).toString();
}

void FavouriteStore::Add(const QString &memoId, int typ, const QString &name) const
{
    // A plain insert without a look for duplicates; Add2Favoriten asks NameOf first.
    execute(*m_session.DB,
            u"INSERT INTO %1_Fav (MemoID,OwnerID,Typ,Bez) VALUES (?,?,?,?)"_s.arg(T),
            {{adGUID, memoId}, {adGUID, m_session.UserID}, {adSmallInt, typ}, {adVarWChar, name}});
}

bool FavouriteStore::Remove(const QString &memoId) const
{
    return execute(*m_session.DB,
                   u"DELETE FROM %1_Fav WHERE MemoID=? AND OwnerID=?"_s.arg(T),
                   {{adGUID, memoId}, {adGUID, m_session.UserID}})
           > 0;
}

bool FavouriteStore::Rename(const QString &memoId, const QString &name) const
{
    return execute(*m_session.DB,
                   u"UPDATE %1_Fav SET Bez=? WHERE MemoID=? AND OwnerID=?"_s.arg(T),
                   {{adVarWChar, name}, {adGUID, memoId}, {adGUID, m_session.UserID}})
           > 0;
}

QString FavouriteStore::CleanName(const QString &name)
{
    QString clean = platform::vb::Trim(name);
    // The pair has to go before the lone CR, or its LF would stay behind: "A", CR, LF, "B" becomes
    // "AB".
    clean.remove(u"\r\n"_s);
    clean.remove(u'\r');
    // The cut comes last, so removed characters do not count towards the limit.
    return clean.left(NameLength);
}

} // namespace qx
