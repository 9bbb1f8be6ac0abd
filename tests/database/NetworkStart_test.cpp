// The network start against a server installation made with the administration code: the
// client configuration connects, the login accepts, refuses and registers users.
#include <support/NetworkInstallation.h>

#include <core/Global.h>
#include <database/ADOZeugs.h>
#include <database/GlobalNetworkStart.h>
#include <database/MemoSchema.h>
#include <database/ServerUser.h>
#include <platform/ado/Command.h>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::test::NetworkInstallation;
using qx::test::ShownMessages;

namespace {

// The statement must have exactly one placeholder and return the count in its first column. The
// value is bound, so a login such as O'Brien needs no quoting.
int countOf(ado::Connection &conn, const QString &sql, const QString &value)
{
    ado::Command select(conn, sql);
    select.Append(ado::adVarChar, 255);
    select.Parameters(0).Value = value;
    return select.Execute().Fields(0).Value.toInt();
}

// Each test prepares users and settings through the administration side, calls start() with a
// login, and reads the outcome from the statics of ADOZeugs and Global and from the collected
// messages.
class NetworkStart : public testing::Test
{
protected:
    void SetUp() override
    {
        // Connection, user and rights live in statics, so what an earlier test left there must go
        // before a new installation is made.
        qx::test::resetGlobalState();
        qx::ADOZeugs::ResetState();
        QX_REQUIRE_PG(pg);
        server = std::make_unique<NetworkInstallation>(pg);
    }
    void TearDown() override
    {
        server.reset();
        qx::test::resetGlobalState();
    }

    // Takes effect only if called before start(), because the setting is read from Konfig during
    // the login.
    void setAutoRegister(bool on)
    {
        server->conn().Execute(on ? u"UPDATE Konfig SET UsersAutoReg=1"_s
                                  : u"UPDATE Konfig SET UsersAutoReg=0"_s);
    }
    // Writes the client configuration and reads it back as the program does. Reading it also
    // connects and logs in, so on return the statics of ADOZeugs hold either the user or a
    // refusal.
    void start(const QString &login)
    {
        server->writeClientConfig(login);
        qx::Global::ReadClientConfig(server->programFolder());
    }

    // Held by pointer because the installation needs pg, which is known only in SetUp.
    std::unique_ptr<NetworkInstallation> server;
    ShownMessages shown;
};

TEST_F(NetworkStart, KnownUserLogsInWithRightsAndGroups)
{
    const QString login = server->newLogin(u"jörg"_s);
    // The numbers are the insert and delete rights, followed by the administrator and active
    // flags. The rights differ, 2 and 1, so that swapped columns would be noticed.
    qx::admin::UserSpec newUser{login, u"Jörg Müller"_s, 2, 1, true, true};
    const QString id = server->admin().AddUser(newUser);
    const QString g1 = server->admin().AddGroup(u"Büro"_s);
    const QString g2 = server->admin().AddGroup(u"Lager"_s);
    server->admin().AddMember(id, g1);
    server->admin().AddMember(id, g2);

    start(login);

    ASSERT_TRUE(qx::ADOZeugs::Connection) << shown.lines().join(u"\n"_s).toStdString();
    EXPECT_EQ(qx::ADOZeugs::CurrentUserID, id);
    EXPECT_EQ(qx::ADOZeugs::CanInsDB, 2);
    EXPECT_EQ(qx::ADOZeugs::CanDelDB, 1);
    EXPECT_TRUE(qx::ADOZeugs::IsAdmin);
    ASSERT_EQ(qx::ADOZeugs::UserGroups.size(), 2);
    EXPECT_TRUE(qx::ADOZeugs::UserGroups.contains(g1));
    EXPECT_TRUE(qx::ADOZeugs::UserGroups.contains(g2));
    // Each id stands in single quotes with commas between, as an SQL IN list needs it: ids a and b
    // give 'a','b'. The expected text is built from UserGroups itself because the order of the
    // groups is not fixed.
    EXPECT_EQ(qx::ADOZeugs::UserGroupList,
              u"'"_s + qx::ADOZeugs::UserGroups.at(0) + u"','"_s + qx::ADOZeugs::UserGroups.at(1)
                      + u"'"_s);
    // The parts are separated by bars; the last one is empty because start() passes no password.
    EXPECT_EQ(qx::Global::ClientConfig.value(0), server->server() + u"|"_s + login + u"|"_s);
    const qx::ServerUser user = qx::ADOZeugs::CurrentServerUser();
    EXPECT_EQ(user.id, id);
    EXPECT_EQ(user.groupIds, qx::ADOZeugs::UserGroups);
    EXPECT_EQ(user.CanInsDB, 2);
    EXPECT_FALSE(shown.contains({u"Access denied!"_s}));
}

TEST_F(NetworkStart, DeactivatedUserIsRefusedAndTheConnectionClosed)
{
    const QString login = server->newLogin(u"Ärger"_s);
    // Full rights and the administrator flag are given on purpose: had they been loaded despite
    // the refusal, the checks for 0 and false below would fail.
    server->admin().AddUser({login, {}, 3, 3, true, /*active*/ false});

    start(login);

    EXPECT_FALSE(qx::ADOZeugs::Connection);
    // A refusal is kept in the place of the user id. The deactivated account has its own marker,
    // while an unknown user gets the bare ~/~.
    EXPECT_EQ(qx::ADOZeugs::CurrentUserID, u"~/~DEAKTIV"_s);
    EXPECT_TRUE(
            shown.contains({u"No Database Access"_s, u"Your account is currently deactivated."_s}));
    // The rights keep their values from before.
    EXPECT_EQ(qx::ADOZeugs::CanInsDB, 0);
    EXPECT_FALSE(qx::ADOZeugs::IsAdmin);
}

TEST_F(NetworkStart, UnknownUserWithoutSelfRegistrationIsRefused)
{
    const QString login = server->newLogin(u"fremd"_s);
    setAutoRegister(false);

    start(login);

    EXPECT_FALSE(qx::ADOZeugs::Connection);
    EXPECT_EQ(qx::ADOZeugs::CurrentUserID, u"~/~"_s);
    EXPECT_TRUE(shown.contains(
            {u"Access denied!"_s,
             u"Access to a SQL database is not possible because you do not have an user account."_s
                     + u"\r"_s
                     + u"The current system settings do not allow automatic registering."_s}));
    // Asked through the installation's own connection, since the client's is closed. A refused
    // login must not leave a row behind.
    EXPECT_EQ(countOf(server->conn(), u"SELECT COUNT(*) FROM Benutzer WHERE WinUsr=?"_s, login), 0);
}

TEST_F(NetworkStart, UnknownUserRegistersAsCopyOfTheTemplateButNeverAsAdministrator)
{
    // Logins with an apostrophe are found and registered like any other.
    const QString login = server->newLogin(u"O'Brien"_s);
    setAutoRegister(true);
    const QString group = server->admin().AddGroup(u"Neulinge"_s);
    // The user with RootID is the template for new users; its group membership must be copied
    // along with its rights.
    server->admin().AddMember(qx::MemoSchema::RootID, group);
    // Admin=1 is the trap: every other value here must reach the new user, this one must not. The
    // 7 in ViewMode shows that settings beyond the rights are copied as well.
    server->conn().Execute(
            u"UPDATE Benutzer SET CanInsDB=3, CanDelDB=2, Admin=1, ViewMode=7 WHERE ID='%1'"_s.arg(
                    qx::MemoSchema::RootID));

    start(login);

    ASSERT_TRUE(qx::ADOZeugs::Connection);
    const QString id = qx::ADOZeugs::CurrentUserID;
    // CurrentUserID can also hold a refusal marker, so it is checked to be a real id before it is
    // compared with the table.
    EXPECT_FALSE(qx::ADOZeugs::IsRefusal(id));
    EXPECT_EQ(qx::ADOZeugs::CanInsDB, 3);
    EXPECT_EQ(qx::ADOZeugs::CanDelDB, 2);
    EXPECT_FALSE(qx::ADOZeugs::IsAdmin);
    EXPECT_EQ(qx::ADOZeugs::UserGroups, QStringList{group});

    ado::Command
            select(server->conn(),
                   u"SELECT ID, Fullname, Admin, Aktiv, ViewMode FROM Benutzer WHERE WinUsr=?"_s);
    select.Append(ado::adVarChar, 255);
    select.Parameters(0).Value = login;
    const ado::Recordset row = select.Execute();
    ASSERT_EQ(row.RecordCount(), 1);
    EXPECT_EQ(row.Value(u"ID"_s).toString(), id);
    // Nobody has entered a full name for a user who registers himself, so the login takes its
    // place.
    EXPECT_EQ(row.Value(u"Fullname"_s).toString(), login);
    EXPECT_EQ(row.Value(u"Admin"_s).toInt(), 0);
    EXPECT_EQ(row.Value(u"Aktiv"_s).toInt(), 1);
    EXPECT_EQ(row.Value(u"ViewMode"_s).toInt(), 7);

    // The next start finds the row.
    qx::ADOZeugs::ResetState();
    start(login);
    // The same id as before shows that the second start used the registered row and did not add
    // another.
    EXPECT_EQ(qx::ADOZeugs::CurrentUserID, id);
}

TEST_F(NetworkStart, SelfRegistrationWithoutTemplateUserReportsFailureAndRefuses)
{
    const QString login = server->newLogin(u"ohneVorlage"_s);
    setAutoRegister(true);
    // Without the template there is nothing to copy from, even though registering is allowed.
    server->conn().Execute(u"DELETE FROM Benutzer WHERE ID='%1'"_s.arg(qx::MemoSchema::RootID));

    start(login);

    EXPECT_FALSE(qx::ADOZeugs::Connection);
    // The failed registration ends like that of any unknown user, and the count below shows that
    // no half-made row stays.
    EXPECT_EQ(qx::ADOZeugs::CurrentUserID, u"~/~"_s);
    EXPECT_TRUE(shown.contains({u"Read the User Settings"_s, u"template user is missing"_s}));
    EXPECT_EQ(countOf(server->conn(), u"SELECT COUNT(*) FROM Benutzer WHERE WinUsr=?"_s, login), 0);
}

TEST_F(NetworkStart, EmptyUserAndPasswordLogInAsTheOperatingSystemUser)
{
    const QString login = server->ownLogin();
    // The account has no rights at all, because the login itself is what counts here.
    const QString id = server->admin().AddUser({login, {}, 0, 0, false, true});

    // With an empty user the configuration names nobody, so the connection runs under the login of
    // the operating system user, for which the row above was made.
    start(QString());

    ASSERT_TRUE(qx::ADOZeugs::Connection) << shown.lines().join(u"\n"_s).toStdString();
    EXPECT_EQ(qx::ADOZeugs::CurrentUserID, id);
}

TEST_F(NetworkStart, IdentityIsTheServerLoginNotAClaimedName)
{
    // A row for the workstation's own name does not help a login of another name.
    const QString own = server->ownLogin();
    // This row would grant everything if the workstation's name were what counted. The user is
    // looked up by the login the server accepted, and that one has no row.
    server->admin().AddUser({own, {}, 3, 3, true, true});
    const QString other = server->newLogin(u"anderer"_s);

    start(other);

    EXPECT_FALSE(qx::ADOZeugs::Connection);
    EXPECT_EQ(qx::ADOZeugs::CurrentUserID, u"~/~"_s);
}

TEST_F(NetworkStart, LoginWithoutRightsOnTheTablesGetsThePermissionMessage)
{
    // The login exists on the server but has no grants, so the failure comes from reading the
    // tables and must be reported as a missing right, not as an unknown user.
    const QString login = server->newLogin(u"ohneRechte"_s, /*grant*/ false);

    start(login);

    EXPECT_FALSE(qx::ADOZeugs::Connection);
    EXPECT_TRUE(shown.contains(
            {u"SQL Server Connection Error: -2147217911"_s,
             u"There is no access right for 'db_owner'. for the user '"_s + login + u"'."_s}));
}

TEST_F(NetworkStart, ConnectionTextWithoutAllFieldsNeverReachesTheServer)
{
    // Server, user and password must all have their place in the text, and the server must not be
    // empty. The silent case is just as incomplete as the others but must show no message.
    const struct
    {
        QString text;
        bool silent;
        bool message;
    } cases[] = {
            {u""_s, false, true},
            {server->server(), false, true},           // server alone: no "<PipeEnd>" credentials
            {server->server() + u"|x"_s, true, false}, // silent: no message
            {u"||"_s, false, true},                    // no server
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        shown.clear();
        // Set directly instead of through start(), which would always write a complete text.
        qx::Global::ClientConfig = QStringList{c.text, {}, {}};
        qx::Global::ConnectSQLMemoDB(c.silent);
        EXPECT_FALSE(qx::ADOZeugs::Connection);
        EXPECT_EQ(shown.contains({u"Quillbox SQL-Connecting"_s,
                                  u"There is no connection to the SQL Server."_s}),
                  c.message);
    }
}

TEST_F(NetworkStart, ArchiveIsOnOnlyForARootEndingInASeparator)
{
    const QString login = server->newLogin(u"archiv"_s);
    server->admin().AddUser({login, {}, 0, 0, false, true});
    // A slash or a backslash at the end both count. Without one the archive stays off and the user
    // is told, because file names are appended to the root.
    const struct
    {
        QString root;
        bool active;
    } cases[] = {{u"/srv/archiv"_s, false},
                 {u"/srv/archiv/"_s, true},
                 {u"\\\\srv\\archiv\\"_s, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.root.toStdString());
        ado::Command update(server->conn(), u"UPDATE Konfig SET ArchNetPath=?"_s);
        update.Append(ado::adVarChar);
        update.Parameters(0).Value = c.root;
        update.Execute();
        // The passes share the statics, so each one logs in afresh and cannot show the result of
        // the pass before.
        qx::ADOZeugs::ResetState();
        shown.clear();
        start(login);
        // The root is taken over even when it does not switch the archive on.
        EXPECT_EQ(qx::Global::ArchNetPath, c.root);
        EXPECT_EQ(qx::Global::ArchiveEnabled(), c.active);
        EXPECT_EQ(shown.contains({u"The archive system was not activated."_s}), !c.active);
    }
}

TEST_F(NetworkStart, EmptyConfigurationTableKeepsTheStateOfTheLastStart)
{
    const QString login = server->newLogin(u"leer"_s);
    const QString id = server->admin().AddUser({login, {}, 0, 0, false, true});
    server->conn().Execute(u"DELETE FROM Konfig"_s);
    // Stand for the values of an earlier start. With no row in Konfig there is nothing to replace
    // them, so both must come through the login unchanged.
    qx::Global::ArchNetPath = u"/srv/alt/"_s;
    qx::Global::ArchiveActive = true;

    start(login);

    // The user comes from Benutzer, so the missing configuration row does not stop the login.
    ASSERT_TRUE(qx::ADOZeugs::Connection);
    EXPECT_EQ(qx::ADOZeugs::CurrentUserID, id);
    EXPECT_FALSE(qx::ADOZeugs::UsersAutoReg);
    EXPECT_EQ(qx::Global::ArchNetPath, u"/srv/alt/"_s);
    EXPECT_TRUE(qx::Global::ArchiveActive);
}

} // namespace
