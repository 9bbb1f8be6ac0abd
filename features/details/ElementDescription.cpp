#include "ElementDescription.h"

#include "BoundCommand.h"

#include <memosession/MemoSession.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/VBStrings.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::ElementDescription {

using namespace platform::ado;
using details::select;

QString Read(MemoSession &session, const QString &elementId)
{
    const Recordset rs = select(*session.DB,
                                u"SELECT KInf FROM %1 WHERE ID=?"_s.arg(session.MemoTable),
                                {{adGUID, elementId}});
    // A vanished element has no current row: the read raises, and the refresh reports it.
    return rs.Value(0).toString();
}

bool Save(MemoSession &session, const QString &elementId, const QString &text, bool editRight)
{
    // The box is read-only without the right, but the command itself checks it as well.
    if (!editRight || elementId.isEmpty())
        return false;
    details::execute(*session.DB,
                     u"UPDATE %1 SET KInf=? WHERE ID=?"_s.arg(session.MemoTable),
                     {{adVarWChar, platform::vb::Trim(text)}, {adGUID, elementId}});
    return true;
}

} // namespace qx::ElementDescription
