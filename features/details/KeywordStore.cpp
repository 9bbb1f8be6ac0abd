/*
 * Manages the keywords of a memo database in two tables, one listing keywords by id and name, the
 * other linking elements to them. AssignedNames and All read across both; Assign and Unassign
 * change links, while Add, Rename and Delete change the list. No statement filters by user, so a
 * renamed keyword is renamed for every element that carries it.
 */
#include "KeywordStore.h"

#include "BoundCommand.h"

#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Connection.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace platform::ado;
using details::execute;
using details::select;

// Holds a reference to the session, which must outlive the store, and a copy of the table prefix.
KeywordStore::KeywordStore(MemoSession &session)
    : m_session(session)
    , T(session.MemoTable)
{}

QStringList KeywordStore::AssignedNames(const QString &elementId) const
{
    QStringList names;
    // The inner join gives one name per link. No order is requested, so the sequence is up to the
    // database.
    for (Recordset rs = select(*m_session.DB,
                               u"SELECT %1_KWList.Bez FROM %1_KWList INNER JOIN %1_Keywords ON "
                               u"%1_KWList.ID=%1_Keywords.KeyID WHERE %1_Keywords.MemoID=?"_s.arg(T),
                               {{adGUID, elementId}});
         !rs.IsEOF();
         rs.MoveNext())
        names << rs.Value(0).toString();
    return names;
}

QList<KeywordStore::Keyword> KeywordStore::All(const QString &elementId) const
{
    QList<Keyword> keywords;
    // The element is filtered inside the subquery so that the left join still returns every
    // keyword, with a NULL KeyID for those not assigned. As a condition on the whole query it
    // would drop just those.
    for (Recordset rs = select(*m_session.DB,
                               u"SELECT %1_KWList.ID, %1_KWList.Bez, K.KeyID FROM %1_KWList "
                               u"LEFT JOIN (SELECT KeyID FROM %1_Keywords WHERE MemoID=?) K ON "
                               u"%1_KWList.ID=K.KeyID"_s.arg(T),
                               {{adGUID, elementId}});
         !rs.IsEOF();
         rs.MoveNext())
        keywords.append({rs.Value(0).toString(), rs.Value(1).toString(), !rs.Value(2).isNull()});
    return keywords;
}

void KeywordStore::Assign(const QString &elementId, const QString &keywordId) const
{
    // Does not ask whether the link exists already; the third value of each entry from All tells
    // that.
    execute(*m_session.DB,
            u"INSERT INTO %1_Keywords (MemoID, KeyID) VALUES (?, ?)"_s.arg(T),
            {{adGUID, elementId}, {adGUID, keywordId}});
}

void KeywordStore::Unassign(const QString &elementId, const QString &keywordId) const
{
    execute(*m_session.DB,
            u"DELETE FROM %1_Keywords WHERE MemoID=? AND KeyID=?"_s.arg(T),
            {{adGUID, elementId}, {adGUID, keywordId}});
}

QString KeywordStore::Add(const QString &name) const
{
    // The id is created here rather than by the database, so it can be returned without reading
    // the row back.
    const QString id = MemoSchema::NewGuid();
    execute(*m_session.DB,
            u"INSERT INTO %1_KWList (ID, Bez) VALUES (?, ?)"_s.arg(T),
            {{adGUID, id}, {adVarWChar, name}});
    return id;
}

bool KeywordStore::Rename(const QString &keywordId, const QString &name) const
{
    // An id names one keyword, so any count but 1 is a failure, for example 0 for a keyword
    // deleted meanwhile.
    return execute(*m_session.DB,
                   u"UPDATE %1_KWList SET Bez=? WHERE ID=?"_s.arg(T),
                   {{adVarWChar, name}, {adGUID, keywordId}})
           == 1;
}

// Looks for links from any element, not from a particular one; a single row is enough.
bool KeywordStore::IsAssigned(const QString &keywordId) const
{
    return !select(*m_session.DB,
                   u"SELECT KeyID FROM %1_Keywords WHERE KeyID=?"_s.arg(T),
                   {{adGUID, keywordId}})
                    .IsEOF();
}

void KeywordStore::Delete(const QString &keywordId) const
{
    // Removes the list entry only and leaves the link table alone; IsAssigned tells beforehand
    // whether links exist.
    execute(*m_session.DB,
            u"DELETE FROM %1_KWList WHERE ID=?"_s.arg(T),
            {{adGUID, keywordId}});
}

} // namespace qx
