/*
 * Run wraps a short-lived Maintenance object in one transaction and calls its steps in a fixed
 * order: bin, expiries to delete, expiries to move, leftover entries. The steps that delete or
 * move elements collect ids and extend them downwards through the Parent column. Deleted ids
 * gather in one list that goes to the archive hook only after the commit, since removed files
 * could not be rolled back. The entries are cleared last because both expiry steps still read
 * them.
 */
#include "MemoMaintenance.h"

#include "DeletionArea.h"
#include "MemoSession.h"

#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoMaintenance {

using namespace platform::ado;

namespace {

// Keeps references to the session, its connection and its table name, so the session must outlive
// it. DB must be set, as the constructor dereferences it.
class Maintenance
{
public:
    explicit Maintenance(MemoSession &s)
        : m_s(s)
        , m_db(*s.DB)
        , T(s.MemoTable)
    {}

    // Runs before moveDueExpiries, so what that step puts into the bin stays there until a later
    // run.
    void emptyRecycleBin()
    {
        Command count(m_db, u"SELECT COUNT(*) FROM %1 WHERE Del=?"_s.arg(T));
        count.Parameters(count.Append(adGUID)).Value = m_s.UserID;
        if (count.Execute().Value(0).toInt() <= 0)
            return;
        // Only elements directly under the bin node are picked here; withDescendants finds the
        // rest through their parents.
        Command tops(m_db, u"SELECT ID FROM %1 WHERE Parent=? AND Del=?"_s.arg(T));
        tops.Parameters(tops.Append(adGUID)).Value = MemoSchema::TrashID;
        tops.Parameters(tops.Append(adGUID)).Value = m_s.UserID;
        deleteElements(withDescendants(column(tops.Execute(), 0)));
    }

    void deleteDueExpiries()
    {
        Command count(m_db,
                      u"SELECT COUNT(*) FROM %1_Verfall WHERE Aktion=1 AND Verfall<?"_s.arg(T));
        count.Parameters(count.Append(adInteger)).Value = m_s.ServerDatum;
        if (count.Execute().Value(0).toInt() <= 0)
            return;
        // The join drops entries whose element row no longer exists. The comparison is strict:
        // with ServerDatum 45000 an entry of 44999 is due, one of 45000 waits.
        Command due(m_db,
                    u"SELECT V.MemoID FROM %1_Verfall V INNER JOIN %1 ON %1.ID=V.MemoID "
                    u"WHERE V.Aktion=1 AND V.Verfall<? AND %2"_s.arg(T,
                                                                     allowedFor(u"V.MemoID"_s,
                                                                                u"V.UserID"_s)));
        due.Parameters(due.Append(adInteger)).Value = m_s.ServerDatum;
        deleteElements(withDescendants(column(due.Execute(), 0)));
    }

    void moveDueExpiries()
    {
        Command due(m_db,
                    u"SELECT V.MemoID, V.UserID FROM %1_Verfall V INNER JOIN %1 ON %1.ID=V.MemoID "
                    u"WHERE V.Aktion=0 AND V.Verfall<? AND %2"_s.arg(T,
                                                                     allowedFor(u"V.MemoID"_s,
                                                                                u"V.UserID"_s)));
        due.Parameters(due.Append(adInteger)).Value = m_s.ServerDatum;
        // Both updates are built once, with parameters appended in the order of the question
        // marks; the loop only sets values.
        Command intoBin(m_db, u"UPDATE %1 SET Parent=?, Del=? WHERE ID=?"_s.arg(T));
        intoBin.Append(adGUID);
        intoBin.Append(adGUID);
        intoBin.Append(adGUID);
        Command mark(m_db, u"UPDATE %1 SET Del=? WHERE ID=?"_s.arg(T));
        mark.Append(adGUID);
        mark.Append(adGUID);
        for (Recordset rs = due.Execute(); !rs.IsEOF(); rs.MoveNext()) {
            const QString id = rs.Value(0).toString();
            const QVariant owner = rs.Value(1);
            intoBin.Parameters(0).Value = MemoSchema::TrashID;
            intoBin.Parameters(1).Value = owner;
            intoBin.Parameters(2).Value = id;
            intoBin.Execute();
            // What lies below goes into the same bin, so that it shows and is emptied with it.
            const QStringList below = withDescendants({id}).mid(1);
            // These rows get only the Del mark and keep their Parent, so the subtree keeps its
            // shape under the moved element.
            for (const QString &child : below) {
                mark.Parameters(0).Value = owner;
                mark.Parameters(1).Value = child;
                mark.Execute();
            }
        }
    }

    // Applies the same day limit and rights test as the two expiry steps, so an entry they passed
    // over for lack of rights stays for a later run.
    void removePassedEntries()
    {
        // Entries of deleted elements went with them; what is left and was carried out goes now.
        Command remove(m_db,
                       u"DELETE FROM %1_Verfall WHERE Verfall<? AND %2"_s
                               .arg(T,
                                    allowedFor(T + u"_Verfall.MemoID"_s, T + u"_Verfall.UserID"_s)));
        remove.Parameters(remove.Append(adInteger)).Value = m_s.ServerDatum;
        remove.Execute();
    }

    const QStringList &deletedIds() const { return m_deleted; }

private:
    // Whether the user in userColumn may delete the element in idColumn: on a server when the
    // element has no rights rows, or a row grants delete to him or one of his groups. A file has
    // no access control.
    QString allowedFor(const QString &idColumn, const QString &userColumn) const
    {
        if (!m_s.IsSQLDB)
            return u"1=1"_s;
        // A rights row counts only if it names a user or a group. A row with rDel 0 still
        // restricts the element by its presence: the first test then fails, and only a row with
        // rDel set for the user or one of his groups lets him through.
        return u"(NOT EXISTS (SELECT 1 FROM %1_Rechte R WHERE R.MemoID=%2 AND (R.UserID IS NOT "
               u"NULL OR R.GrpID IS NOT NULL))"
               u" OR EXISTS (SELECT 1 FROM %1_Rechte R WHERE R.MemoID=%2 AND R.rDel<>0 AND "
               u"(R.UserID=%3"
               u" OR R.GrpID IN (SELECT G.GrpID FROM Benutzer_Gruppen G WHERE G.UserID=%3))))"_s
                       .arg(T, idColumn, userColumn);
    }

    // Reads from the current row to the end; an empty result gives an empty list.
    static QStringList column(Recordset rs, int index)
    {
        QStringList values;
        for (; !rs.IsEOF(); rs.MoveNext())
            values.append(rs.Value(index).toString());
        return values;
    }

    // The ids and, after them, everything below them, each once.
    QStringList withDescendants(const QStringList &ids)
    {
        Command children(m_db, u"SELECT ID FROM %1 WHERE Parent=?"_s.arg(T));
        children.Append(adGUID);
        QStringList all = ids;
        QSet<QString> seen(ids.cbegin(), ids.cend());
        // The list is its own queue: its size is read anew on each pass, so appended children are
        // visited too. Starting from A, with B and C below A and D below B, it becomes A, B, C, D.
        // The set keeps a listed id from being appended again, which also ends the walk if parents
        // form a circle.
        for (qsizetype i = 0; i < all.size(); ++i) {
            children.Parameters(0).Value = all.at(i);
            for (const QString &child : column(children.Execute(), 0)) {
                if (!seen.contains(child)) {
                    seen.insert(child);
                    all.append(child);
                }
            }
        }
        return all;
    }

    void deleteElements(const QStringList &ids)
    {
        ElementRows::DeleteForGood(m_db, T, ids);
        m_deleted += ids;
    }

    MemoSession &m_s;
    Connection &m_db;
    const QString &T;
    QStringList m_deleted;
};

} // namespace

void Run(MemoSession &session, bool clearTrash)
{
    Maintenance m(session);
    Connection &db = *session.DB;
    db.BeginTrans();
    try {
        if (clearTrash)
            m.emptyRecycleBin();
        m.deleteDueExpiries();
        m.moveDueExpiries();
        m.removePassedEntries();
        db.CommitTrans();
    } catch (...) {
        db.RollbackTrans();
        throw;
    }
    // Reached only after a commit, because the catch block rethrows.
    if (session.IsSQLDB && !m.deletedIds().isEmpty() && DeleteArchiveFilesHook)
        DeleteArchiveFilesHook(session, m.deletedIds());
}

} // namespace qx::MemoMaintenance
