#include "ArchiveFiles.h"
#include "ArchiveContainer.h"

#include <core/Global.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace qx::ArchiveFiles {

namespace ado = platform::ado;

namespace {

struct GoneContainer
{
    QString archId;
    QString folder; // "" when the entry's folder cannot be formed
};

// keep-in-sync: archive-gone-containers (database/ServerSchema.cpp)
QList<GoneContainer> goneContainers(MemoSession &session)
{
    QList<GoneContainer> gone;
    ado::Recordset rs = session.DB->Execute(u"SELECT ArchID, Datei, CreateDate FROM "_s
                                            + session.MemoTable + u"_ArchGone"_s);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString archId = rs.Fields(0).Value.toString();
        gone.append({archId,
                     ArchiveContainer::containerFolder(Global::ArchNetPath,
                                                       session.aktDBID,
                                                       rs.Fields(2).Value.toDateTime())});
    }
    return gone;
}

} // namespace

void DeleteArchiveFiles(MemoSession &session, const QStringList &memoIds)
{
    if (Global::ArchNetPath.isEmpty() || !session.DB || !session.IsSQLDB || memoIds.isEmpty())
        return;
    QList<GoneContainer> gone;
    if (!Global::Trap(u"Delete Archive Items"_s, [&] { gone = goneContainers(session); }))
        return;
    for (const GoneContainer &container : gone) {
        // Every version of the entry goes, and what killed check-ins left of it.
        bool removed = true;
        for (const QString &path : ArchiveContainer::entryFiles(container.folder, container.archId))
            removed = QFile::remove(path) && removed;
        if (!removed)
            continue; // tried again after the next deletion
        try {
            ado::ExecuteWith(*session.DB,
                             u"DELETE FROM "_s + session.MemoTable + u"_ArchGone WHERE ArchID=?"_s,
                             {container.archId});
        } catch (const std::exception &) {
            // The key stays; the next deletion finds the file gone and forgets it.
        }
    }
}

} // namespace qx::ArchiveFiles
