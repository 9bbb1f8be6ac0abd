/*
 * Decides what a user may do with a memo element, from the rows of the memo table's rights table.
 * An element without rows is open to everybody; once it has rows, the holder needs one that names
 * him or one of his groups. The free functions build SQL conditions with positional markers, and
 * BindHolder supplies their values in the same order. Evaluator answers for single elements or
 * lists and keeps two of its checks and the row count as prepared commands. Without a server
 * database it grants access without asking any table.
 */
#include "ElementRights.h"

#include "MemoSchema.h"

#include <platform/ado/AdoError.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::ElementRights {

namespace ado = platform::ado;

// The values go by position, so they depend on the order in which UserRights declares its members.
UserRights UserRights::all(bool isRoot)
{
    return {true, true, !isRoot, true, true, true};
}

QString Column(Right right)
{
    switch (right) {
    case Right::Read:
        return u"rRead"_s;
    case Right::Edit:
        return u"rEdit"_s;
    case Right::Del:
        return u"rDel"_s;
    case Right::Exp:
        return u"rExp"_s;
    case Right::Chg:
        return u"rChg"_s;
    }
    return {};
}

QString RightsTable(const QString &memoTable)
{
    return memoTable + u"_Rechte"_s;
}

// For alias R and two groups this gives (R.UserID=? OR R.GrpID IN (?,?)). Without groups the IN
// part is left out, as an empty list is not valid in standard SQL.
QString HolderCondition(const QString &alias, const RightsHolder &holder)
{
    QString condition = u"("_s + alias + u".UserID=?"_s;
    if (!holder.groupIds.isEmpty()) {
        QStringList marks(holder.groupIds.size(), u"?"_s);
        condition += u" OR "_s + alias + u".GrpID IN ("_s + marks.join(u',') + u")"_s;
    }
    return condition + u")"_s;
}

// Appends one value per marker of HolderCondition, user first and then the groups in list order.
// Call it once for each use of the condition, at the point where its markers stand in the
// statement.
void BindHolder(ado::Command &command, const RightsHolder &holder)
{
    command.Parameters(command.Append(ado::adGUID)).Value = holder.userId;
    for (const QString &group : holder.groupIds)
        command.Parameters(command.Append(ado::adGUID)).Value = group;
}

// Meant for a LEFT JOIN, where a null ID marks an element without rights rows. For alias FR and
// Edit, a row must meet FR.rRead=1 AND FR.rEdit=1 and belong to the holder. With several rights, a
// single row has to grant them all.
QString GrantCondition(const QString &alias, const QList<Right> &rights, const RightsHolder &holder)
{
    QString granted = alias + u".rRead=1"_s;
    for (const Right right : rights) {
        if (right != Right::Read)
            granted += u" AND "_s + alias + u"."_s + Column(right) + u"=1"_s;
    }
    return u"("_s + alias + u".ID IS NULL OR ("_s + granted + u" AND "_s
           + HolderCondition(alias, holder) + u"))"_s;
}

// Grouping returns an element once even if several rows of the user and his groups grant the
// right. The caller binds the holder's values.
QString IDFilter(const QString &memoTable, Right right, const RightsHolder &holder)
{
    return u"SELECT F.ID FROM %1 F LEFT JOIN %2 FR ON F.ID=FR.MemoID WHERE %3 GROUP BY F.ID"_s
            .arg(memoTable, RightsTable(memoTable), GrantCondition(u"FR"_s, {right}, holder));
}

Evaluator::Evaluator(ado::Connection &conn,
                     const QString &memoTable,
                     RightsHolder holder,
                     bool isSQLDB)
    : m_conn(conn)
    , m_memoTable(memoTable)
    , m_holder(std::move(holder))
    , m_isSQLDB(isSQLDB)
{}

Evaluator::~Evaluator() = default;

UserRights Evaluator::Evaluate(const QString &elementId, bool inRecycleBin)
{
    const bool isRoot = elementId.compare(MemoSchema::RootID, Qt::CaseInsensitive) == 0;
    UserRights rights;
    if (!m_isSQLDB) {
        rights = UserRights::all(isRoot);
    } else {
        bool hasRows = true; // a failed count counts as rows: it must never open the element
        try {
            if (!m_rowCount) {
                m_rowCount = std::make_unique<ado::Command>(m_conn,
                                                            u"SELECT COUNT(*) FROM %1 WHERE MemoID=?"_s
                                                                    .arg(RightsTable(m_memoTable)));
                m_rowCount->Append(ado::adGUID, 0, u"@MemoID"_s);
            }
            m_rowCount->Parameters(0).Value = elementId;
            hasRows = m_rowCount->Execute().Fields(0).Value.toInt() > 0;
        } catch (const ado::DatabaseError &) {
            // Dropping the command makes the next call prepare it afresh.
            m_rowCount.reset();
        }
        if (!hasRows) {
            rights = UserRights::all(isRoot);
        } else {
            try {
                if (!m_userRows) {
                    m_userRows = std::make_unique<ado::Command>(
                            m_conn,
                            u"SELECT R.rEdit, R.rDel, R.rExp, R.rChg FROM %1 R WHERE R.MemoID=? AND R.rRead=1 AND %2"_s
                                    .arg(RightsTable(m_memoTable),
                                         HolderCondition(u"R"_s, m_holder)));
                    // The element's marker comes before the holder's in the statement, so it takes
                    // index 0. The holder is bound once, and later calls change only the element
                    // id.
                    m_userRows->Append(ado::adGUID, 0, u"@MemoID"_s);
                    BindHolder(*m_userRows, m_holder);
                }
                m_userRows->Parameters(0).Value = elementId;
                // Rows of the user and of all his groups add up; none takes a right away.
                for (ado::Recordset rs = m_userRows->Execute(); !rs.IsEOF(); rs.MoveNext()) {
                    rights.rRead = true;
                    rights.rEdit |= rs.Fields(0).Value.toInt() != 0;
                    rights.rDel |= rs.Fields(1).Value.toInt() != 0;
                    rights.rExp |= rs.Fields(2).Value.toInt() != 0;
                    rights.rChg |= rs.Fields(3).Value.toInt() != 0;
                }
            } catch (const ado::DatabaseError &) {
                m_userRows.reset();
                // An error midway discards the rights gathered from rows already read.
                rights = {};
            }
            rights.rEditTestObOK = rights.rEdit;
        }
    }
    // Elements in the recycle bin lose only editing; the other rights stay as evaluated. This
    // applies without a server database too.
    if (inRecycleBin) {
        rights.rEdit = false;
        rights.rEditTestObOK = false;
    }
    return rights;
}

bool Evaluator::MayChangeRights(const QString &elementId)
{
    if (!m_isSQLDB)
        return true;
    if (!m_changeRight) {
        // Rows of users or groups that no longer exist count as rows: an element closed by
        // them stays closed instead of being open to anybody who comes along.
        m_changeRight = std::make_unique<ado::Command>(
                m_conn,
                u"SELECT COUNT(*), COALESCE(SUM(CASE WHEN R.rChg=1 AND %2 THEN 1 ELSE 0 END), 0) "
                "FROM %1 R WHERE R.MemoID=?"_s.arg(RightsTable(m_memoTable),
                                                   HolderCondition(u"R"_s, m_holder)));
        // Here the holder's markers stand in the SELECT list, before the element's. With two
        // groups the element id is parameter 3, so it is set by name.
        BindHolder(*m_changeRight, m_holder);
        m_changeRight->Append(ado::adGUID, 0, u"@MemoID"_s);
    }
    m_changeRight->Parameters(u"@MemoID"_s).Value = elementId;
    const ado::Recordset rs = m_changeRight->Execute();
    // Three rows of which one lets the holder change rights give 3 and 1: allowed. 3 and 0 is
    // refused, and 0 and 0 means no rows, hence open. COALESCE is needed because SUM over no rows
    // is NULL.
    return rs.Fields(0).Value.toInt() == 0 || rs.Fields(1).Value.toInt() > 0;
}

bool Evaluator::MayDeleteAll(const QStringList &elementIds)
{
    if (!m_isSQLDB || elementIds.isEmpty())
        return true;
    // One query per element keeps the statement prepared and the parameter list bounded.
    ado::Command
            refused(m_conn,
                    u"SELECT COUNT(*) FROM %1 A WHERE A.MemoID=? AND NOT EXISTS "
                    "(SELECT 1 FROM %1 R WHERE R.MemoID=A.MemoID AND R.rRead=1 AND R.rDel=1 AND %2)"_s
                            .arg(RightsTable(m_memoTable), HolderCondition(u"R"_s, m_holder)));
    refused.Append(ado::adGUID, 0, u"@MemoID"_s);
    BindHolder(refused, m_holder);
    // The first refused element settles the answer for the whole list.
    for (const QString &id : elementIds) {
        refused.Parameters(0).Value = id;
        if (refused.Execute().Fields(0).Value.toInt() > 0)
            return false;
    }
    return true;
}

} // namespace qx::ElementRights
