/*
 * Builds one SELECT over the session's memo table and turns each row it yields into a match.
 * Statement text and parameters grow in step: the tag's placeholder comes first, the rights
 * filter's after it, and the values are bound in that same order.
 */
#include "TagMatches.h"

#include <core/TagsFile.h>
#include <database/ElementRights.h>
#include <memosession/MemoSession.h>
#include <memosession/UserSettingsRow.h>
#include <platform/ado/Command.h>
#include <platform/ado/Recordset.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::TagMatches {

namespace ado = platform::ado;

QList<Match> Read(MemoSession &session, int tag)
{
    const QString &T = session.MemoTable;
    // For tag 0 the lower bound is written into the text and leaves no placeholder, so no tag is
    // bound below. Subtracting 1 lets the strict comparison still include FirstTag itself.
    QString sql = u"SELECT ID,Titel,Typ,Tag FROM %1 WHERE Tag"_s.arg(T)
                  + (tag == 0 ? u">%1"_s.arg(TagsFile::FirstTag - 1) : u"=?"_s)
                  + u" AND Del IS NULL"_s;
    // Titles of elements the user may not read stay on the server.
    ElementRights::RightsHolder reader;
    if (session.IsSQLDB) {
        reader = {session.UserID, UserSettingsRow::ReadUserGroups(session)};
        sql += u" AND ID IN ("_s + ElementRights::IDFilter(T, ElementRights::Right::Read, reader)
               + u")"_s;
    }
    ado::Command matches(*session.DB, sql);
    if (tag != 0)
        matches.Parameters(matches.Append(ado::adSmallInt)).Value = tag;
    if (session.IsSQLDB)
        ElementRights::BindHolder(matches, reader);
    QList<Match> rows;
    for (ado::Recordset rs = matches.Execute(); !rs.IsEOF(); rs.MoveNext())
        rows.append({rs.Value(0).toString(),
                     rs.Value(1).toString(),
                     rs.Value(2).toInt(),
                     rs.Value(3).toInt()});
    return rows;
}

} // namespace qx::TagMatches
