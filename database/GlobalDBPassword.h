// Global.CheckDBPassword: is the current memo database's password the given one?
#pragma once

#include <core/Hook.h>

#include <QString>

#include <functional>
#include <optional>

namespace qx::platform::ado {
class Connection;
}

namespace qx::Global {

// What the check needs of the current memo window: its connection DB and catalogue number.
struct CurrentMemoDatabase
{
    platform::ado::Connection *DB = nullptr;
    int aktDBID = 0;
};

// Set by the memo window layer; empty (or returning nothing) when no memo window is current.
inline Hook<std::optional<CurrentMemoDatabase>()> CurrentMemoDatabaseHook{
        "Global::CurrentMemoDatabaseHook"};

// pwd "-" (or "") asks whether the database has no password. isSQL: server database. False on
// any failure, after an error report ("The database could not be opened." without a memo window
// or connection, else "Error during password verification."). Writes nothing.
bool CheckDBPassword(const QString &pwd, bool isSQL);

// The context text of the check's error report for error number.
QString CheckDBPasswordFailureContext(int number);

// The same check on a given database (the password dialog's own connection, tests).
bool CheckDBPassword(platform::ado::Connection *db, int aktDBID, const QString &pwd, bool isSQL);

} // namespace qx::Global
