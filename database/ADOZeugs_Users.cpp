// The login of a network installation: the current user's row, self-registration, rights and
// groups.
#include "ADOZeugs.h"
#include "InTransaction.h"
#include "MemoSchema.h"
#include "ServerUser.h"

#include <core/Global.h>
#include <platform/ado/Command.h>
#include <platform/runtime/ComError.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::ADOZeugs {

namespace ado = platform::ado;

namespace {

// The template user's ID is the root element's GUID; the administration program keeps the row.
const QString &templateUserId()
{
    return MemoSchema::RootID;
}

ado::Recordset selectByText(ado::Connection &conn, const QString &sql, const QString &value)
{
    ado::Command select(conn, sql);
    select.Append(ado::adVarChar, 255);
    select.Parameters(0).Value = value;
    return select.Execute();
}

void takeRights(const ado::Recordset &row)
{
    CanInsDB = quint8(row.Value(u"CanInsDB"_s).toInt());
    CanDelDB = quint8(row.Value(u"CanDelDB"_s).toInt());
    IsAdmin = row.Value(u"Admin"_s).toInt() != 0;
}

[[noreturn]] void raiseNoTemplateUser()
{
    throw platform::ComError(ado::E_FAIL,
                             u"The template user is missing on the server, so no user can register "
                             "himself. Please contact your system administrator."_s,
                             u"ADOZeugs.ReadUserSettings"_s);
}

// Inserts the new user as a copy of the template user with its groups, all or nothing, and
// returns the new ID. Raises when the template user is missing or a statement fails.
QString registerUser(ado::Connection &conn, const QString &login)
{
    const QString id = MemoSchema::NewGuid();
    inTransaction(conn, [&] {
        // The administrator flag is never inherited: a template marked Admin must not make every
        // newcomer an administrator.
        ado::Command insert(
                conn,
                u"INSERT INTO Benutzer "
                u"(ID,WinUsr,Fullname,Setting,ViewMode,TextWrap,PageSize,TableGrid,"
                "PageSizeGrd,PageSizeCode,SuchOption,PLT,CanInsDB,CanDelDB,Admin,Aktiv) "
                "SELECT "
                "?,?,?,Setting,ViewMode,TextWrap,PageSize,TableGrid,PageSizeGrd,PageSizeCode,"
                "SuchOption,PLT,CanInsDB,CanDelDB,0,1 FROM Benutzer WHERE ID=?"_s);
        insert.Append(ado::adGUID);
        insert.Append(ado::adVarChar, 255);
        insert.Append(ado::adVarChar, 255);
        insert.Append(ado::adGUID);
        insert.Parameters(0).Value = id;
        insert.Parameters(1).Value = login;
        insert.Parameters(2).Value = login;
        insert.Parameters(3).Value = templateUserId();
        int inserted = 0;
        insert.Execute(&inserted);
        if (inserted != 1)
            raiseNoTemplateUser();

        ado::Command groups(conn,
                            u"INSERT INTO Benutzer_Gruppen (UserID,GrpID) "
                            "SELECT ?,GrpID FROM Benutzer_Gruppen WHERE UserID=?"_s);
        groups.Append(ado::adGUID);
        groups.Append(ado::adGUID);
        groups.Parameters(0).Value = id;
        groups.Parameters(1).Value = templateUserId();
        groups.Execute();

        takeRights(selectByText(conn,
                                u"SELECT CanInsDB,CanDelDB,Admin FROM Benutzer WHERE ID=?"_s,
                                id));
    });
    return id;
}

void readGroups(ado::Connection &conn, const QString &userId)
{
    ado::Recordset rs = selectByText(conn,
                                     u"SELECT GrpID FROM Benutzer_Gruppen WHERE UserID=?"_s,
                                     userId);
    QStringList quoted;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString groupId = rs.Value(0).toString();
        UserGroups.append(groupId);
        quoted.append(u"'"_s + DoubleApostrophes(groupId) + u"'"_s);
    }
    UserGroupList = quoted.join(u","_s);
}

} // namespace

QString ServerLogin(ado::Connection &conn)
{
    // The identity is the login the server authenticated, never a name the workstation
    // claims: anybody can name his local account as he likes.
    return conn.Execute(u"SELECT session_user"_s).Fields(0).Value.toString();
}

bool IsRefusal(const QString &userId)
{
    return userId.startsWith(LoginRefused);
}

QString ReadUserSettings()
{
    if (!Connection)
        return LoginDeactivated;
    ado::Connection &conn = *Connection;
    QString login;
    QString result;
    // The look-up fails as "deactivated": an account that cannot be read gets no access.
    try {
        login = ServerLogin(conn);
        const ado::Recordset row = selectByText(
                conn,
                u"SELECT ID,CanInsDB,CanDelDB,Aktiv,Admin FROM Benutzer WHERE WinUsr=?"_s,
                login);
        if (row.IsEOF()) {
            if (!UsersAutoReg)
                return LoginRefused;
        } else {
            const QVariant aktiv = row.Value(u"Aktiv"_s);
            if (!aktiv.isNull() && aktiv.toInt() == 0)
                return LoginDeactivated;
            result = row.Value(u"ID"_s).toString();
            takeRights(row);
        }
    } catch (const platform::ComError &) {
        return LoginDeactivated;
    }

    Global::Trap(u"Read the User Settings"_s, [&] {
        if (result.isEmpty())
            result = registerUser(conn, login);
        UserGroups.clear();
        UserGroupList.clear();
        readGroups(conn, result);
    });
    // A registration that did not complete left no row: that is no accepted login.
    return result.isEmpty() ? LoginRefused : result;
}

ServerUser CurrentServerUser()
{
    ServerUser user;
    user.id = CurrentUserID;
    user.groupIds = UserGroups;
    user.CanInsDB = CanInsDB;
    user.CanDelDB = CanDelDB;
    user.IsAdmin = IsAdmin;
    return user;
}

void ResetState()
{
    Connection.reset();
    UsersAutoReg = false;
    CurrentUserID.clear();
    CanInsDB = 0;
    CanDelDB = 0;
    IsAdmin = false;
    UserGroups.clear();
    UserGroupList.clear();
}

} // namespace qx::ADOZeugs
