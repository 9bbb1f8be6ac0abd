// The archive entry window filled from the entry's row and its history, newest first.
#include "ArchiveHistory.h"
#include "ArchiveInfoHost.h"
#include "AttachmentRecords.h"
#include "clsCheckIO.h"
#include "frmArchHistory.h"

#include <core/Global.h>
#include <core/MainWindowHook.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/VBFormat.h>

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;

namespace {

const QString ArchivedText = u"Archived"_s;

QString stateText(bool checkedIn)
{
    return checkedIn ? u"Checked-In"_s : u"Checked-Out"_s;
}

} // namespace

// Reads the entry and its whole history with one query, fills the window from it and runs it
// modally. memoWindow may be null: the database and memo lines then stay without a name, and a
// changed comment refreshes no list.
void clsCheckIO::archInfo(const ArchiveRecord &Rows, ArchiveInfoHost *memoWindow)
{
    if (!m_session || !m_session->DB)
        return;
    Global::Trap(u"Archive Information"_s, [&] {
        const QString T = MemoTable;
        // The RIGHT JOIN keeps history rows whose user no longer exists; their name comes back
        // null and goes through UserName. The INNER JOIN means an entry without history returns no
        // rows, and then no window opens.
        ado::Recordset rs = ado::ExecuteWith(
                *m_session->DB,
                u"SELECT %1_Arch.Datei, %1_Arch.AInf, %1_Arch.CreateDate, %1_Arch.FileSize, "
                u"%1_ArchHis.Datum, Benutzer.Fullname, %1_ArchHis.ChkState FROM %1_Arch "
                u"INNER JOIN (Benutzer RIGHT JOIN %1_ArchHis ON Benutzer.ID=%1_ArchHis.UserID) "
                u"ON %1_Arch.ID=%1_ArchHis.ArchID WHERE %1_Arch.ID=? "_s.arg(T)
                        + ArchiveHistory::NewestFirst(T),
                {Rows.ID});
        if (rs.IsEOF())
            return;
        frmArchHistory window(Global::MainWindow(), *m_session, [memoWindow] {
            if (memoWindow)
                memoWindow->ViewFolder();
        });
        window.ArchID = Rows.ID;
        window.lblDB->setText(u"Database: "_s
                              + (memoWindow ? memoWindow->windowTitle() : QString()));
        window.lblMemo->setText(u"Memo:         "_s
                                + (memoWindow ? memoWindow->elementText() : QString()));
        window.rctRep->clearRecords();
        window.lblCreateDate->setText(platform::vb::Format(rs.Value(2).toDateTime(), u"c"_s));
        window.lblCreateBy->setText(AttachmentRecords::UserName(rs.Value(5).toString()));
        // The rows come newest first, so before the loop moves on, the current row holds the
        // document's present state.
        window.lblStatus->setText(stateText(rs.Value(6).toInt() != 0));
        window.lblFileTyp->setText(Rows.Typ);
        window.lblFileSize->setText(frmArchHistory::SizeText(rs.Value(3).toLongLong()));
        window.setComment(rs.Value(1).toString());
        window.Tag = Rows.Datei;
        window.setWindowTitle(u"Details to '"_s + Rows.Datei + u"'"_s);
        platform::ReportRecord *last = nullptr;
        // Items are added in the order of the list's columns: date, user, action. After the loop
        // last points to the oldest row.
        for (; !rs.IsEOF(); rs.MoveNext()) {
            platform::ReportRecord &record = window.rctRep->addRecord();
            const QDateTime date = rs.Value(4).toDateTime();
            record.addItem(date).setCaption(platform::vb::Format(date, u"c"_s));
            record.addItem(AttachmentRecords::UserName(rs.Value(5).toString()));
            record.addItem(stateText(rs.Value(6).toInt() != 0));
            last = &record;
        }
        // The oldest row is the entry's first check-in.
        if (last)
            last->item(2).setValue(ArchivedText);
        // All the texts the action column can show are passed, whether or not this entry's history
        // contains them.
        window.fitColumns({stateText(true), stateText(false), ArchivedText});
        window.rctRep->populate();
        // Blocks until the window is closed, so the local window and the memoWindow captured by
        // its callback are used only during this call.
        platform::ModalWait::Exec(window, u"frmArchHistory"_s);
    });
}

} // namespace qx
