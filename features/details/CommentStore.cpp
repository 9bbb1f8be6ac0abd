/*
 * Reads and writes the comment rows of one memo database, with the table name built from the
 * session's MemoTable and the values bound as parameters. The list query is prepared once in the
 * constructor and run again for each element, while the other methods build their statement per
 * call. Changing and deleting report through the affected row count whether the row belonged to
 * the session's user.
 */
#include "CommentStore.h"

#include "BoundCommand.h"

#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/VBStrings.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace platform::ado;
using details::execute;
using details::select;

namespace {

// A user without a row in Benutzer is named so in both kinds of database.
const QString UnknownUser = u"<Unknown>"_s;

// The outer joins deliver NULL where no user row matches.
QString nameOf(const QVariant &value)
{
    return value.isNull() ? UnknownUser : value.toString();
}

} // namespace

CommentStore::CommentStore(MemoSession &session)
    : m_session(session)
    , T(session.MemoTable)
{
    // A table name cannot be bound, so arg puts it in for every %1; only the element id stays a
    // parameter, filled by List.
    m_list = std::make_unique<Command>(
            *session.DB,
            u"SELECT %1_Com.ID, %1_Com.FirstUsr, Benutzer.Fullname, %1_Com.FirstEdit, %1_Com.CInf "
            u"FROM %1_Com LEFT OUTER JOIN Benutzer ON (%1_Com.FirstUsr=Benutzer.ID) "
            u"WHERE %1_Com.MemoID=? ORDER BY %1_Com.FirstEdit"_s.arg(T));
    m_list->Append(adGUID, 0, u"@MemoID"_s);
}

CommentStore::~CommentStore() = default;

QList<CommentStore::Listed> CommentStore::List(const QString &elementId)
{
    QList<Listed> comments;
    // Must be set before each Execute, since the shared command keeps the previous element's id.
    m_list->Parameters(u"@MemoID"_s).Value = elementId;
    for (Recordset rs = m_list->Execute(); !rs.IsEOF(); rs.MoveNext())
        comments.append({rs.Value(0).toString(),
                         rs.Value(1).toString(),
                         nameOf(rs.Value(2)),
                         rs.Value(3).toDateTime().date(),
                         rs.Value(4).toString()});
    return comments;
}

std::optional<CommentStore::Stored> CommentStore::Read(const QString &commentId) const
{
    // Benutzer is joined twice, the second time as LastBen, so that creator and last editor each
    // get their own name. Left joins keep the comment readable when either user row is missing.
    const Recordset rs
            = select(*m_session.DB,
                     u"SELECT %1_Com.CInf, %1_Com.FirstEdit, Benutzer.Fullname, %1_Com.LastEdit, "
                     u"LastBen.Fullname FROM (%1_Com LEFT JOIN Benutzer ON "
                     u"%1_Com.FirstUsr=Benutzer.ID) LEFT JOIN Benutzer LastBen ON "
                     u"%1_Com.LastUsr=LastBen.ID WHERE %1_Com.ID=?"_s.arg(T),
                     {{adGUID, commentId}});
    if (rs.IsEOF())
        return std::nullopt;
    return Stored{rs.Value(0).toString(),
                  rs.Value(1).toDateTime(),
                  nameOf(rs.Value(2)),
                  rs.Value(3).toDateTime(),
                  nameOf(rs.Value(4))};
}

QString CommentStore::Add(const QString &elementId, const QString &text) const
{
    // Trimmed before the test, so "   " returns an empty id without touching the database.
    const QString trimmed = platform::vb::Trim(text);
    if (trimmed.isEmpty())
        return {};
    const QString id = MemoSchema::NewGuid();
    // No time stamps are passed; FirstEdit and LastEdit are left to the table.
    execute(*m_session.DB,
            u"INSERT INTO %1_Com (ID,MemoID,CInf,FirstUsr,LastUsr) VALUES (?,?,?,?,?)"_s.arg(T),
            {{adGUID, id},
             {adGUID, elementId},
             {adVarWChar, trimmed},
             {adGUID, m_session.UserID},
             {adGUID, m_session.UserID}});
    return id;
}

bool CommentStore::Update(const QString &commentId, const QString &text) const
{
    // The values follow the order of the "?" marks, so the user id appears twice: first as the new
    // LastUsr, last as the author condition.
    return execute(*m_session.DB,
                   u"UPDATE %1_Com SET CInf=?, LastEdit=?, LastUsr=? WHERE ID=? AND FirstUsr=?"_s
                           .arg(T),
                   {{adVarWChar, platform::vb::Trim(text)},
                    {adDate, QDateTime::currentDateTime()},
                    {adGUID, m_session.UserID},
                    {adGUID, commentId},
                    {adGUID, m_session.UserID}})
           > 0;
}

bool CommentStore::Delete(const QString &commentId) const
{
    return execute(*m_session.DB,
                   u"DELETE FROM %1_Com WHERE ID=? AND FirstUsr=?"_s.arg(T),
                   {{adGUID, commentId}, {adGUID, m_session.UserID}})
           > 0;
}

} // namespace qx
