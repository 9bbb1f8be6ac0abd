// What a deletion of tree elements writes: into the user's recycle bin, for good, or the whole
// bin emptied, each in one transaction.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace qx {

class DeletionArea;
struct MemoSession;

class DeletionWriter final
{
public:
    enum class Kind { IntoBin, ForGood, EmptyBin };

    struct Outcome
    {
        // The user may not delete at least one of the elements (server): nothing was written.
        bool refused = false;
        // Of the elements asked for, how many were still there to be moved or deleted.
        int rowsAffected = 0;
        // Everything deleted for good, for the archive files that go with it.
        QStringList deletedIds;
    };

    explicit DeletionWriter(MemoSession &session);

    // ids: the elements to delete with everything below them (none for EmptyBin). All of it or
    // nothing is written; a failure is raised after the rollback.
    Outcome Write(Kind kind, const QStringList &ids);

    // Whether the user may delete the elements with everything below them: always in a file;
    // on a server every one of them needs the delete right. Writes nothing.
    bool MayDelete(const QStringList &ids);

    // Test seam: called after each step of the write ("area", "moved", "marked", "deleted").
    std::function<void(const QString &step)> afterStep;

private:
    void step(const QString &name) const;
    void fill(DeletionArea &area, Kind kind, const QStringList &ids) const;
    bool mayDeleteAll(DeletionArea &area) const;

    MemoSession &m_session;
};

} // namespace qx
