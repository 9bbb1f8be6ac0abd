// quillboxadm: sets up and maintains the server database of a network installation.
#include "ServerAdmin.h"

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <database/GlobalClientConfig.h>
#include <database/MemoSchema.h>
#include <platform/ado/AdoError.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace {

// The stream is built on the first call and shared by later ones. Text may wait in its buffer
// until the stream is destroyed at program exit, so results and error messages need not appear in
// the order they were written.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// The password is read from standard input, never taken from the command line (where every
// user of the machine could see it).
QString readPassword()
{
    // One line is taken, without its line end. At end of input the result is a null string, which
    // the callers pass on as an empty password. The local stream may read ahead past the first
    // line, so a run calls this once at most.
    QTextStream in(stdin);
    return in.readLine();
}

// The positional arguments each command takes.
struct CommandShape
{
    const char16_t *name;
    // The exact count, not counting the command itself; argumentProblem refuses fewer as well as
    // more.
    int arguments;
};
// A command added here also needs its branch in run(). With the entry alone it would pass the
// check, open the connection and end with exit code 0 without having done anything.
constexpr CommandShape Commands[] = {
        {u"create-db", 0},
        {u"init", 0},
        {u"upgrade", 0},
        {u"add-user", 1},
        {u"grant-login", 1},
        {u"add-group", 1},
        {u"add-member", 2},
        {u"add-catalogue", 1},
        {u"write-client-config", 1},
};

// A right to create or delete memo databases: 0 none, 1 private, 2 public, 3 both.
bool isRightValue(const QString &text)
{
    // toInt gives 0 for text that is no number, so the flag is what tells "abc" from a real "0".
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 && value <= 3;
}

// Why the command line cannot be run; empty when it can. Everything is checked before the
// server is asked, so that a typing error is not reported as a server that does not exist.
QString argumentProblem(const QCommandLineParser &parser)
{
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return u"no command given"_s;
    const CommandShape *shape = nullptr;
    // The names in the table differ, so at most one entry can match and the loop needs no early
    // exit.
    for (const CommandShape &c : Commands) {
        if (args.first() == QStringView(c.name))
            shape = &c;
    }
    if (!shape)
        return u"unknown command %1"_s.arg(args.first());
    // args still holds the command, hence the minus one: "add-member anna" has size 2, which
    // leaves 1 argument where 2 are needed.
    if (args.size() - 1 < shape->arguments)
        return u"%1 needs %2 argument(s)"_s.arg(args.first()).arg(shape->arguments);
    // Surplus words are refused instead of ignored. A title typed without quotes, as in
    // add-catalogue My Notes, counts as 2 arguments for 1 and would otherwise create an entry
    // called "My".
    if (args.size() - 1 > shape->arguments)
        return u"%1 takes %2 argument(s), not %3"_s.arg(args.first())
                .arg(shape->arguments)
                .arg(args.size() - 1);
    for (const QString &arg : args.mid(1)) {
        if (arg.trimmed().isEmpty())
            return u"%1 needs names that are not empty"_s.arg(args.first());
    }
    // Options that were not given are skipped here; their declared default "0" lies in the range
    // anyway.
    for (const QString &right : {u"can-create"_s, u"can-delete"_s}) {
        if (parser.isSet(right) && !isRightValue(parser.value(right)))
            return u"--%1 needs a whole number from 0 to 3"_s.arg(right);
    }
    if (parser.isSet(u"number"_s)) {
        bool ok = false;
        // A failed conversion gives 0 and is caught by the same test. A typed 0 is refused too,
        // because CatalogueSpec uses 0 to mean the next free number.
        if (parser.value(u"number"_s).toInt(&ok) <= 0 || !ok)
            return u"--number needs a positive whole number"_s;
    }
    if (parser.isSet(u"owner"_s) && parser.value(u"owner"_s).trimmed().isEmpty())
        return u"--owner needs a login"_s;
    // values() returns one text for each time the repeatable option was given, so a single blank
    // one among several is found.
    for (const QString &group : parser.values(u"group"_s)) {
        if (group.trimmed().isEmpty())
            return u"--group needs a group name"_s;
    }
    return {};
}

// The result is the exit code: 0 when the command was done, 1 when a name is unknown or the file
// could not be written, 2 for a command line that cannot be run. A DatabaseError is not handled
// here but passes through to main.
int run(QCommandLineParser &parser)
{
    if (const QString problem = argumentProblem(parser); !problem.isEmpty()) {
        err() << "quillboxadm: " << problem << "\n\n" << parser.helpText();
        return 2;
    }
    const QStringList args = parser.positionalArguments();
    const QString command = args.first();
    // These options carry no password; as the help text says, it comes from libpq's own sources.
    ado::ConnectionOptions options;
    options.provider = ado::Provider::PostgreSQL;
    options.dataSource = parser.value(u"server"_s);
    options.catalog = parser.value(u"catalog"_s);
    options.user = parser.value(u"user"_s);

    // Handled before any connection is opened, so a client file can be written while the server is
    // down or its database does not exist yet.
    if (command == u"write-client-config"_s) {
        qx::ClientConfigFile::ConnectionText text;
        // Without --client-server the file gets the value of --server, and with neither option
        // that is its default, "localhost".
        text.server = parser.isSet(u"client-server"_s) ? parser.value(u"client-server"_s)
                                                       : options.dataSource;
        text.user = parser.value(u"client-user"_s);
        // Standard input is touched only on request; otherwise a run at a terminal would stop and
        // wait for a line.
        if (parser.isSet(u"password-stdin"_s))
            text.password = readPassword();
        const qx::Result<void> written = qx::ClientConfigFile::Write(args.at(1), text);
        if (!written) {
            err() << "quillboxadm: " << written.failure().title << " " << written.failure().detail
                  << '\n';
            return 1;
        }
        return 0;
    }

    if (command == u"create-db"_s) {
        // PostgreSQL accepts a connection only to a database that exists, so the new one is made
        // from "postgres". Changing a copy keeps the wanted name in options.catalog for the
        // CreateDatabase call.
        ado::ConnectionOptions maintenance = options;
        maintenance.catalog = u"postgres"_s;
        ado::Connection conn;
        conn.Open(maintenance);
        qx::admin::ServerAdmin::CreateDatabase(conn, options.catalog);
        return 0;
    }

    // The remaining commands work inside the database named by --catalog. ServerAdmin keeps a
    // reference to this connection, so conn is declared first and destroyed last.
    ado::Connection conn;
    conn.Open(options);
    qx::admin::ServerAdmin admin(conn);
    if (command == u"init"_s) {
        admin.Init(parser.isSet(u"auto-register"_s),
                   parser.value(u"archive"_s),
                   parser.value(u"updates"_s));
    } else if (command == u"upgrade"_s) {
        admin.Upgrade();
    } else if (command == u"add-user"_s) {
        qx::admin::UserSpec user;
        user.winUsr = args.at(1);
        user.fullname = parser.value(u"fullname"_s);
        // argumentProblem has limited both rights to 0 to 3, so the narrowing to quint8 loses
        // nothing.
        user.canInsDB = quint8(parser.value(u"can-create"_s).toUInt());
        user.canDelDB = quint8(parser.value(u"can-delete"_s).toUInt());
        user.admin = parser.isSet(u"admin"_s);
        user.active = !parser.isSet(u"inactive"_s);
        // The user row comes first and the server role second. The ID is written after both, so a
        // printed ID means that neither step raised an error.
        const QString id = admin.AddUser(user);
        if (parser.isSet(u"login-role"_s))
            admin.GrantLogin(user.winUsr, /*createRole*/ true);
        out() << id << '\n';
    } else if (command == u"grant-login"_s) {
        admin.GrantLogin(args.at(1), /*createRole*/ true);
    } else if (command == u"add-group"_s) {
        out() << admin.AddGroup(args.at(1)) << '\n';
    } else if (command == u"add-member"_s) {
        // Both names are looked up before either is judged. When both are unknown the message
        // names the user, and nothing has been changed.
        const QString userId = admin.UserIdOf(args.at(1));
        const QString groupId = admin.GroupIdOf(args.at(2));
        if (userId.isEmpty() || groupId.isEmpty()) {
            err() << "quillboxadm: unknown " << (userId.isEmpty() ? "user " : "group ")
                  << (userId.isEmpty() ? args.at(1) : args.at(2)) << '\n';
            return 1;
        }
        admin.AddMember(userId, groupId);
    } else if (command == u"add-catalogue"_s) {
        qx::admin::CatalogueSpec entry;
        entry.title = args.at(1);
        entry.info = parser.value(u"info"_s);
        entry.personal = parser.isSet(u"private"_s);
        if (parser.isSet(u"number"_s))
            entry.number = parser.value(u"number"_s).toInt();
        // Without --owner the ID stays empty, which marks the entry as public. A login that was
        // given but is unknown ends the command here instead of silently producing an ownerless
        // entry.
        if (parser.isSet(u"owner"_s)) {
            entry.ownerId = admin.UserIdOf(parser.value(u"owner"_s));
            if (entry.ownerId.isEmpty()) {
                err() << "quillboxadm: unknown user " << parser.value(u"owner"_s) << '\n';
                return 1;
            }
        }
        // Group names are turned into IDs before anything is created, so one misspelt name among
        // several leaves no entry behind.
        for (const QString &name : parser.values(u"group"_s)) {
            const QString groupId = admin.GroupIdOf(name);
            if (groupId.isEmpty()) {
                err() << "quillboxadm: unknown group " << name << '\n';
                return 1;
            }
            entry.groupIds.append(groupId);
        }
        // Read after the lookups, so a wrong owner or group is reported without waiting for a
        // password first.
        if (parser.isSet(u"password-stdin"_s))
            entry.password = readPassword();
        out() << admin.AddCatalogueEntry(entry) << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"quillboxadm"_s);
    // The tool shares the program's settings (password hashing limits, scrambler parameters).
    qx::cRegSettings settings;
    // The settings are filled before their address is published. Global::Settings keeps a plain
    // pointer to this local object, which lives until main returns and therefore outlasts run().
    qx::Global::ConfigureProgramSettings(settings);
    qx::Global::Settings = &settings;
    QCommandLineParser parser;
    parser.setApplicationDescription(
            u"Sets up the server database of a Quillbox network installation.\n\n"
            "Commands:\n"
            "  create-db                  create the database named by --catalog\n"
            "  init                       create the central tables, configuration and template "
            "user\n"
            "  upgrade                    bring the tables of an older installation up to date\n"
            "  add-user LOGIN             add a user (prints the ID)\n"
            "  add-group NAME             add a group (prints the ID)\n"
            "  add-member LOGIN GROUP     make a user a member of a group\n"
            "  add-catalogue TITLE        add a memo database with its tables (prints the number)\n"
            "  grant-login LOGIN          let the server login LOGIN use the database (made when "
            "missing)\n"
            "  write-client-config FILE   write a workstation's QXClient.cfg\n\n"
            "Passwords come from libpq's usual places (PGPASSWORD, ~/.pgpass)."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"command"_s, u"What to do (see above)."_s);
    parser.addOptions({
            {u"server"_s,
             u"Server: host, host:port or a libpq connection string."_s,
             u"server"_s,
             u"localhost"_s},
            {u"catalog"_s, u"Database name."_s, u"name"_s, u"Quillmain"_s},
            {u"user"_s, u"Server login (default: the operating-system login)."_s, u"login"_s},
            {u"auto-register"_s, u"init: unknown users may register themselves."_s},
            {u"archive"_s, u"init: root folder of the document archive."_s, u"path"_s},
            {u"updates"_s, u"init: network folder with program updates."_s, u"path"_s},
            {u"fullname"_s, u"add-user: display name."_s, u"name"_s},
            {u"can-create"_s, u"add-user: may create memo databases (0-3)."_s, u"n"_s, u"0"_s},
            {u"can-delete"_s, u"add-user: may delete memo databases (0-3)."_s, u"n"_s, u"0"_s},
            {u"admin"_s, u"add-user: administrator."_s},
            {u"inactive"_s, u"add-user: account deactivated."_s},
            {u"login-role"_s,
             u"add-user: also make LOGIN a server login that may use the database."_s},
            {u"info"_s, u"add-catalogue: description."_s, u"text"_s},
            {u"owner"_s, u"add-catalogue: owning user's login."_s, u"login"_s},
            {u"private"_s, u"add-catalogue: only the owner may open it."_s},
            {u"group"_s, u"add-catalogue: a group that may open it (repeatable)."_s, u"name"_s},
            {u"number"_s,
             u"add-catalogue: the catalogue number (default: the next free one)."_s,
             u"n"_s},
            {u"password-stdin"_s,
             u"add-catalogue: read the database password from standard input; write-client-config: "
             u"the "
             "server login's password."_s},
            {u"client-server"_s,
             u"write-client-config: server the workstations connect to (default --server)."_s,
             u"server"_s},
            {u"client-user"_s,
             u"write-client-config: shared server login (default none: each user logs in as himself)."_s,
             u"login"_s},
    });
    // process() deals with --help and with unknown options itself and ends the program there, so
    // argumentProblem sees only options declared above.
    parser.process(app);
    // Database errors from any command end up here, so the branches of run() need no handling of
    // their own. The SQLSTATE is printed with the text because it stays the same whatever language
    // the server writes its messages in.
    try {
        return run(parser);
    } catch (const ado::DatabaseError &e) {
        err() << "quillboxadm: " << e.Description << " (" << e.SQLState << ")\n";
        return 1;
    }
}
