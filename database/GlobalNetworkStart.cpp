/*
 * Brings a network client online. ConnectSQLMemoDB parses the connection text, opens the shared
 * ADOZeugs::Connection, copies the installation's settings into globals, reads the user and, once
 * the login is accepted, applies the update-folder rule. A database error or a refused login after
 * the opening resets the connection, so a null pointer marks a failed start for later code. The
 * message functions only build their texts and Show displays them. ArchiveEnabled answers from the
 * ArchiveActive flag that the start has set.
 */
#include "GlobalNetworkStart.h"
#include "ADOZeugs.h"
#include "DatabaseMessages.h"
#include "GlobalClientConfig.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalText.h>
#include <platform/runtime/ComError.h>

#include <core/ProgramFolder.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::NetworkStart {

namespace {

using DatabaseMessages::vbExclamation;
using DatabaseMessages::vbInformation;

bool isOfThisMajorVersion(const QString &versionText)
{
    return versionText.startsWith(u"|QX4"_s);
}

double buildNumber(const QString &versionText)
{
    return Global::GetField(versionText, 3, u"|"_s).trimmed().toDouble();
}

QString versionFileIn(const QString &folder)
{
    return folder + u"/ver.txt"_s;
}

} // namespace

void Show(const Message &m)
{
    DatabaseMessages::Show(m.text, m.style, m.title);
}

Message NoConnection()
{
    return {u"Quillbox SQL-Connecting"_s,
            u"There is no connection to the SQL Server."_s,
            vbInformation};
}

Message LoginRefusal(const QString &code)
{
    // Only the deactivated code has a text of its own; every other code is told as a missing
    // account.
    if (code == ADOZeugs::LoginDeactivated)
        return {u"No Database Access"_s, u"Your account is currently deactivated."_s, vbExclamation};
    return {u"Access denied!"_s,
            u"Access to a SQL database is not possible because you do not have an user account."_s
                    + u"\r"_s + u"The current system settings do not allow automatic registering."_s
                    + u"\r"_s + u"To register, please contact your system administrator."_s,
            vbExclamation};
}

Message PermissionDenied(const QString &user)
{
    QString text = u"The SELECT permission was denied for the 'Quillmain' database, owner 'dbo'."_s
                   + u"\r\r"_s + u"There is no access right for 'db_owner'. "_s;
    // With an empty user the login runs under the operating-system account, so there is no name to
    // add; a name of one character is left out as well.
    if (user.size() > 1)
        text += u"for the user '"_s + user + u"'."_s;
    return {u"SQL Server Connection Error: %1"_s.arg(PermissionDeniedNumber), text, vbExclamation};
}

Message UpdateAvailable()
{
    return {u"Product update for Quillbox."_s,
            u"There is an update available for Quillbox."_s + u"\r"_s
                    + u"Therefore, you should restart Quillbox."_s,
            vbInformation};
}

Message UpdateFolderNotWritable(const QString &folder)
{
    return {u"No reading/writing permission for update folder."_s,
            u"Update directory - access error during reading/writing process: "_s + u"\r\r"_s
                    + u"Please check path: "_s + folder,
            vbExclamation};
}

Message ArchiveDisabled()
{
    return {u"The archive system was not activated."_s,
            u"The document archive is currently disabled and needs to be activated via the "
            u"administration "
            "module."_s
                    + u"\r\r"_s
                    + u"For further information, please contact your system administrator."_s,
            vbExclamation};
}

void UpdateFolderRule(const QString &candidate, const QString &programFolder)
{
    // An empty or one-character path counts as not configured: neither the setting nor the folder
    // is touched.
    if (candidate.size() <= 1)
        return;
    const QString stored = Global::ReadSetting(u"ZelUpdDir"_s, QString()).toString();
    // Returns only when the stored setting and the running UpdateFolder both name the candidate
    // already. The version check below therefore runs when the folder changes, not at every start.
    if (candidate == stored
        && FileHandling::AddPathSeparator(candidate)
                   == FileHandling::AddPathSeparator(Global::UpdateFolder))
        return;
    // Folder and setting are changed before the folder is tried out, so the new path stays in
    // force even if it then proves not writable.
    Global::UpdateFolder = candidate;
    Global::WriteSetting(u"ZelUpdDir"_s, candidate);

    const QString shared = versionFileIn(candidate);
    const QString installed = versionFileIn(programFolder);
    // A missing version file gives an empty text, which fails the major-version test and so leads
    // to the seeding below.
    const QString sharedText = FileHandling::FileExists(shared) ? FileHandling::ReadTextFile(shared)
                                                                : QString();
    if (isOfThisMajorVersion(sharedText)) {
        // Only a higher build is an update: the start-up installs nothing else either.
        if (buildNumber(sharedText) > buildNumber(FileHandling::ReadTextFile(installed, true)))
            Show(UpdateAvailable());
        return;
    }
    // Seeds the shared folder with the installed version; the copy doubles as the write test.
    FileHandling::CopyFileTo(installed, shared);
    if (!FileHandling::FileExists(shared))
        Show(UpdateFolderNotWritable(candidate));
}

} // namespace qx::NetworkStart

namespace qx::Global {

namespace ado = platform::ado;

namespace {

struct InstallationSettings
{
    // Tells a Konfig without a row from one with empty values: without a row the start leaves
    // UsersAutoReg and the archive globals as they were.
    bool found = false;
    bool usersAutoReg = false;
    QString updNetPath;
    QString archNetPath;
};

InstallationSettings readKonfig(ado::Connection &conn)
{
    InstallationSettings s;
    const ado::Recordset rs = conn.Execute(
            u"SELECT ArchNetPath, UsersAutoReg, UpdNetPath FROM Konfig"_s);
    if (rs.IsEOF())
        return s;
    s.found = true;
    // A NULL is no permission to register.
    s.usersAutoReg = rs.Value(u"UsersAutoReg"_s).toInt() != 0;
    s.updNetPath = rs.Value(u"UpdNetPath"_s).toString();
    s.archNetPath = rs.Value(u"ArchNetPath"_s).toString();
    return s;
}

// The archive password; empty on an installation not yet upgraded to hold one.
QString readArchivePassword(ado::Connection &conn)
{
    // Queried apart from readKonfig, because a missing column would fail that whole statement and
    // with it the network start.
    try {
        const ado::Recordset rs = conn.Execute(u"SELECT ArchPwd FROM Konfig"_s);
        return rs.IsEOF() ? QString() : rs.Fields(0).Value.toString();
    } catch (const platform::ComError &) {
        return {};
    }
}

} // namespace

void ConnectSQLMemoDB(bool Silent)
{
    // value(0) gives an empty string when ClientConfig has no entries; that does not parse, so it
    // ends like a connection that could not be opened.
    const auto access = ClientConfigFile::ParseConnectionText(ClientConfig.value(0));
    if (!access
        || !ADOZeugs::OpenConnection(ADOZeugs::Connection,
                                     access->server,
                                     access->password,
                                     access->user)) {
        if (!Silent)
            NetworkStart::Show(NetworkStart::NoConnection());
        return;
    }
    QString candidate;
    try {
        const InstallationSettings konfig = readKonfig(*ADOZeugs::Connection);
        if (konfig.found) {
            ADOZeugs::UsersAutoReg = konfig.usersAutoReg;
            candidate = konfig.updNetPath;
            ArchNetPath = konfig.archNetPath;
            // The closing separator is the switch: "/srv/arch/" turns the archive on, while
            // "/srv/arch" and an empty path leave it off.
            ArchiveActive = ArchNetPath.endsWith(u'\\') || ArchNetPath.endsWith(u'/');
            ArchPassword = readArchivePassword(*ADOZeugs::Connection);
        }
        ADOZeugs::CurrentUserID = ADOZeugs::ReadUserSettings();
    } catch (const platform::ComError &e) {
        if (e.Number == NetworkStart::PermissionDeniedNumber)
            NetworkStart::Show(NetworkStart::PermissionDenied(access->user));
        ADOZeugs::Connection.reset();
        return;
    }
    // CurrentUserID holds either a user ID or a refusal code. The code is kept after the reset, so
    // callers can still see why there is no connection.
    if (ADOZeugs::IsRefusal(ADOZeugs::CurrentUserID)) {
        ADOZeugs::Connection.reset();
        NetworkStart::Show(NetworkStart::LoginRefusal(ADOZeugs::CurrentUserID));
        return;
    }
    // Without a Konfig row candidate is still empty, and the rule returns at once.
    NetworkStart::UpdateFolderRule(candidate, ProgramFolder());
}

bool ArchiveEnabled()
{
    if (ArchiveActive)
        return true;
    NetworkStart::Show(NetworkStart::ArchiveDisabled());
    return false;
}

} // namespace qx::Global
