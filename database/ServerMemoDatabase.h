// Opening a memo database of the server catalogue (frmMDI.OpenSQLMemoDB without its window
// work): the checks on the central connection, and the facts the memo window is made from.
#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace qx::platform::ado {
class Connection;
}

namespace qx::ServerMemoDatabase {

// What the memo window is made from (frmMemo.Init's parameters for a server database).
struct Opened
{
    platform::ado::Connection *sharedConnection = nullptr; // the central connection: borrowed
    QString sPfad_or_SQLMemoDB;                            // the memo table: "Memos" + number
    QString sCaption;                                      // DBList.Bez
    int ServerDatum = 0;                                   // the server's date as a day number
    QString sDBID;                                         // the catalogue number as text
};

// The result byte of the opening.
enum OpenResult : quint8 {
    NotOpened = 0, // no connection, deleted, no access, someone else's personal database, error
    PasswordRefused = 1, // wrong password or the dialog was cancelled
    Handled = 2,         // opened, or a build message shown, or cancelled at the date warning
};

// What the opening asks of the user interface. Hooks left empty act as a user who cancels.
struct Questions
{
    // The password dialog in its server login mode (frmPasswort.Init "LoginSQL") for the
    // database titled title, checking entries against stored (DBList.PWD, a salted hash that
    // no dialog shows). True when an entry matched.
    std::function<bool(const QString &title, const QString &stored)> askPassword;
    // The date warning with its "don't show again" box. True: cancel the opening.
    std::function<bool(const QString &title, const QString &text, bool &dontShowAgain)>
            askDateWarning;
    // The workstation's date (tests set it).
    std::function<QDate()> today;
};

struct Opening
{
    OpenResult result = NotOpened;
    std::optional<Opened> opened; // set when the memo window is to be made
    QString recentEntry;          // "SQL:<number>:<title>" for the recent list
};

// Opens catalogue entry MemoDB_ID (text of a positive whole number) on ADOZeugs::Connection,
// running the network start first when there is no central connection. Messages are shown
// through Global::ShowMsg; the caller makes and docks the memo window from the facts and puts
// the entry on top of the recent list.
Opening Open(const QString &MemoDB_ID, const Questions &questions);

// The default date warning: Global::ShowMsg with Yes/No, the warning icon and the check box.
bool AskDateWarning(const QString &title, const QString &text, bool &dontShowAgain);

// The server modes of the password dialog: stores password (empty: none) as the database
// password of catalogue entry number, as a salted hash. Raises DatabaseError; false when the
// entry does not exist.
bool StorePassword(platform::ado::Connection &conn, int number, const QString &password);
// The same with the value to store (a hash, or "" for none).
bool WriteStoredPassword(platform::ado::Connection &conn, int number, const QString &stored);
// Only the owner of an entry and an administrator may set or remove its password (as for
// deleting it from the catalogue). Raises DatabaseError.
bool MayChangePassword(platform::ado::Connection &conn, int number);

// A catalogue number given as text: a positive whole number and nothing else.
std::optional<int> ParseCatalogueNumber(const QString &text);

} // namespace qx::ServerMemoDatabase
