// The module ADOZeugs: opening connections and recordsets, reporting database failures and
// the apostrophe quoting of SQL text.
#pragma once

#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>

#include <QString>
#include <QStringList>

#include <memory>

namespace qx {
struct ServerUser;
}

namespace qx::ADOZeugs {

// The central connection of a network installation, shared by every server memo window and
// closed by the main window.
inline std::unique_ptr<platform::ado::Connection> Connection;

// --- the current user of a network installation, filled by the network start's login --------
inline bool UsersAutoReg = false; // Konfig.UsersAutoReg of the last network start
inline QString CurrentUserID;     // Benutzer.ID, or a refusal code beginning "~/~"
inline quint8 CanInsDB = 0;       // 0 none, 1 public, 2 personal, 3 both
inline quint8 CanDelDB = 0;
inline bool IsAdmin = false;
inline QStringList UserGroups; // Benutzer_Gruppen.GrpID in the order the server returns them
inline QString UserGroupList;  // the same, each quoted, joined by ",": for "GrpID IN(...)"

// Refusal codes of the login: no user row (and no self-registration), and a deactivated or
// unreadable account.
inline const QString LoginRefused = QStringLiteral("~/~");
inline const QString LoginDeactivated = QStringLiteral("~/~DEAKTIV");
bool IsRefusal(const QString &userId);

// The login the server authenticated on conn: the name user rows are found by on a server.
// Raises DatabaseError.
QString ServerLogin(platform::ado::Connection &conn);

// The login on the central connection: finds the Benutzer row of the server login, or registers
// it as a copy of the template user when UsersAutoReg allows it (the administrator flag is never
// copied), and loads its rights and groups. Returns the user's ID or a refusal code.
QString ReadUserSettings();

// The logged-in user as the catalogue, the wizard and the rights see him.
ServerUser CurrentServerUser();

// The user state back to program start, the central connection released; tests call it.
void ResetState();

// Opens a memo database file (user "~.~"; the password argument has no use on SQLite files)
// or the server's central database (any other user; data source = server). conn is replaced
// only on success. Failures are shown as their kind demands; never raises. A file opened
// readOnly refuses every write; one opened inspectOnly is looked at before it is accepted and
// keeps every byte, its journal included (ConnectionOptions::inspectOnly).
bool OpenConnection(std::unique_ptr<platform::ado::Connection> &conn,
                    const QString &dataSource,
                    const QString &password,
                    const QString &user,
                    bool readOnly = false,
                    bool inspectOnly = false);

// Runs source on conn into rs (closed first when open). The cursor arguments are kept for the
// callers' sake: every recordset is a static snapshot. Never raises.
bool OpenRecordset(platform::ado::Connection &conn,
                   platform::ado::Recordset &rs,
                   const QString &source,
                   platform::ado::CursorType cursorType = platform::ado::adOpenStatic,
                   platform::ado::LockType lockType = platform::ado::adLockReadOnly,
                   platform::ado::CursorLocation cursorLocation = platform::ado::adUseClient,
                   bool reportErrors = true);

// Shows the current error (platform::Err()) of a database operation "name" with the
// connection's error list, then clears both. conn may be null.
void DatabaseErrorReport(platform::ado::Connection *conn,
                         const QString &name,
                         const QString &errorText);

// Every apostrophe doubled, so that text can stand inside an SQL string literal.
QString DoubleApostrophes(const QString &text);

// --- the texts of the reports above, as pure functions ------------------------------------------

struct Message
{
    QString title;
    QString text;
};

// What DatabaseErrorReport shows for error number/text; errors = the connection's list.
Message DatabaseErrorMessage(const QString &name,
                             int number,
                             const QString &errorText,
                             const platform::ado::Errors *errors);

struct OpenFailure
{
    enum Action { ErrorReport, Warning, Nothing } action = Nothing;
    Message message; // for Warning
};

// How a failed OpenConnection reports the error (number, description) for dataSource. The
// branching follows the provider's numbers and texts, which our backends reproduce.
OpenFailure OpenFailureReport(int number,
                              const QString &description,
                              const QString &dataSource,
                              bool isFile);

} // namespace qx::ADOZeugs
