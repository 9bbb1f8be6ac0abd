/*
 * Deletes tree elements with everything below them. Write gathers the affected elements in a
 * DeletionArea, has the rights on all of them checked, and only then moves or deletes, all in one
 * transaction. MayDelete runs the same gathering and check on a server without the write. An
 * Outcome carries the result back to the caller.
 */
#include "DeletionWriter.h"

#include <database/ElementRights.h>
#include <database/InTransaction.h>
#include <database/MemoSchema.h>
#include <memosession/DeletionArea.h>
#include <memosession/MemoSession.h>
#include <memosession/UserSettingsRow.h>
#include <platform/ado/Command.h>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace qx {

DeletionWriter::DeletionWriter(MemoSession &session)
    : m_session(session)
{}

void DeletionWriter::step(const QString &name) const
{
    if (afterStep)
        afterStep(name);
}

void DeletionWriter::fill(DeletionArea &area, Kind kind, const QStringList &ids) const
{
    // The bin's content is found by the user's deletion mark, so ids plays no part here.
    if (kind == Kind::EmptyBin) {
        area.addMarkedBelow(MemoSchema::TrashID, m_session.UserID);
        return;
    }
    for (const QString &id : ids) {
        area.add(id);
        area.addBelow(id);
    }
}

bool DeletionWriter::mayDeleteAll(DeletionArea &area) const
{
    MemoSession &s = m_session;
    if (!s.IsSQLDB)
        return true;
    ElementRights::Evaluator rights(*s.DB,
                                    s.MemoTable,
                                    {s.UserID, UserSettingsRow::ReadUserGroups(s)},
                                    /*isSQLDB*/ true);
    return rights.MayDeleteAll(area.ids());
}

bool DeletionWriter::MayDelete(const QStringList &ids)
{
    if (!m_session.IsSQLDB)
        return true;
    return inTransaction(*m_session.DB, [&] {
        DeletionArea area(m_session);
        fill(area, Kind::ForGood, ids);
        return mayDeleteAll(area);
    });
}

DeletionWriter::Outcome DeletionWriter::Write(Kind kind, const QStringList &ids)
{
    MemoSession &s = m_session;
    return inTransaction(*s.DB, [&] {
        Outcome outcome;
        DeletionArea area(s);
        fill(area, kind, ids);
        step(u"area"_s);
        // A refusal returns normally instead of raising an error, so callers must look at refused
        // before using the other fields.
        if (!mayDeleteAll(area)) {
            outcome.refused = true;
            return outcome;
        }
        if (kind == Kind::IntoBin) {
            ado::Command move(*s.DB, u"UPDATE %1 SET Parent=?, Del=? WHERE ID=?"_s.arg(s.MemoTable));
            for (int i = 0; i < 3; ++i)
                move.Append(ado::adVarChar, 38);
            // Only the named elements get a new parent. What lies below them keeps its place and
            // is reached through the area's mark.
            for (const QString &id : ids) {
                move.Parameters(0).Value = MemoSchema::TrashID;
                move.Parameters(1).Value = s.UserID;
                move.Parameters(2).Value = id;
                int rows = 0;
                move.Execute(&rows);
                outcome.rowsAffected += rows;
            }
            step(u"moved"_s);
            // Zero rows means that the named elements were already gone, so nothing is marked.
            if (outcome.rowsAffected > 0)
                area.setDeletionMark(s.UserID);
            step(u"marked"_s);
            return outcome;
        }
        ado::Command present(*s.DB, u"SELECT COUNT(*) FROM %1 WHERE ID=?"_s.arg(s.MemoTable));
        present.Append(ado::adVarChar, 38);
        // Counted before the delete, as no row could be found afterwards. Two ids of which one has
        // vanished give 1.
        for (const QString &id : ids) {
            present.Parameters(0).Value = id;
            outcome.rowsAffected += present.Execute().Value(0).toInt();
        }
        outcome.deletedIds = area.ids();
        area.deleteForGood();
        // No ids are passed for the bin, so the loop counted nothing; the area's size is the
        // result.
        if (kind == Kind::EmptyBin)
            outcome.rowsAffected = int(outcome.deletedIds.size());
        step(u"deleted"_s);
        return outcome;
    });
}

} // namespace qx
