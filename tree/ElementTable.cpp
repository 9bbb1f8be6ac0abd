/*
 * Turns each request of the memo tree into one or a few SQL statements on the element table. Most
 * methods put the table name into the text with arg, pass the ids and values as parameters, and go
 * through scalar for one value or execute for a count of changed rows. Statements repeated for
 * many rows keep one command and only exchange its parameter values. No method opens a
 * transaction, so a caller that needs several calls to succeed or fail together has to provide
 * one.
 */
#include "ElementTable.h"

#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace qx {

namespace {

// Binds values in order: text as GUID-sized text, integers as 32-bit, invalid as NULL text.
void bindAll(ado::Command &cmd, const QVariantList &values)
{
    // The placeholders are positional, so the list must follow the order of the question marks in
    // the SQL. Only a QVariant holding exactly int is bound as a number; a qint16 or qint64 would
    // go in as text.
    for (const QVariant &value : values) {
        const bool isNumber = value.typeId() == QMetaType::Int;
        const int index = isNumber ? cmd.Append(ado::adInteger) : cmd.Append(ado::adVarWChar, 255);
        cmd.Parameters(index).Value = value;
    }
}

std::optional<int> optionalInt(const QVariant &value)
{
    // An SQL NULL and a missing row both arrive here as a null variant, and stay distinct from a
    // stored 0.
    if (value.isNull())
        return std::nullopt;
    return value.toInt();
}

} // namespace

ElementTable::ElementTable(ado::Connection &db, const QString &memoTable)
    : m_db(db)
    , m_table(memoTable)
{}

QVariant ElementTable::scalar(const QString &sql, const QVariantList &ids) const
{
    ado::Command cmd(m_db, sql);
    bindAll(cmd, ids);
    ado::Recordset rs = cmd.Execute();
    // No row gives an invalid variant, which callers turn into an empty string, 0 or nullopt.
    return rs.IsEOF() ? QVariant() : rs.Value(0);
}

int ElementTable::execute(const QString &sql, const QVariantList &values) const
{
    ado::Command cmd(m_db, sql);
    bindAll(cmd, values);
    int rows = 0;
    cmd.Execute(&rows);
    return rows;
}

QString ElementTable::parentOf(const QString &id, bool notDeleted) const
{
    const QString sql = notDeleted ? u"SELECT Parent FROM %1 WHERE Del IS NULL AND ID=?"_s
                                   : u"SELECT Parent FROM %1 WHERE ID=?"_s;
    return scalar(sql.arg(m_table), {id}).toString();
}

ElementTable::ParentWalk::ParentWalk(const ElementTable &table)
    : m_cmd(std::make_unique<ado::Command>(table.m_db,
                                           u"SELECT Parent FROM %1 WHERE Del IS NULL AND ID=?"_s.arg(
                                                   table.m_table)))
{
    // The parameter is appended once here; parentOf then only replaces its value before each
    // execution.
    m_cmd->Append(ado::adVarWChar, 255);
}

ElementTable::ParentWalk::~ParentWalk() = default;

QString ElementTable::ParentWalk::parentOf(const QString &id)
{
    m_cmd->Parameters(0).Value = id;
    const ado::Recordset rs = m_cmd->Execute();
    // An empty result ends a walk: the row is missing, carries a deletion mark or has no parent.
    return rs.IsEOF() ? QString() : rs.Value(0).toString();
}

QString ElementTable::titleOf(const QString &id) const
{
    return scalar(u"SELECT Titel FROM %1 WHERE ID=?"_s.arg(m_table), {id}).toString();
}

int ElementTable::moveToRoot(const QString &id) const
{
    return execute(u"UPDATE %1 SET Parent='{00000001-0000-0000-0000-000000000000}' WHERE ID=?"_s.arg(
                           m_table),
                   {id});
}

std::optional<int> ElementTable::minPos(const QString &parent) const
{
    // Min without GROUP BY returns one row even for an empty folder, holding NULL, which
    // optionalInt maps to nothing.
    return optionalInt(scalar(u"SELECT Min(Pos) FROM %1 WHERE Parent=?"_s.arg(m_table), {parent}));
}

std::optional<int> ElementTable::maxPos(const QString &parent) const
{
    return optionalInt(scalar(u"SELECT Max(Pos) FROM %1 WHERE Parent=?"_s.arg(m_table), {parent}));
}

std::optional<int> ElementTable::posOf(const QString &id) const
{
    return optionalInt(scalar(u"SELECT Pos FROM %1 WHERE ID=?"_s.arg(m_table), {id}));
}

int ElementTable::childCount(const QString &parent) const
{
    return scalar(u"SELECT COUNT(*) FROM %1 WHERE Parent=?"_s.arg(m_table), {parent}).toInt();
}

void ElementTable::shiftAfter(const QString &parent, int pos) const
{
    // Opens a gap directly behind pos: with positions 1, 2, 3, 4 and pos 2 the siblings end at 1,
    // 2, 4, 5, and 3 is free.
    execute(u"UPDATE %1 SET Pos=Pos+1 WHERE Parent=? AND Pos>?"_s.arg(m_table), {parent, pos});
}

int ElementTable::renumber(const QString &parent) const
{
    // Sorting by ID after Pos gives equal positions a fixed order: children at 5, 5, 9 become 1,
    // 2, 3, the first two by id.
    ado::Command select(m_db, u"SELECT ID FROM %1 WHERE Parent=? ORDER BY Pos, ID"_s.arg(m_table));
    bindAll(select, {parent});
    ado::Recordset rs = select.Execute();
    ado::Command update(m_db, u"UPDATE %1 SET Pos=? WHERE ID=?"_s.arg(m_table));
    update.Append(ado::adSmallInt);
    update.Append(ado::adVarChar, 38);
    int pos = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // Counted up before use, so the first child gets 1 and the final value is also the number
        // of children, 0 for an empty folder.
        update.Parameters(0).Value = ++pos;
        update.Parameters(1).Value = rs.Value(0);
        update.Execute();
    }
    return pos;
}

QList<std::pair<QString, int>> ElementTable::positions(const QString &parent, bool descending) const
{
    const QString order = descending ? u"Pos DESC, ID DESC"_s : u"Pos, ID"_s;
    // Both texts go in through one arg call, so a percent sign in the table name is not taken for
    // a second placeholder.
    ado::Command select(m_db,
                        u"SELECT ID, Pos FROM %1 WHERE Parent=? ORDER BY %2"_s.arg(m_table, order));
    bindAll(select, {parent});
    QList<std::pair<QString, int>> rows;
    for (ado::Recordset rs = select.Execute(); !rs.IsEOF(); rs.MoveNext())
        rows.append({rs.Value(0).toString(), rs.Value(1).toInt()});
    return rows;
}

void ElementTable::setPos(const QString &id, int pos) const
{
    execute(u"UPDATE %1 SET Pos=? WHERE ID=?"_s.arg(m_table), {pos, id});
}

int ElementTable::setParentAndPos(const QString &id, const QString &parent, int pos) const
{
    return execute(u"UPDATE %1 SET Parent=?, Pos=? WHERE ID=?"_s.arg(m_table), {parent, pos, id});
}

int ElementTable::setParentPosAndDel(const QString &id,
                                     const QString &parent,
                                     int pos,
                                     const QVariant &del) const
{
    // The id comes last because its placeholder stands in the WHERE clause. An invalid del is
    // bound as NULL and so clears the mark.
    return execute(u"UPDATE %1 SET Parent=?, Pos=?, Del=? WHERE ID=?"_s.arg(m_table),
                   {parent, pos, del, id});
}

// UNION ends the walk on parent data that runs in a circle.
void ElementTable::setSubtreeDel(const QString &parent, const QVariant &del) const
{
    // The recursion starts with the children of parent, so parent itself is not marked by being
    // the start; its own mark is set separately, as in setParentPosAndDel. The parent is bound
    // before del, since its placeholder comes first in the text.
    execute(u"WITH RECURSIVE Sub(ID) AS (SELECT ID FROM %1 WHERE Parent=? UNION "
            u"SELECT C.ID FROM %1 C INNER JOIN Sub ON C.Parent=Sub.ID) "
            u"UPDATE %1 SET Del=? WHERE ID IN (SELECT ID FROM Sub)"_s.arg(m_table),
            {parent, del});
}

int ElementTable::setTitle(const QString &id, const QString &title) const
{
    return execute(u"UPDATE %1 SET Titel=? WHERE ID=?"_s.arg(m_table), {title, id});
}

void ElementTable::setNumber(const QString &column,
                             ado::DataType type,
                             const QString &id,
                             const QVariant &value) const
{
    // A column name cannot be a bound parameter, so it becomes part of the SQL text and must come
    // from code, as "Tag" and "Clr" do. The type is passed explicitly so that a NULL is still
    // bound as a number, where bindAll would bind it as text.
    ado::Command cmd(m_db, u"UPDATE %1 SET %2=? WHERE ID=?"_s.arg(m_table, column));
    cmd.Append(type);
    cmd.Append(ado::adVarChar, 38);
    cmd.Parameters(0).Value = value;
    cmd.Parameters(1).Value = id;
    cmd.Execute();
}

void ElementTable::setTag(const QString &id, const QVariant &tag) const
{
    setNumber(u"Tag"_s, ado::adSmallInt, id, tag);
}

void ElementTable::setClr(const QString &id, const QVariant &clr) const
{
    setNumber(u"Clr"_s, ado::adInteger, id, clr);
}

void ElementTable::setLastDataKey(const QString &userId, const QString &key) const
{
    // An empty key is stored as NULL, not as an empty string.
    execute(u"UPDATE Benutzer SET LastDataKey=? WHERE ID=?"_s,
            {key.isEmpty() ? QVariant() : QVariant(key), userId});
}

void ElementTable::setServerLastDataKey(int dbListId,
                                        const QString &userId,
                                        const QString &key) const
{
    // Deleting first means that at most the one new row remains for this user and database,
    // whether or not there was an old one. With an empty key the deletion is the whole job.
    execute(u"DELETE FROM DBList_Benutzer_Konfig WHERE Prop='LastDataKey' AND DBListID=? AND UsrID=?"_s,
            {dbListId, userId});
    if (!key.isEmpty())
        execute(u"INSERT INTO DBList_Benutzer_Konfig (DBListID,UsrID,Prop,Wert) VALUES (?,?,'LastDataKey',?)"_s,
                {dbListId, userId, key});
}

} // namespace qx
