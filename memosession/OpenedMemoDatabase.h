// What an opener of a memo database hands to the new memo window: the facts of frmMemo.Init.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace qx::platform::ado {
class Connection;
}

namespace qx {

class frmMemo;

struct OpenedMemoDatabase
{
    // A file's own connection, handed over to the window; or, on a server, the shared central
    // connection in sharedConnection, which the window only borrows.
    std::unique_ptr<platform::ado::Connection> ownConnection;
    platform::ado::Connection *sharedConnection = nullptr;
    QString sPfad_or_SQLMemoDB; // file: its path; server: the memo table name
    QString sCaption;
    int ServerDatum = 0; // today as a day number (1 = 31 December 1899)
    QString sDBID;       // server: the catalogue id; file: empty
    bool IsSQL = false;
    QString konfigDBID; // file: Konfig.DBID, which becomes aktDBID after the set-up
    QString readOnlyReason; // file: why it can only be read; empty when it can be written
};

// Makes a memo window and runs its set-up; nullptr when the set-up failed (reported, and
// nothing is left open). The memo window layer installs the real one.
using MemoWindowFactory = std::function<frmMemo *(OpenedMemoDatabase database)>;

} // namespace qx
