// Opening a memo database file into a docked memo window: the short path (connect, read the
// file's id, set up the window). The opener of the database layer replaces it with its checks.
#include "frmMDI.h"

#include <core/Global.h>
#include <database/ADOZeugs.h>
#include <database/MemoSchema.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/VBDates.h>

#include <QDate>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx {

void frmMDI::OeffneMemo(const QString &sPfad)
{
    std::unique_ptr<platform::ado::Connection> conn;
    if (!ADOZeugs::OpenConnection(conn, sPfad, {}, MemoSchema::JetMarkerUser))
        return;
    OpenedMemoDatabase database;
    Global::Trap(u"OeffneMemo"_s, [&] {
        const platform::ado::Recordset rs = conn->Execute(u"SELECT DBID FROM Konfig"_s);
        if (!rs.IsEOF() && !rs.Value(0).isNull())
            database.konfigDBID = rs.Value(0).toString();
    });
    QString caption = QFileInfo(sPfad).fileName();
    if (caption.toLower().endsWith(u".qxr"_s))
        caption.chop(4);
    database.ownConnection = std::move(conn);
    database.sPfad_or_SQLMemoDB = sPfad;
    database.sCaption = caption;
    database.ServerDatum = platform::vb::OleDayNumber(QDate::currentDate());
    database.IsSQL = false;
    DockMemoWindow(frmMemo::Create(std::move(database)));
}

} // namespace qx
