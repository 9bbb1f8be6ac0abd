// Opening a server memo database into a docked memo window: the database layer checks and asks,
// the main window makes, docks and records the window.
#include "frmMDI.h"

#include <controls/msg.h>
#include <core/MSubclass.h>
#include <database/ADOZeugs.h>
#include <database/GlobalNetworkStart.h>
#include <database/MemoFileOpener.h>
#include <database/ServerMemoDatabase.h>
#include <database/ServerUser.h>
#include <database/frmOpenSQLDB.h>
#include <database/frmPasswort.h>
#include <platform/commandbars/CommandBars.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Connection.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

// The database layer calls back through the questions while it opens, and its result code is
// returned whether or not a window was made. The second parameter is unnamed because it has no
// effect here.
int frmMDI::OpenSQLMemoDB(const QString &MemoDB_ID, bool)
{
    MSubclass::Hourglass(true);
    ServerMemoDatabase::Questions questions;
    // The message control is shared by the whole main window, so the wording of its check box is
    // changed for this one question and put back before the answer is returned.
    questions.askDateWarning =
            [this](const QString &title, const QString &text, bool &dontShowAgain) {
                msg().setStrCheck(u"Don't show this warning again"_s);
                const bool cancel = ServerMemoDatabase::AskDateWarning(title, text, dontShowAgain);
                msg().setStrCheck(u"Don't show this message again"_s);
                return cancel;
            };
    questions.askPassword = [this](const QString &title, const QString &stored) {
        Dock->setRedraw(true);
        return frmPasswort::Init(u"LoginSQL"_s, title, stored);
    };
    const ServerMemoDatabase::Opening opening = ServerMemoDatabase::Open(MemoDB_ID, questions);
    if (opening.opened) {
        OpenedMemoDatabase database;
        database.sharedConnection = opening.opened->sharedConnection;
        database.sPfad_or_SQLMemoDB = opening.opened->sPfad_or_SQLMemoDB;
        database.sCaption = opening.opened->sCaption;
        database.ServerDatum = opening.opened->ServerDatum;
        database.sDBID = opening.opened->sDBID;
        database.IsSQL = true;
        // Kept apart because database is moved into Create below and must not be read after that;
        // the pointer is needed again to lift the time limit.
        platform::ado::Connection *shared = database.sharedConnection;
        // The set-up's statements must not hang the opening (a lock another session keeps).
        if (shared)
            shared->SetStatementTimeLimit(MemoFileOpener::StatementTimeLimitMs);
        frmMemo *memo = frmMemo::Create(std::move(database));
        // The connection is shared and outlives this set-up, so the limit must not stay on for
        // later statements.
        if (shared)
            shared->SetStatementTimeLimit(0);
        // The recent list records a database only once its window is docked.
        if (DockMemoWindow(memo))
            PinMenuUpdate(opening.recentEntry, false);
    }
    // Paired with the call at the top, and reached also when the opening was refused or cancelled.
    MSubclass::Hourglass(false);
    return opening.result;
}

void frmMDI::ShowServerCatalogue()
{
    // The network start runs first, so that the dialog lists for the user it logged in.
    if (!ADOZeugs::Connection)
        Global::ConnectSQLMemoDB(/*Silent*/ true);
    // The dialog gets its way back into the main window through these hooks: one opens a database
    // by id and hands on the result code, the other looks for a window that already shows it.
    CatalogueHooks hooks;
    hooks.OpenSQLMemoDB = [this](int id) {
        return OpenSQLMemoDB(QString::number(id), false);
    };
    hooks.ActivateOpenMemoWindow = [this](int id) {
        for (IMemoWindow *window : m_memoWindows.loadedWindows()) {
            // The kind is tested first, because a file window also has an aktDBID and the ids of
            // the two kinds must not be mixed.
            if (window->IsSQLDB() && window->aktDBID() == QString::number(id)) {
                if (m_memoWindows.makeCurrent)
                    m_memoWindows.makeCurrent(*window);
                // The window counts as found even when no makeCurrent is set, which keeps the
                // dialog from taking the database as not open.
                return true;
            }
        }
        return false;
    };
    frmOpenSQLDB::Init(ADOZeugs::CurrentServerUser(), hooks, this);
}

} // namespace qx
