/*
 * Reads from the memo table what a folder offers for export, and the colour of a single element.
 * ChildrenOf composes one query from the allowed kinds and, on a server, the rights of the user
 * and his groups, then drops empty folders while it reads the rows. The values travel as
 * parameters in the order of their marks in the text, so a change to the SQL has to keep the
 * binding in step.
 */
#include "FolderElements.h"

#include <database/ElementRights.h>
#include <database/SqlDialect.h>
#include <platform/ado/Command.h>
#include <platform/ado/Recordset.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::FolderElements {

namespace {

// On a server: no rights row of a user or group at all, or one that gives the export right to
// the user or one of his groups.
QString exportFilter(const Source &source, const ElementRights::RightsHolder &holder)
{
    const QString rights = ElementRights::RightsTable(source.MemoTable);
    // Once a row names some user or group, the first branch fails, and a holder without an export
    // right of his own is shut out. Rows that name neither do not count there.
    return u" AND (NOT EXISTS (SELECT 1 FROM %1 R WHERE R.MemoID=%2.ID AND (R.UserID IS NOT NULL "
           u"OR R.GrpID IS NOT NULL)) OR EXISTS (SELECT 1 FROM %1 R WHERE R.MemoID=%2.ID AND "
           u"R.rExp<>0 AND %3))"_s.arg(rights,
                                       source.MemoTable,
                                       ElementRights::HolderCondition(u"R"_s, holder));
}

} // namespace

QList<Element> ChildrenOf(const Source &source, const QString &parentId)
{
    if (!source.DB)
        return {};
    const QString &T = source.MemoTable;
    const ElementRights::RightsHolder holder{source.UserID, source.UserGroups};
    const QString kinds = source.AllMemoKinds ? u"(%1.Typ<11 OR %1.Typ IN (15,18,21))"_s.arg(T)
                                              : u"%1.Typ<11"_s.arg(T);
    QString sql = u"SELECT %1.ID,%1.Typ,%1.Titel,%1.Clr,%2 FROM %1 WHERE %1.Parent=? AND %1.MPW "
                  u"IS NULL AND %3"_s.arg(T,
                                          SqlDialect::HasChildrenColumn(T, source.IsSQLDB),
                                          kinds);
    if (source.IsSQLDB)
        sql += exportFilter(source, holder);
    sql += u" ORDER BY %1.Pos"_s.arg(T);

    // The mark for Parent comes before those of the rights condition, so its parameter is appended
    // before BindHolder adds the holder's.
    platform::ado::Command query(*source.DB, sql);
    query.Append(platform::ado::adGUID);
    query.Parameters(0).Value = parentId;
    if (source.IsSQLDB)
        ElementRights::BindHolder(query, holder);

    QList<Element> children;
    for (platform::ado::Recordset rs = query.Execute(); !rs.IsEOF(); rs.MoveNext()) {
        Element e;
        e.ID = rs.Value(0).toString();
        e.Typ = rs.Value(1).toInt();
        e.Titel = rs.Value(2).toString();
        // A null colour stays unset, which differs from 0, a colour in its own right.
        if (!rs.Value(3).isNull())
            e.Clr = rs.Value(3).toInt();
        e.HasChildren = !rs.Value(4).isNull();
        // The column is built without the user or the kinds, so a folder may pass here and still
        // open empty.
        if (IsFolder(e.Typ) && !e.HasChildren)
            continue;
        children.append(e);
    }
    return children;
}

std::optional<int> ColourOf(const Source &source, const QString &id)
{
    if (!source.DB)
        return std::nullopt;
    platform::ado::Command query(*source.DB, u"SELECT Clr FROM %1 WHERE ID=?"_s.arg(source.MemoTable));
    query.Parameters(query.Append(platform::ado::adGUID)).Value = id;
    platform::ado::Recordset rs = query.Execute();
    // A missing element and one without a colour give the same answer, and the caller then sets
    // none.
    if (rs.IsEOF() || rs.Value(0).isNull())
        return std::nullopt;
    return rs.Value(0).toInt();
}

} // namespace qx::FolderElements
