/*
 * Replaces rights rows by deleting the old ones and inserting the new set. Save drives the
 * sequence: it validates the set, opens the transaction, asks the evaluator, lets
 * CollectSubElements extend m_elementIDs and then has replaceRows write for the IDs in that list.
 * The list is the state shared between these steps and can be read afterwards through ElementIDs.
 * The two prepared queries are reused during the tree walk, so their parameter is set anew before
 * each run.
 */
#include "RightsWriter.h"

#include <platform/ado/AdoError.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;
using ElementRights::RightsTable;

namespace {

constexpr int FolderType = 2;

} // namespace

// The table names go into the SQL text because an identifier cannot be bound. The element ID is
// the single parameter of both queries, at index 0.
RightsWriter::RightsWriter(ado::Connection &conn,
                           const QString &memoTable,
                           ElementRights::RightsHolder holder)
    : m_conn(conn)
    , m_memoTable(memoTable)
    , m_evaluator(conn, memoTable, std::move(holder), /*isSQLDB*/ true)
    , ChildQuery(std::make_unique<ado::Command>(conn,
                                                u"SELECT ID, Typ FROM %1 WHERE Parent=?"_s.arg(
                                                        memoTable)))
    , RowCountQuery(std::make_unique<ado::Command>(conn,
                                                   u"SELECT COUNT(*) FROM %1 WHERE MemoID=?"_s.arg(
                                                           RightsTable(memoTable))))
{
    ChildQuery->Append(ado::adGUID, 0, u"@Parent"_s);
    RowCountQuery->Append(ado::adGUID, 0, u"@MemoID"_s);
}

// Defined here because the header only declares Command, and unique_ptr needs the complete type to
// delete it.
RightsWriter::~RightsWriter() = default;

bool RightsWriter::IsValidSet(const QList<RightsAssignment> &assignments)
{
    // An empty set leaves the element without rows, so there is no listed holder who could lack
    // the change right.
    if (assignments.isEmpty())
        return true;
    return std::any_of(assignments.begin(), assignments.end(), [](const RightsAssignment &a) {
        return a.rights.rChg;
    });
}

RightsWriter::Outcome RightsWriter::Save(const QString &elementId,
                                         const QList<RightsAssignment> &assignments,
                                         bool withSubElements,
                                         const Progress &progress)
{
    if (!IsValidSet(assignments))
        return Outcome::NoChangerLeft;
    // Starting with elementId keeps the list from being empty, so the IN list of the delete has at
    // least one mark. A refusal with NoChangerLeft returns earlier and leaves the list of the
    // previous call.
    m_elementIDs = {elementId};
    // Stands outside the try block: if the transaction cannot be started, there is nothing to roll
    // back.
    m_conn.BeginTrans();
    try {
        // Checked again inside the transaction: the dialog's view may be stale, and the
        // dialog is not the only way to get here.
        if (!m_evaluator.MayChangeRights(elementId)) {
            m_conn.RollbackTrans();
            return Outcome::NotAllowed;
        }
        if (withSubElements)
            CollectSubElements(elementId);
        replaceRows(assignments, progress);
        m_conn.CommitTrans();
    } catch (...) {
        try {
            m_conn.RollbackTrans();
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
    return Outcome::Saved;
}

// Appends to m_elementIDs without clearing it, so direct calls in a row accumulate. parentID
// itself is not added.
void RightsWriter::CollectSubElements(const QString &parentID)
{
    ChildQuery->Parameters(0).Value = parentID;
    // A snapshot: the query runs again for the sub-folders while these rows are read.
    for (ado::Recordset children = ChildQuery->Execute(); !children.IsEOF(); children.MoveNext()) {
        const QString childId = children.Fields(0).Value.toString();
        RowCountQuery->Parameters(0).Value = childId;
        // No rights rows means the element is open, and the evaluator is then not asked.
        const bool open = RowCountQuery->Execute().Fields(0).Value.toInt() == 0;
        if (open || m_evaluator.MayChangeRights(childId))
            m_elementIDs.append(childId);
        // Independent of the test above: a folder the holder may not change is left out itself,
        // but its children are still visited.
        if (children.Fields(1).Value.toInt() == FolderType)
            CollectSubElements(childId);
    }
}

void RightsWriter::replaceRows(const QList<RightsAssignment> &assignments, const Progress &progress)
{
    const QString table = RightsTable(m_memoTable);
    // One statement for all elements; the IDs are bound, never written into the text.
    QStringList marks(m_elementIDs.size(), u"?"_s);
    ado::Command remove(m_conn,
                        u"DELETE FROM %1 WHERE MemoID IN (%2)"_s.arg(table, marks.join(u',')));
    for (const QString &id : std::as_const(m_elementIDs))
        remove.Parameters(remove.Append(ado::adGUID)).Value = id;
    // For an empty set this delete is the whole change, and the elements become open.
    remove.Execute();

    ado::Command insert(m_conn,
                        u"INSERT INTO %1 (MemoID,GrpID,UserID,rEdit,rRead,rDel,rExp,rChg) "
                        "VALUES(?,?,?,?,?,?,?,?)"_s.arg(table));
    for (const char16_t *name : {u"@MemoID", u"@GrpID", u"@UserID"})
        insert.Append(ado::adGUID, 0, QString::fromUtf16(name));
    for (const char16_t *name : {u"@rEdit", u"@rRead", u"@rDel", u"@rExp", u"@rChg"})
        insert.Append(ado::adSmallInt, 0, QString::fromUtf16(name));
    const int maximum = int(assignments.size());
    for (int row = 0; row < maximum; ++row) {
        if (progress)
            progress(row, maximum);
        const RightsAssignment &a = assignments.at(row);
        // One of GrpID and UserID is filled and the other is NULL, depending on the kind of
        // holder.
        insert.Parameters(1).Value = a.isGroup ? QVariant(a.holderId) : QVariant();
        insert.Parameters(2).Value = a.isGroup ? QVariant() : QVariant(a.holderId);
        // The order must match the columns from rEdit to rChg, which are parameters 3 to 7.
        const bool bits[] = {a.rights.rEdit,
                             a.rights.rRead,
                             a.rights.rDel,
                             a.rights.rExp,
                             a.rights.rChg};
        for (int i = 0; i < 5; ++i)
            insert.Parameters(3 + i).Value = bits[i] ? 1 : 0;
        // Two assignments for three elements give six inserts, while progress reports 0, 1 and
        // finally 2 of 2.
        for (const QString &id : std::as_const(m_elementIDs)) {
            insert.Parameters(0).Value = id;
            insert.Execute();
        }
    }
    if (progress)
        progress(maximum, maximum);
}

} // namespace qx
