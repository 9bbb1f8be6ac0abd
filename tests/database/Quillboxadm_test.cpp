// quillboxadm run as an administrator would run it.
#include <support/NetworkInstallation.h>

#include <database/ADOZeugs.h>
#include <database/DatabasePassword.h>
#include <database/GlobalClientConfig.h>
#include <database/admin/ServerAdmin.h>
#include <platform/ado/Connection.h>

#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QProcess>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace {

// Starts the quillboxadm program as a child process and checks its exit code, its two output
// streams and what it leaves behind. Each command is a process of its own, so one step hands its
// result to the next only through the server or a written file, and the order of the calls
// matters. The first test builds a database step by step and reads its tables directly, the second
// feeds in wrong command lines, the third writes a client configuration and loads it in this
// process. That last step fills global connection state, which is why the third test resets it at
// both ends.
struct AdmRun
{
    int exitCode;
    QString out, err;
};

// Without input the child's standard input is closed at once. A command that reads a password gets
// the given bytes and then end of file.
AdmRun quillboxadm(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(qx::test::binDir() + u"/quillboxadm"_s, args);
    p.write(input);
    // Ends the child's standard input once the written bytes are through; a command reading to the
    // end would otherwise wait until the time limit.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    // Trimming removes the final line break, so a printed number such as "12\n" compares equal to
    // "12".
    return {p.exitCode(),
            QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

TEST(Quillboxadm, SetsUpAnInstallationFromTheCommandLine)
{
    QX_REQUIRE_PG(pg);
    // The catalogue comes from --catalog, so the server string must not name a database.
    const QString server = pg.section(u" dbname="_s, 0, 0);
    // The random number is padded to 16 hexadecimal digits, so 255 gives qx_adm_00000000000000ff.
    // Runs sharing a server do not get in each other's way.
    const QString name = u"qx_adm_%1"_s.arg(QRandomGenerator::global()->generate64(),
                                            16,
                                            16,
                                            QChar(u'0'));
    // The server text was cut at " dbname=": "host=h dbname=x" leaves "host=h".
    const QStringList common = {u"--server"_s, server, u"--catalog"_s, name};

    // Every later step works on this database, so the test stops here if it was not made.
    ASSERT_EQ(quillboxadm(QStringList{u"create-db"_s} + common).exitCode, 0);
    EXPECT_EQ(quillboxadm(QStringList{u"init"_s, u"--auto-register"_s} + common).exitCode, 0);
    // Standard output is the new user's ID; it is compared below with the row in Benutzer and with
    // the owner of the catalogue entry.
    const AdmRun user = quillboxadm(QStringList{u"add-user"_s, u"jörg"_s, u"--can-create"_s, u"3"_s}
                                    + common);
    EXPECT_EQ(user.exitCode, 0) << user.err.toStdString();
    EXPECT_EQ(quillboxadm(QStringList{u"add-group"_s, u"Büro"_s} + common).exitCode, 0);
    EXPECT_EQ(quillboxadm(QStringList{u"add-member"_s, u"jörg"_s, u"Büro"_s} + common).exitCode, 0);
    // The password arrives with a line break, but the stored value is checked below against
    // "Kennwort" alone, so the break must not become part of it.
    const AdmRun entry = quillboxadm(QStringList{u"add-catalogue"_s,
                                                 u"Projekte"_s,
                                                 u"--owner"_s,
                                                 u"jörg"_s,
                                                 u"--group"_s,
                                                 u"Büro"_s,
                                                 u"--password-stdin"_s}
                                             + common,
                                     "Kennwort\n");
    EXPECT_EQ(entry.exitCode, 0) << entry.err.toStdString();
    EXPECT_EQ(entry.out, u"1"_s);
    // A well-formed command that fails on its data ends with 1. Errors in the command line itself
    // end with 2, as the next test expects.
    const AdmRun unknown = quillboxadm(QStringList{u"add-member"_s, u"niemand"_s, u"Büro"_s}
                                       + common);
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(u"niemand"_s));

    {
        // The block limits the life of this connection. PostgreSQL by default refuses to drop a
        // database while another session is connected to it.
        ado::Connection conn;
        ado::ConnectionOptions options;
        options.provider = ado::Provider::PostgreSQL;
        options.dataSource = server;
        options.catalog = name;
        conn.Open(options);
        EXPECT_EQ(conn.Execute(u"SELECT UsersAutoReg FROM Konfig"_s).Fields(0).Value.toInt(), 1);
        const ado::Recordset u = conn.Execute(
                u"SELECT ID, CanInsDB, Setting FROM Benutzer WHERE WinUsr='jörg'"_s);
        ASSERT_EQ(u.RecordCount(), 1);
        EXPECT_EQ(u.Fields(u"ID"_s).Value.toString(), user.out);
        EXPECT_EQ(u.Fields(u"CanInsDB"_s).Value.toInt(), 3);
        EXPECT_EQ(u.Fields(u"Setting"_s).Value.toString(), u"3345"_s);
        const ado::Recordset db = conn.Execute(u"SELECT OwnerID, PWD FROM DBList WHERE ID=1"_s);
        EXPECT_EQ(db.Fields(u"OwnerID"_s).Value.toString(), user.out);
        // The stored password is checked through Matches, not as text, and with the server form of
        // storage.
        EXPECT_TRUE(qx::DatabasePassword::Matches(db.Fields(u"PWD"_s).Value,
                                                  u"Kennwort"_s,
                                                  qx::DatabasePassword::Store::Server));
        EXPECT_EQ(conn.Execute(u"SELECT COUNT(*) FROM DBList_Gruppen WHERE DBListID=1"_s)
                          .Fields(0)
                          .Value.toInt(),
                  1);
        EXPECT_EQ(conn.Execute(u"SELECT COUNT(*) FROM Memos1"_s).Fields(0).Value.toInt(), 2);
    }
    // Uses the full test connection string, because a database cannot be dropped by a session
    // connected to that same database.
    ado::Connection maintenance;
    ado::ConnectionOptions options;
    options.provider = ado::Provider::PostgreSQL;
    options.dataSource = pg;
    maintenance.Open(options);
    qx::admin::ServerAdmin::DropDatabase(maintenance, name);
}

// A typing error used to reach the server first and be reported as a server that does not
// exist; "--can-create abc" made a user without rights and an empty login a nameless user.
TEST(Quillboxadm, CommandLineIsCheckedBeforeTheServerIsAsked)
{
    // Each reason is compared only with the start of the message, so an entry such as "--number
    // needs" leaves the rest of the wording free.
    const struct
    {
        QStringList args;
        QString reason;
    } cases[] = {
            {{}, u"no command given"_s},
            {{u"frobnicate"_s}, u"unknown command frobnicate"_s},
            {{u"add-catalogue"_s, u"Projekte"_s, u"--number"_s, u"-5"_s}, u"--number needs"_s},
            {{u"add-catalogue"_s, u"Projekte"_s, u"--number"_s, u"zwölf"_s}, u"--number needs"_s},
            {{u"add-user"_s, u"jdoe"_s, u"--can-create"_s, u"abc"_s}, u"--can-create needs"_s},
            {{u"add-user"_s, u"jdoe"_s, u"--can-delete"_s, u"4"_s}, u"--can-delete needs"_s},
            {{u"add-user"_s, u""_s}, u"add-user needs names that are not empty"_s},
            {{u"add-user"_s, u"  "_s}, u"add-user needs names that are not empty"_s},
            {{u"add-member"_s, u"jdoe"_s}, u"add-member needs 2 argument(s)"_s},
            {{u"add-group"_s, u"A"_s, u"B"_s}, u"add-group takes 1 argument(s), not 2"_s},
            {{u"add-catalogue"_s, u"P"_s, u"--owner"_s, u""_s}, u"--owner needs a login"_s},
            {{u"write-client-config"_s}, u"write-client-config needs 1 argument(s)"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // A port nobody listens on: reaching the server would fail differently.
        const AdmRun run = quillboxadm(c.args + QStringList{u"--server"_s, u"127.0.0.1:1"_s});
        // The server option is appended in each case, so the first one has options but no command.
        // Options do not count as arguments either: "add-member jdoe" has one of the two it needs.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith(u"quillboxadm: "_s + c.reason)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(u"Usage:"_s));
        EXPECT_FALSE(run.err.contains(u"Server does not exist"_s));
    }
}

TEST(Quillboxadm, WorkgroupStepsGiveAWorkstationItsLogin)
{
    QX_REQUIRE_PG(pg);
    qx::test::resetGlobalState();
    qx::test::NetworkInstallation server(pg);
    const QStringList admin = {u"--server"_s, server.adminDataSource()};
    // Login roles in PostgreSQL belong to the whole server, not to one database, so a fixed name
    // could clash with another run.
    const QString login = u"jörg_%1"_s.arg(QRandomGenerator::global()->generate() % 100000);
    const QString newcomer = login + u"_neu"_s;
    // Both names are registered before any role exists, so an early end of the test does not skip
    // the registration.
    server.dropAtEnd(login);
    server.dropAtEnd(newcomer);

    const AdmRun user = quillboxadm(QStringList{u"add-user"_s, login, u"--login-role"_s} + admin);
    ASSERT_EQ(user.exitCode, 0) << user.err.toStdString();
    // Qt prints a warning beginning with QString::arg when a text has fewer placeholders than
    // arguments; none may show up in the program's error output.
    EXPECT_FALSE(user.err.contains(u"QString::arg"_s)) << user.err.toStdString();
    ASSERT_EQ(quillboxadm(QStringList{u"grant-login"_s, newcomer} + admin).exitCode, 0);
    const AdmRun entry = quillboxadm(
            QStringList{u"add-catalogue"_s, u"Projekte"_s, u"--number"_s, u"12"_s} + admin);
    EXPECT_EQ(entry.out, u"12"_s) << entry.err.toStdString();
    // Zero is refused like the negative number in the test above, with the exit code for a wrong
    // command line.
    EXPECT_EQ(quillboxadm(QStringList{u"add-catalogue"_s, u"Null"_s, u"--number"_s, u"0"_s} + admin)
                      .exitCode,
              2);

    // The file has to lie where ReadClientConfig looks for it, so both get the same program
    // folder.
    const QString cfg = qx::ClientConfigFile::PathIn(server.programFolder());
    const QStringList write = {u"write-client-config"_s,
                               cfg,
                               u"--client-server"_s,
                               server.server(),
                               u"--client-user"_s,
                               login,
                               u"--password-stdin"_s};
    ASSERT_EQ(quillboxadm(write, "Geheim\n").exitCode, 0);
    EXPECT_FALSE(qx::ClientConfigFile::ReadableByOthers(cfg));
    qx::Global::ReadClientConfig(server.programFolder());
    ASSERT_TRUE(qx::ADOZeugs::Connection);
    // The ID found by logging in through the file must be the one add-user printed, which ties the
    // login role to the user row.
    EXPECT_EQ(qx::ADOZeugs::CurrentUserID, user.out);

    // The login made by grant-login registers itself.
    qx::ADOZeugs::ResetState();
    // No add-user was run for the newcomer, so registration has to be switched on before that
    // login connects.
    server.conn().Execute(u"UPDATE Konfig SET UsersAutoReg=1"_s);
    ASSERT_EQ(quillboxadm({u"write-client-config"_s,
                           cfg,
                           u"--client-server"_s,
                           server.server(),
                           u"--client-user"_s,
                           newcomer})
                      .exitCode,
              0);
    qx::Global::ReadClientConfig(server.programFolder());
    ASSERT_TRUE(qx::ADOZeugs::Connection);
    // CurrentUserID can hold a refusal in place of an ID. A refusal would also differ from the
    // first user's ID, so the next check alone would not be enough.
    EXPECT_FALSE(qx::ADOZeugs::IsRefusal(qx::ADOZeugs::CurrentUserID));
    EXPECT_NE(qx::ADOZeugs::CurrentUserID, user.out);
    // Gives up the global connection while the installation it points to still exists; server is
    // destroyed after this line.
    qx::test::resetGlobalState();
}

} // namespace
