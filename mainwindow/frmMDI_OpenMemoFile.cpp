// Opening a memo database file into a docked memo window: the opener's checks (build, upgrade,
// password, identity), the memo window's set-up, the first stamps and the recent list.
#include "frmMDI.h"

#include <core/Global.h>
#include <database/MemoFileOpener.h>
#include <database/frmPasswort.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace qx {

void frmMDI::OeffneMemo(const QString &sPfad)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Global::Trap(u"OeffneMemo"_s, [&] {
        MemoFileOpener opener([this](const QString &title, const QString &stored) {
            Dock->setRedraw(true);
            // The dialog takes the hourglass away while it waits.
            const bool given = frmPasswort::Init(u"Login"_s, title, stored);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return given;
        });
        std::optional<OpenedMemoFile> file = opener.Open(sPfad);
        if (!file)
            return;
        // A set-up that fails takes the connection with it, and with it the transaction of
        // everything the set-up wrote.
        MemoFileOpener::BeginSetUp(*file);
        OpenedMemoDatabase database;
        database.ownConnection = std::move(file->DB);
        database.sPfad_or_SQLMemoDB = file->DBPfad;
        database.sCaption = file->Caption;
        database.ServerDatum = file->ServerDatum;
        database.IsSQL = false;
        database.konfigDBID = file->aktDBID;
        database.readOnlyReason = file->ReadOnlyReason;
        frmMemo *memo = frmMemo::Create(std::move(database));
        if (!memo)
            return;
        const bool finished = Global::Trap(u"OeffneMemo"_s, [&] {
            MemoFileOpener::FinishOpening(*memo->DB, *file, memo->UserID,
                                          QDateTime::currentDateTime());
        });
        if (!finished) {
            delete memo;
            return;
        }
        if (DockMemoWindow(memo))
            PinMenuUpdate(sPfad, false);
    });
    QApplication::restoreOverrideCursor();
}

} // namespace qx
