// The network start of a network client (Global.ConnectSQLMemoDB): the central connection, the
// installation's settings, the login and the network update folder; and the archive guard.
#pragma once

#include <QString>

namespace qx::Global {

// Opens ADOZeugs::Connection with the connection text of ClientConfig[0], reads Konfig, logs
// the user in and keeps the update folder current. Silent suppresses only the message about a
// missing connection. Afterwards ADOZeugs::Connection is open, or null with the reason shown
// (a refused login leaves a refusal code in ADOZeugs::CurrentUserID).
void ConnectSQLMemoDB(bool Silent);

// True when the installation names an archive root ending in a separator; else the archive
// warning is shown and the result is false.
bool ArchiveEnabled();

} // namespace qx::Global

namespace qx::NetworkStart {

// The messages of the network start, for callers and tests that must name them.
struct Message
{
    QString title;
    QString text;
    int style = 0; // message-box style value: 48 warning, 64 information
};
void Show(const Message &message); // through Global::ShowMsg

// The provider's permission-denied error (80040E09): the login may not read the central tables.
inline constexpr int PermissionDeniedNumber = -2147217911;

Message NoConnection();
Message LoginRefusal(const QString &code); // for "~/~" and "~/~DEAKTIV"
Message PermissionDenied(const QString &user);
Message UpdateAvailable();
Message UpdateFolderNotWritable(const QString &folder);
Message ArchiveDisabled();

// The update-folder rule after an accepted login: candidate is Konfig.UpdNetPath. When it
// names another folder than the stored one, the folder and the setting "ZelUpdDir" follow it,
// and its version file is checked against the program folder's: a higher build of this major
// version gives the update notice, a missing or foreign one is replaced by the installed one
// (which also tests that the folder is writable). Failing steps are skipped.
void UpdateFolderRule(const QString &candidate, const QString &programFolder);

} // namespace qx::NetworkStart
