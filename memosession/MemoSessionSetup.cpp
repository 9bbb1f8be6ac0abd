/*
 * Turns an opened database into a working session and answers the first questions the window has
 * about it. BindDatabase has to come first, because the other functions use the connection, table
 * name and user id it stores. RunMaintenance can change the number of elements in the bin, so a
 * RecycleBinState read before it may be out of date. Both writing functions respect a read-only
 * session.
 */
#include "MemoSessionSetup.h"

#include "MemoMaintenance.h"
#include "MemoSession.h"
#include "UserSettingsRow.h"

#include <core/GlobalSettings.h>
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoSessionSetup {

using namespace platform::ado;

// Works in dependent steps: connection, table name, user, then the prepared commands. An exception
// leaves the session partly filled, so it must not be used after one.
void BindDatabase(MemoSession &s, OpenedMemoDatabase &d, const QString &login)
{
    s.nTextControls = 0;
    s.IsSQLDB = d.IsSQL;
    // An own connection moves into the session, which then owns it and leaves d without it. A
    // shared one is only pointed to and must outlive the session's use of it.
    if (d.ownConnection) {
        s.OwnConnection = std::move(d.ownConnection);
        s.DB = s.OwnConnection.get();
    } else {
        s.DB = d.sharedConnection;
    }
    s.ServerDatum = d.ServerDatum;
    s.ReadOnlyReason = d.IsSQL ? QString() : d.readOnlyReason;
    if (!s.DB)
        throw platform::ComError{91, u"Object variable or With block variable not set"_s};
    if (s.IsSQLDB) {
        // The table name is built into statements: only the form the catalogue makes is taken.
        const int id = d.sDBID.toInt();
        // An id that is not a number converts to 0 and is refused. For id 12 the name must equal
        // FamilyBaseName(12) exactly, so no other text reaches the SQL.
        if (id <= 0 || d.sPfad_or_SQLMemoDB != MemoSchema::FamilyBaseName(id))
            throw platform::ComError{5, u"Invalid memo database id"_s};
        s.MemoTable = d.sPfad_or_SQLMemoDB;
        s.aktDBID = QString::number(id);
    } else {
        s.DBPfad = d.sPfad_or_SQLMemoDB;
        s.MemoTable = MemoSchema::FamilyBaseName(0);
    }

    s.UserID = UserSettingsRow::LoadUserSettings(s, login);
    if (s.UserID.isEmpty())
        throw platform::ComError{5, u"The user settings could not be read."_s};
    // For an id in braces, such as one starting "{1B4E28BA-", this skips the brace and gives
    // "tmpUsr1B4E28BA".
    s.DeletionArea = u"tmpUsr"_s + s.UserID.mid(1, 8);

    // This user's lock rows stay: another program of the same login may hold one of them. The
    // memo window removes those whose holder is gone (EditLockTimer::RemoveStaleOwnRowsLater).

    QStringList groups;
    if (s.IsSQLDB) {
        Command last(
                *s.DB,
                u"SELECT Wert FROM DBList_Benutzer_Konfig WHERE Prop='LastDataKey' AND DBListID=? AND UsrID=?"_s);
        last.Parameters(last.Append(adInteger)).Value = s.aktDBID.toInt();
        last.Parameters(last.Append(adGUID)).Value = s.UserID;
        // Without a stored row MerkeLastDataKey keeps its value; a NULL empties it.
        if (const Recordset rs = last.Execute(); !rs.IsEOF())
            s.MerkeLastDataKey = rs.Value(0).isNull() ? QString() : rs.Value(0).toString();
        groups = UserSettingsRow::ReadUserGroups(s);
    }
    // For a file the group list is still empty here.
    PrepareMemoCommands(s, groups);

    s.AktExpWizPfad = Global::ReadSetting(u"ExpPfad"_s, u"C:\\"_s).toString();
}

void RunMaintenance(MemoSession &s)
{
    if (s.isReadOnly())
        return;
    const bool clearTrash = Global::ReadSetting(u"ClearTrash"_s, 0).toInt() != 0;
    // Emptying a full recycle bin is long work of the user's own, not a hang: the opening's
    // time limit waits until it is done.
    const int limit = s.DB->statementTimeLimit();
    s.DB->SetStatementTimeLimit(0);
    // The guard also restores the limit when Run throws, so later statements on this connection
    // are not left without one.
    const auto restore = qScopeGuard([&] { s.DB->SetStatementTimeLimit(limit); });
    MemoMaintenance::Run(s, clearTrash);
}

QString RootTitle(MemoSession &s)
{
    Command root(*s.DB, u"SELECT Titel FROM %1 WHERE ID=?"_s.arg(s.MemoTable));
    root.Parameters(root.Append(adGUID)).Value = MemoSchema::RootID;
    const Recordset rs = root.Execute();
    // A missing root is an error and not an empty title, since the tree hangs from this element.
    if (rs.IsEOF())
        throw platform::ComError{adErrNoCurrentRecord,
                                 u"The root element of the memo database is missing."_s};
    return rs.Value(0).toString();
}

// Counts every row marked for the user, not only the top ones. An expired element moved with two
// elements below it therefore adds 3 to the number shown.
BinState RecycleBinState(MemoSession &s)
{
    Command count(*s.DB, u"SELECT COUNT(*) FROM %1 WHERE Del=?"_s.arg(s.MemoTable));
    count.Parameters(count.Append(adGUID)).Value = s.UserID;
    const int n = count.Execute().Value(0).toInt();
    if (n > 0)
        return {u"Recycle Bin (%1)"_s.arg(n), true, 6};
    return {u"Recycle Bin (Empty)"_s, false, 5};
}

void ForgetStartElement(MemoSession &s)
{
    // The remembered key is cleared in memory even for a read-only session; only the stored copy
    // is left alone then.
    s.MerkeLastDataKey.clear();
    if (s.isReadOnly())
        return;
    // A server keeps the key as one row per database and user, the row BindDatabase reads, so it
    // is deleted. A file keeps it in a column of the user's row, which must stay, so only the
    // column is set to NULL.
    if (s.IsSQLDB) {
        Command forget(
                *s.DB,
                u"DELETE FROM DBList_Benutzer_Konfig WHERE Prop='LastDataKey' AND DBListID=? AND UsrID=?"_s);
        forget.Parameters(forget.Append(adInteger)).Value = s.aktDBID.toInt();
        forget.Parameters(forget.Append(adGUID)).Value = s.UserID;
        forget.Execute();
    } else {
        Command forget(*s.DB, u"UPDATE Benutzer SET LastDataKey=NULL WHERE ID=?"_s);
        forget.Parameters(forget.Append(adGUID)).Value = s.UserID;
        forget.Execute();
    }
}

} // namespace qx::MemoSessionSetup
