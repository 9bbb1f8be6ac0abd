/*
 * Loads a user's row from Benutzer into the session, creating it with defaults when the login has
 * none, and stores single settings back. LoadUserSettings looks the row up, fills the session
 * member by member and last writes the session number, by which a later check can tell whether
 * this session is still current. The storing functions address the row by the session's UserID, so
 * that must be set before they are called.
 */
#include "UserSettingsRow.h"

#include "MemoSession.h"

#include <controls/cMyTools.h>
#include <core/Global.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/VBConvert.h>

#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace qx::UserSettingsRow {

using namespace platform::ado;

QString DefaultPageSize()
{
    return u"1134|1418|1418|1418|12240|15840|0"_s;
}

QString DefaultPageSizeGrd()
{
    return u"1418|1134|1134|1418|1|0|0|0"_s;
}

QString DefaultPageSizeCode()
{
    return u"1000|1000|1000|1000|0|0|0"_s;
}

namespace {

// A step of reading an existing row: a value that cannot be taken leaves the member as it was.
template<typename Step>
void tryStep(Step step)
{
    // One step for each value, so that one unreadable column does not keep the remaining ones from
    // loading.
    try {
        step();
    } catch (const std::exception &) {
    }
}

QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The indexes follow the column list of the SELECT in LoadUserSettings, where 0 is the id; a
// column added there in the middle shifts them all.
void readRow(MemoSession &s, const Recordset &rs)
{
    // A NULL setting arrives as empty text, for which UserSetting takes the default tree width.
    tryStep([&] { UserSetting(s, text(rs.Value(1))); });
    tryStep([&] { s.ViewMode = quint8(rs.Value(2).toInt()); });
    tryStep([&] { s.TextWrap = quint8(rs.Value(3).toInt()); });
    // A stored value of six numbers gets 0 as its seventh.
    tryStep([&] { s.PageSizeList = (text(rs.Value(4)) + u"|0"_s).split(u'|'); });
    tryStep([&] { s.PageSizeGrdList = text(rs.Value(5)).split(u'|'); });
    tryStep([&] { s.PageSizeCodeList = text(rs.Value(6)).split(u'|'); });
    tryStep([&] { s.TableGrid = rs.Value(7).toInt() != 0; });
    tryStep([&] { s.SuchOption = qint16(rs.Value(8).toInt()); });
    tryStep([&] { s.UserFullName = text(rs.Value(9)); });
    // Column 10, LastDataKey, is selected only for files; on a server the index does not exist.
    if (!s.IsSQLDB) {
        tryStep([&] {
            if (!rs.Value(10).isNull())
                s.MerkeLastDataKey = rs.Value(10).toString();
        });
    }
}

// Stores a new row with the defaults and sets the session as if it had been read. Returns the
// new id, or "" (reported) when the row could not be stored.
QString createRow(MemoSession &s, const QString &login)
{
    // The id is made here and not by the database, so it is known without reading the row back.
    const QString id = cMyTools().MakeGUID();
    const bool stored = Global::Trap(u"Read the User Settings"_s, [&] {
        Command insert(
                *s.DB,
                u"INSERT INTO Benutzer (ID,WinUsr,Fullname,Setting,ViewMode,TextWrap,PageSize,"
                u"PageSizeGrd,PageSizeCode,TableGrid,SuchOption,PLT) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"_s);
        // Values, types and the column list of the INSERT run in parallel by position; a new
        // column needs an entry in all three and one more question mark. The last value, PLT,
        // starts at 0 and is replaced when the session number is written.
        const QVariantList values{id,
                                  login,
                                  login,
                                  QString::number(DefaultTreeWidth),
                                  3,
                                  3,
                                  DefaultPageSize(),
                                  DefaultPageSizeGrd(),
                                  DefaultPageSizeCode(),
                                  1,
                                  0,
                                  0};
        const DataType types[] = {adGUID,
                                  adVarChar,
                                  adVarChar,
                                  adVarChar,
                                  adSmallInt,
                                  adSmallInt,
                                  adVarChar,
                                  adVarChar,
                                  adVarChar,
                                  adSmallInt,
                                  adSmallInt,
                                  adInteger};
        for (int i = 0; i < values.size(); ++i)
            insert.Parameters(insert.Append(types[i])).Value = values.at(i);
        insert.Execute();
    });
    if (!stored)
        return {};
    // From here on the members repeat the values just inserted; a changed default must be changed
    // in both places, or the first session differs from the later ones.
    s.UserFullName = login;
    s.PageSizeList = DefaultPageSize().split(u'|');
    s.PageSizeGrdList = DefaultPageSizeGrd().split(u'|');
    s.PageSizeCodeList = DefaultPageSizeCode().split(u'|');
    UserSetting(s, {});
    s.ViewMode = 3;
    s.TextWrap = 3;
    s.TableGrid = true;
    s.SuchOption = 0;
    return id;
}

// Gives the session its number and writes it into the user's row, replacing the number of an
// earlier session. On a server the number is shared through SqlSessionNumber: the first window
// finds it below 1, draws and stores one, and the next window takes it over and returns early. A
// file's session does not touch the shared number.
void writeSessionNumber(MemoSession &s, const QString &id)
{
    if (s.IsSQLDB)
        s.SessionNumber = SqlSessionNumber;
    if (s.SessionNumber >= 1)
        return; // every server window of this run shares the number the first one wrote
    s.SessionNumber = MakeSessionNumber();
    if (s.IsSQLDB)
        SqlSessionNumber = s.SessionNumber;
    Command update(*s.DB, u"UPDATE Benutzer SET PLT=? WHERE ID=?"_s);
    update.Parameters(update.Append(adInteger)).Value = s.SessionNumber;
    update.Parameters(update.Append(adGUID)).Value = id;
    update.Execute();
}

} // namespace

QString LoadUserSettings(MemoSession &s, const QString &login)
{
    QString id;
    bool found = false;
    const bool lookedUp = Global::Trap(u"Read the User Settings"_s, [&] {
        Command find(
                *s.DB,
                u"SELECT ID,Setting,ViewMode,TextWrap,PageSize,PageSizeGrd,PageSizeCode,TableGrid,"
                u"SuchOption,Fullname"_s
                        + (s.IsSQLDB ? QString() : u",LastDataKey"_s)
                        + u" FROM Benutzer WHERE WinUsr=?"_s);
        find.Parameters(find.Append(adVarChar, 255)).Value = login;
        Recordset rs = find.Execute();
        // Leaves only the lambda: the look-up counts as successful with found still false, which
        // is what leads to a new row below.
        if (rs.IsEOF())
            return;
        found = true;
        id = rs.Value(0).toString();
        readRow(s, rs);
    });
    // An empty login or a failed look-up never makes a row: the set-up must not go on under
    // somebody else's or nobody's identity.
    if (!lookedUp || login.isEmpty())
        return {};
    if (!found) {
        id = createRow(s, login);
        if (id.isEmpty())
            return {};
    }
    // A session number that cannot be written fails the whole load, although the settings are
    // already in the session; the caller gets an empty id.
    if (!Global::Trap(u"Read the User Settings"_s, [&] { writeSessionNumber(s, id); }))
        return {};
    return id;
}

void UserSetting(MemoSession &s, const QString &text)
{
    if (text.compare(u"SAVE"_s, Qt::CaseInsensitive) == 0) {
        try {
            Command save(*s.DB, u"UPDATE Benutzer SET Setting=? WHERE ID=?"_s);
            // Writes the tree width alone, so any further fields that the stored setting had after
            // a "|" are gone.
            save.Parameters(save.Append(adVarChar, 255)).Value = QString::number(s.TreeWidth);
            save.Parameters(save.Append(adGUID)).Value = s.UserID;
            save.Execute();
        } catch (const std::exception &) {
            // A lost connection leaves the stored setting as it was.
        }
        return;
    }
    if (text.isEmpty()) {
        s.TreeWidth = DefaultTreeWidth;
        return;
    }
    // Only the part before the first "|" counts: "2800|5" gives 2800.
    s.TreeWidth = int(qRound(platform::vb::Val(text.section(u'|', 0, 0))));
}

qint32 MakeSessionNumber()
{
    // The whole positive range: two sessions of one user must practically never draw the same.
    return qint32(QRandomGenerator::system()->bounded(1u, 0x7FFFFFFFu));
}

QStringList ReadUserGroups(MemoSession &s)
{
    QStringList groups;
    Command read(*s.DB, u"SELECT GrpID FROM Benutzer_Gruppen WHERE UserID=?"_s);
    read.Parameters(read.Append(adGUID)).Value = s.UserID;
    // A user without groups gives an empty list; a database failure raises to the caller, as
    // nothing is trapped here.
    for (Recordset rs = read.Execute(); !rs.IsEOF(); rs.MoveNext())
        groups.append(rs.Value(0).toString());
    return groups;
}

void StorePageStandard(MemoSession &s, MemoPageSetup::PageDialog kind, const QString &value)
{
    // A column name cannot be a statement parameter, so it is put into the text, chosen from these
    // three constants. Any kind other than Calc and Code goes to PageSize.
    const QString column = kind == MemoPageSetup::PageDialog::Calc   ? u"PageSizeGrd"_s
                           : kind == MemoPageSetup::PageDialog::Code ? u"PageSizeCode"_s
                                                                     : u"PageSize"_s;
    Command store(*s.DB, u"UPDATE Benutzer SET %1=? WHERE ID=?"_s.arg(column));
    store.Parameters(store.Append(adVarChar, 255)).Value = value;
    store.Parameters(store.Append(adGUID)).Value = s.UserID;
    store.Execute();
}

namespace {

// The column goes into the statement text as it stands, so callers must pass a fixed name and
// never input. The number of rows hit is not looked at: an id without a row changes nothing and
// raises nothing.
void storeSmallNumber(MemoSession &s, const QString &column, int value)
{
    Command store(*s.DB, u"UPDATE Benutzer SET %1=? WHERE ID=?"_s.arg(column));
    store.Parameters(store.Append(adSmallInt)).Value = value;
    store.Parameters(store.Append(adGUID)).Value = s.UserID;
    store.Execute();
}

} // namespace

// Writes the database only, like the two functions below; the matching member of the session is
// left to the caller.
void StoreViewMode(MemoSession &s, int viewMode)
{
    storeSmallNumber(s, u"ViewMode"_s, viewMode);
}

void StoreTextWrap(MemoSession &s, int textWrap)
{
    storeSmallNumber(s, u"TextWrap"_s, textWrap);
}

void StoreSuchOption(MemoSession &s, int scope)
{
    storeSmallNumber(s, u"SuchOption"_s, scope);
}

} // namespace qx::UserSettingsRow
