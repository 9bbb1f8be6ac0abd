#include "DeletionArea.h"

#include "MemoSession.h"

#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace platform::ado;

namespace {

// ADO's "arguments are of the wrong type, out of range or in conflict".
constexpr int adErrInvalidArgument = int(0x800A0BB9);

QString qualifiedName(const MemoSession &s)
{
    // The name goes into statements as it is: it is made of the user's id, so check it.
    static const QRegularExpression plain(u"^[A-Za-z][A-Za-z0-9_]*$"_s);
    if (!plain.match(s.DeletionArea).hasMatch())
        throw platform::ComError(adErrInvalidArgument,
                                 u"The deletion area could not be initialized."_s);
    return (s.DB->isServer() ? u"pg_temp."_s : u"temp."_s) + s.DeletionArea;
}

void execute(Connection &db, const QString &sql, const QVariantList &values = {})
{
    Command cmd(db, sql);
    for (const QVariant &value : values)
        cmd.Parameters(cmd.Append(adVarChar, 38)).Value = value;
    cmd.Execute();
}

} // namespace

DeletionArea::DeletionArea(MemoSession &session)
    : m_session(session)
    , m_db(*session.DB)
    , m_name(qualifiedName(session))
{
    execute(m_db, u"DROP TABLE IF EXISTS "_s + m_name);
    execute(m_db, u"CREATE TEMP TABLE "_s + m_name.section(u'.', 1) + u" (MemoID varchar(38))"_s);
}

DeletionArea::~DeletionArea()
{
    // Inside a transaction that was rolled back the table is gone already.
    try {
        m_db.TryStatements([&] { execute(m_db, u"DROP TABLE IF EXISTS "_s + m_name); });
    } catch (...) {
    }
}

void DeletionArea::add(const QString &id)
{
    execute(m_db,
            u"INSERT INTO %1 (MemoID) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE MemoID=?)"_s
                    .arg(m_name),
            {id, id});
}

void DeletionArea::addBelow(const QString &parent)
{
    addSubtrees(u"Parent=?"_s, {parent});
}

void DeletionArea::addMarkedBelow(const QString &parent, const QString &deletedBy)
{
    addSubtrees(u"Parent=? AND Del=?"_s, {parent, deletedBy});
}

// UNION (not UNION ALL) ends the walk on parent data that runs in a circle; the root and the
// recycle bin never go into an area, whatever the rows say.
void DeletionArea::addSubtrees(const QString &startCondition, const QVariantList &values)
{
    const QString &T = m_session.MemoTable;
    execute(m_db,
            u"WITH RECURSIVE Sub(ID) AS (SELECT ID FROM %1 WHERE %3 UNION "
            u"SELECT C.ID FROM %1 C INNER JOIN Sub ON C.Parent=Sub.ID) "
            u"INSERT INTO %2 (MemoID) SELECT ID FROM Sub WHERE ID NOT IN ('%4','%5') "
            u"AND ID NOT IN (SELECT MemoID FROM %2)"_s
                    .arg(T, m_name, startCondition, MemoSchema::RootID, MemoSchema::TrashID),
            values);
}

QStringList DeletionArea::ids() const
{
    QStringList all;
    for (Recordset rs = m_db.Execute(u"SELECT MemoID FROM "_s + m_name); !rs.IsEOF(); rs.MoveNext())
        all.append(rs.Value(0).toString());
    return all;
}

void DeletionArea::setDeletionMark(const QVariant &del)
{
    Command mark(m_db,
                 u"UPDATE %1 SET Del=? WHERE ID IN (SELECT MemoID FROM %2)"_s
                         .arg(m_session.MemoTable, m_name));
    mark.Parameters(mark.Append(adVarChar, 38)).Value = del;
    mark.Execute();
}

void DeletionArea::deleteForGood()
{
    ElementRows::DeleteForGood(m_db, m_session.MemoTable, ids());
}

namespace ElementRows {

// keep-in-sync: memo-family-tables. The content, attachment link, favourite, hot key and
// (in files) rights rows have no cascading delete; plain text, expiry, comments and keywords
// go with the element row by the schema's own rules.
void DeleteForGood(Connection &db, const QString &memoTable, const QStringList &ids)
{
    if (ids.isEmpty())
        return;
    static const char16_t *const referring[] = {u"_Texte", u"_Links", u"_Fav", u"_TP", u"_Rechte"};
    QList<std::shared_ptr<Command>> deletes;
    for (const char16_t *suffix : referring)
        deletes.append(
                std::make_shared<Command>(db,
                                          u"DELETE FROM %1%2 WHERE MemoID=?"_s
                                                  .arg(memoTable, QString::fromUtf16(suffix))));
    deletes.append(std::make_shared<Command>(db, u"DELETE FROM %1 WHERE ID=?"_s.arg(memoTable)));
    for (const auto &cmd : deletes)
        cmd->Append(adVarChar, 38);
    for (const QString &id : ids) {
        for (const auto &cmd : deletes) {
            cmd->Parameters(0).Value = id;
            cmd->Execute();
        }
    }
}

} // namespace ElementRows
} // namespace qx
