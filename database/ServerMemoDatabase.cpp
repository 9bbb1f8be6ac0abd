/*
 * Opens a memo database that lies on the server and maintains its password. Open makes sure of the
 * shared connection, parses the number and passes both to openOn, which goes through the build,
 * the date, the access rights and the password in that order and stops at the first refusal. The
 * Questions callbacks supply the user's answers, and the outcome is gathered in one Opening, whose
 * opened part is filled after the last check. The password functions work on the same catalogue
 * rows, but do not depend on Open.
 */
#include "ServerMemoDatabase.h"
#include "ADOZeugs.h"
#include "DatabaseMessages.h"
#include "DatabasePassword.h"
#include "GlobalNetworkStart.h"
#include "MemoSchema.h"
#include "RecentDatabases.h"
#include "SqlDialect.h"

#include <controls/MsgBoxState.h>
#include <controls/msg.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <platform/ado/Command.h>
#include <platform/runtime/VBDates.h>
#include <platform/runtime/VBFormat.h>

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace qx::ServerMemoDatabase {

namespace ado = platform::ado;

namespace {

using namespace DatabaseMessages;

void warn(const QString &text, const QString &title)
{
    Show(text, vbExclamation + vbSystemModal, title);
}

// The number counts days from 30 December 1899, so 45000 is 15 March 2023. The empty time stands
// for midnight.
QString formattedDay(int dayNumber)
{
    return platform::vb::Format(QDateTime(platform::vb::FromOleDayNumber(dayNumber), QTime()),
                                Global::DateFormat);
}

// The build of the central schema; false when a message was shown instead.
bool buildIsCurrent(ado::Connection &conn)
{
    const int build = conn.Execute(u"SELECT Build FROM Konfig"_s).Fields(0).Value.toInt();
    // The build must match exactly; a newer database is refused just like an older one. The
    // branches below only choose the message.
    if (build == MemoSchema::CurrentBuild)
        return true;
    if (build == 202) {
        warn(u"This memo database requires the hotfix 1.0."_s + u"\r"_s
                     + u"Please download the Quillbox-Administration v4. 1 and run it."_s
                     + u"\r\r"_s + u"Download: "_s
                     + Global::ReadSetting(u"HotfixURL"_s,
                                           u"https://www.quillbox.example/download"_s)
                               .toString(),
             u"Incompatible database format!"_s);
    } else if (build < 202) {
        warn(u"This database was created by an earlier version of Quillbox."_s + u"\r\r"_s
                     + u"First, you have to convert the database to the new format."_s,
             u"Invalid database format."_s);
    } else {
        warn(u"This database was created by a newer version of Quillbox."_s,
             u"Invalid database format."_s);
    }
    return false;
}

// The date warning when the server's and the workstation's dates differ; true: cancel.
bool cancelledAtDateWarning(int serverDay, const Questions &q)
{
    const QDate today = q.today ? q.today() : QDate::currentDate();
    const int localDay = platform::vb::OleDayNumber(today);
    // Whole days are compared, so a difference in the time of day matters only when midnight lies
    // between the two clocks. With server day 45000 and local day 45001 the question is asked,
    // unless PCDateChk holds something other than 1.
    if (localDay == serverDay || Global::ReadSetting(u"PCDateChk"_s, 1).toInt() != 1)
        return false;
    const QString server = formattedDay(serverDay);
    const QString title = u"Security Note ~ Server: "_s + server + u", Local: "_s
                          + formattedDay(localDay);
    const QString text
            = u"The date of the server is not the same as the date on the local computer."_s
              + u"\r\r"_s
              + u"This indicates a defective BIOS or a virus and can lead to the case that "_s
              + u"\r"_s + u"memo items will be moved into the recycle bin, even before the "_s
              + u"\r"_s + u"corresponding expiration date has not yet been achieved."_s + u"\r\r"_s
              + u"Quillbox will use the server date as the expiration date:"_s + server + u"\r\r"_s
              + u"Would you like to cancel now and contact your system administrator?"_s;
    bool dontShowAgain = false;
    // Without a callback nobody can answer, and the opening is cancelled.
    const bool cancel = q.askDateWarning ? q.askDateWarning(title, text, dontShowAgain) : true;
    // The choice is stored whether or not the user cancels, so a later opening no longer asks even
    // if the dates still differ.
    if (dontShowAgain)
        Global::WriteSetting(u"PCDateChk"_s, u"0"_s);
    return cancel;
}

struct CatalogueRow
{
    QString title;
    QString ownerId;
    QString ownerName;
    // Kept as the raw value so that DatabasePassword::IsNone can judge it, including a NULL from
    // the database.
    QVariant pwd;
    bool personal = false;
};

// The entry when the user owns it or belongs to one of its groups; else the refusal is shown.
std::optional<CatalogueRow> accessibleEntry(ado::Connection &conn, int number, const QString &userId)
{
    // The RIGHT JOIN keeps entries without an owner row, the LEFT JOINs those without groups.
    // Several groups can produce several rows, but the columns read below are the same in all of
    // them, so the first row is enough.
    ado::Command select(
            conn,
            u"SELECT DBList.Bez, DBList.OwnerID, DBList.PWD, DBList.Privat, Benutzer.Fullname, "
            "Benutzer_Gruppen.UserID FROM ((Benutzer RIGHT JOIN DBList ON Benutzer.ID = "
            "DBList.OwnerID) "
            "LEFT JOIN DBList_Gruppen ON DBList.ID = DBList_Gruppen.DBListID) "
            "LEFT JOIN Benutzer_Gruppen ON DBList_Gruppen.GrpID = Benutzer_Gruppen.GrpID "
            "WHERE DBList.ID=? AND (DBList.OwnerID=? OR Benutzer_Gruppen.UserID=?)"_s);
    select.Append(ado::adInteger);
    select.Append(ado::adGUID);
    select.Append(ado::adGUID);
    select.Parameters(0).Value = number;
    select.Parameters(1).Value = userId;
    select.Parameters(2).Value = userId;
    const ado::Recordset rs = select.Execute();
    if (rs.IsEOF()) {
        // The first query cannot tell a missing entry from a forbidden one. This second look by
        // number alone decides which message is shown.
        ado::Command exists(conn, u"SELECT ID FROM DBList WHERE ID=?"_s);
        exists.Append(ado::adInteger);
        exists.Parameters(0).Value = number;
        if (exists.Execute().IsEOF())
            warn(u"This Memo database has been deleted."_s, u"Memo database is not available."_s);
        else
            warn(u"To get to the Memo Database, you are is missing the access authorization."_s,
                 u"Access denied!"_s);
        return std::nullopt;
    }
    CatalogueRow row;
    row.title = rs.Value(u"Bez"_s).toString();
    row.ownerId = rs.Value(u"OwnerID"_s).toString();
    row.ownerName = rs.Value(u"Fullname"_s).toString();
    row.pwd = rs.Value(u"PWD"_s);
    row.personal = rs.Value(u"Privat"_s).toInt() != 0;
    return row;
}

void openOn(ado::Connection &conn, int number, const Questions &q, Opening &opening)
{
    if (!buildIsCurrent(conn)) {
        // Tells the caller that the user has already had his message or given his answer. The
        // refusals for missing access further down leave the result at its initial value instead.
        opening.result = Handled;
        return;
    }
    const int serverDay
            = conn.Execute(SqlDialect::TodayDayNumberQuery(/*isSQL*/ true)).Fields(0).Value.toInt();
    if (cancelledAtDateWarning(serverDay, q)) {
        opening.result = Handled;
        return;
    }
    const QString userId = ADOZeugs::CurrentUserID;
    const std::optional<CatalogueRow> row = accessibleEntry(conn, number, userId);
    if (!row)
        return;
    // accessibleEntry also lets in members of an assigned group, which is not enough for a
    // personal database: that one opens for its owner alone.
    if (row->personal && row->ownerId != userId) {
        warn(u"Personal Memo database of "_s
                     + (row->ownerName.isEmpty() ? u"<deleted User>"_s : row->ownerName),
             u"Access to personal Memo database denied!"_s);
        return;
    }
    if (!DatabasePassword::IsNone(row->pwd)) {
        // The callback gets the title and the stored form of the password, and does the comparison
        // itself. A missing callback counts as a refusal.
        if (!q.askPassword || !q.askPassword(row->title, row->pwd.toString())) {
            opening.result = PasswordRefused;
            return;
        }
    }
    Opened facts;
    // Points to the shared connection and is no copy, so it is valid only as long as that
    // connection exists.
    facts.sharedConnection = &conn;
    facts.sPfad_or_SQLMemoDB = MemoSchema::FamilyBaseName(number);
    facts.sCaption = row->title;
    facts.ServerDatum = serverDay;
    facts.sDBID = QString::number(number);
    opening.opened = facts;
    // The entry is only prepared here, for example "SQL:12:Projects"; putting it on the recent
    // list is left to the caller.
    opening.recentEntry = RecentDatabases::ServerEntry(number, row->title);
    opening.result = Handled;
}

} // namespace

Opening Open(const QString &MemoDB_ID, const Questions &questions)
{
    Opening opening;
    // An existing connection is reused. If connecting fails, the untouched Opening is returned and
    // no number is looked at.
    if (!ADOZeugs::Connection)
        Global::ConnectSQLMemoDB(/*Silent*/ false);
    if (!ADOZeugs::Connection)
        return opening;
    const std::optional<int> number = ParseCatalogueNumber(MemoDB_ID);
    Global::Trap(u"Error while opening SQL Memo database."_s, [&] {
        if (!number) {
            // No catalogue entry can have such a number.
            warn(u"This Memo database has been deleted."_s, u"Memo database is not available."_s);
            return;
        }
        openOn(*ADOZeugs::Connection, *number, questions, opening);
    });
    return opening;
}

bool AskDateWarning(const QString &title, const QString &text, bool &dontShowAgain)
{
    // The check box reports through this global flag, so it is set before the message and read
    // directly after it. Otherwise the choice from an earlier message could be taken for the new
    // one.
    MsgBoxState::MsgDisplayAgain = true;
    const int answer = Global::ShowMsg(text, vbYesNo + vbExclamation, title, {}, 0, msg::exShowCheck);
    dontShowAgain = !MsgBoxState::MsgDisplayAgain;
    // The text asks whether to cancel, so Yes means that the database is not opened.
    return answer == vbYes;
}

// Takes the password as typed and converts it to the server form before writing.
bool StorePassword(ado::Connection &conn, int number, const QString &password)
{
    return WriteStoredPassword(conn,
                               number,
                               DatabasePassword::StoredForm(password,
                                                            DatabasePassword::Store::Server));
}

// Writes stored as it is, so the caller must already have converted it. False means that no entry
// has this number. Neither this function nor StorePassword asks MayChangePassword; that is up to
// the caller.
bool WriteStoredPassword(ado::Connection &conn, int number, const QString &stored)
{
    ado::Command update(conn, u"UPDATE DBList SET PWD=? WHERE ID=?"_s);
    update.Append(ado::adVarChar, 128);
    update.Append(ado::adInteger);
    update.Parameters(0).Value = stored;
    update.Parameters(1).Value = number;
    int updated = 0;
    update.Execute(&updated);
    return updated == 1;
}

bool MayChangePassword(ado::Connection &conn, int number)
{
    // Answers before the database is asked, so for an administrator true does not prove that the
    // entry exists.
    if (ADOZeugs::IsAdmin)
        return true;
    ado::Command select(conn, u"SELECT OwnerID FROM DBList WHERE ID=?"_s);
    select.Append(ado::adInteger);
    select.Parameters(0).Value = number;
    const ado::Recordset rs = select.Execute();
    // A public entry has a NULL owner, which reads as an empty string. The test for an empty user
    // ID keeps a session without a user from matching it.
    return !rs.IsEOF() && !ADOZeugs::CurrentUserID.isEmpty()
           && rs.Value(0).toString() == ADOZeugs::CurrentUserID;
}

std::optional<int> ParseCatalogueNumber(const QString &text)
{
    // Nine digits give at most 999999999, which fits an int, so toInt cannot overflow. "00012"
    // gives 12, while "", "-5" and "12a" are refused here and "0" is refused below.
    static const QRegularExpression digits(u"^[0-9]{1,9}$"_s);
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int number = text.toInt();
    if (number <= 0)
        return std::nullopt;
    return number;
}

} // namespace qx::ServerMemoDatabase
