/*
 * Sets up and maintains the central database of a server installation: its tables, users, groups,
 * catalogue entries and the rights of database roles. Init() comes first, because AddUser() copies
 * its layout values from a template row and fails without it. Users and groups are linked by ID;
 * UserIdOf() and GroupIdOf() find the ID for a name. Most methods work on the connection given to
 * the constructor, while CreateDatabase() and DropDatabase() take a separate maintenance
 * connection.
 */
#include "ServerAdmin.h"

#include <database/InTransaction.h>
#include <database/MemoSchema.h>
#include <database/ServerCatalogue.h>
#include <database/ServerSchema.h>
#include <platform/ado/Command.h>

#include <QRegularExpression>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::admin {

namespace ado = platform::ado;

namespace {

QString quotedDatabaseName(const QString &name)
{
    // One leading character and up to 62 more make 63, PostgreSQL's limit for a name. CREATE
    // DATABASE takes no bound parameter for the name, so it has to be checked and placed in the
    // text.
    static const QRegularExpression plain(u"^[A-Za-z_][A-Za-z0-9_]{0,62}$"_s);
    if (!plain.match(name).hasMatch())
        throw ado::DatabaseError(ado::AdoError{ado::DB_E_ERRORSOCCURRED,
                                               u"'%1' is no valid database name."_s.arg(name),
                                               u"42602"_s,
                                               u"quillboxadm"_s,
                                               ado::ErrorKind::BadValue});
    // The quotes also keep upper-case letters, which PostgreSQL would otherwise fold to lower
    // case.
    return u"\""_s + name + u"\""_s;
}

// A role or database name as a quoted identifier; any text is safe inside the quotes.
QString quotedIdentifier(const QString &name)
{
    // The limit counts UTF-8 bytes, not characters: 32 times "ü" is 64 bytes and is refused.
    // PostgreSQL would cut a longer name short, and the statement would then mean another role.
    if (name.isEmpty() || name.contains(QChar(0)) || name.toUtf8().size() > 63)
        throw ado::DatabaseError(ado::AdoError{ado::DB_E_ERRORSOCCURRED,
                                               u"'%1' is no valid role name."_s.arg(name),
                                               u"42602"_s,
                                               u"quillboxadm"_s,
                                               ado::ErrorKind::BadValue});
    return u"\""_s + QString(name).replace(u"\""_s, u"\"\""_s) + u"\""_s;
}

// Returns the first column of the first row as text, or an empty string when no row matches. The
// sql needs exactly one "?" for key.
QString lookUp(ado::Connection &conn, const QString &sql, const QString &key)
{
    ado::Command select(conn, sql);
    select.Append(ado::adVarChar, 255);
    select.Parameters(0).Value = key;
    const ado::Recordset rs = select.Execute();
    return rs.IsEOF() ? QString() : rs.Fields(0).Value.toString();
}

} // namespace

ServerAdmin::ServerAdmin(ado::Connection &conn)
    : m_conn(conn)
{}

void ServerAdmin::Init(bool usersAutoReg, const QString &archNetPath, const QString &updNetPath)
{
    inTransaction(m_conn, [&] {
        m_conn.ExecuteScript(ServerSchema::CentralTables());
        // There is no WHERE, so this sets every row of Konfig, but it adds none: the script before
        // it has to supply the row. ArchPwd is overwritten here whatever it held, whereas
        // Upgrade() fills it only where it is NULL.
        ado::Command update(
                m_conn,
                u"UPDATE Konfig SET UsersAutoReg=?, ArchNetPath=?, UpdNetPath=?, ArchPwd=?"_s);
        update.Append(ado::adSmallInt);
        update.Append(ado::adVarChar);
        update.Append(ado::adVarChar);
        update.Append(ado::adVarChar);
        update.Parameters(0).Value = usersAutoReg ? 1 : 0;
        // An empty path is stored as NULL, not as empty text.
        update.Parameters(1).Value = archNetPath.isEmpty() ? QVariant() : QVariant(archNetPath);
        update.Parameters(2).Value = updNetPath.isEmpty() ? QVariant() : QVariant(updNetPath);
        update.Parameters(3).Value = NewArchivePassword();
        update.Execute();
    });
}

QString ServerAdmin::NewArchivePassword()
{
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure and repeated calls are fine.
    if (sodium_init() < 0)
        throw ado::DatabaseError(ado::AdoError{ado::DB_E_ERRORSOCCURRED,
                                               u"No random source for the archive password."_s,
                                               {},
                                               u"quillboxadm"_s,
                                               ado::ErrorKind::Other});
    // 32 random bytes become 44 Base64 characters, which are plain ASCII and fit a text column
    // unchanged.
    QByteArray bytes(32, '\0');
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    return QString::fromLatin1(bytes.toBase64());
}

void ServerAdmin::Upgrade()
{
    inTransaction(m_conn, [&] {
        // The script goes first because it adds the ArchPwd column that the next statement fills.
        // The condition on NULL keeps an existing password when the upgrade is run again.
        m_conn.ExecuteScript(ServerSchema::UpgradeCentralTables());
        ado::Command fill(m_conn, u"UPDATE Konfig SET ArchPwd=? WHERE ArchPwd IS NULL"_s);
        fill.Append(ado::adVarChar);
        fill.Parameters(0).Value = NewArchivePassword();
        fill.Execute();
        ado::Recordset rs = m_conn.Execute(u"SELECT ID FROM DBList ORDER BY ID"_s);
        // The numbers are collected before the first family script runs, so that the recordset is
        // not stepped through while other statements use the same connection.
        QList<int> numbers;
        for (; !rs.IsEOF(); rs.MoveNext())
            numbers.append(rs.Fields(0).Value.toInt());
        for (const int number : numbers)
            m_conn.ExecuteScript(ServerSchema::UpgradeFamilyTables(number));
    });
}

QString ServerAdmin::AddUser(const UserSpec &user)
{
    const QString id = MemoSchema::NewGuid();
    // A new user starts from the template user's layout values.
    ado::Command insert(
            m_conn,
            u"INSERT INTO Benutzer (ID, WinUsr, Fullname, Setting, ViewMode, TextWrap, PageSize, "
            "PageSizeGrd, PageSizeCode, TableGrid, SuchOption, PLT, CanInsDB, CanDelDB, Admin, "
            "Aktiv) "
            "SELECT ?, ?, ?, Setting, ViewMode, TextWrap, PageSize, PageSizeGrd, PageSizeCode, "
            "TableGrid, SuchOption, 0, ?, ?, ?, ? FROM Benutzer WHERE ID=?"_s);
    // Parameters are bound in the order of the "?" marks: 0 to 2 and 3 to 6 are the selected
    // values, 7 is the template's ID in the WHERE. PLT has no mark, since the statement sets it to
    // 0 itself.
    insert.Append(ado::adGUID);
    insert.Append(ado::adVarChar, 255);
    insert.Append(ado::adVarChar, 255);
    insert.Append(ado::adTinyInt);
    insert.Append(ado::adTinyInt);
    insert.Append(ado::adBoolean);
    insert.Append(ado::adSmallInt);
    insert.Append(ado::adGUID);
    insert.Parameters(0).Value = id;
    insert.Parameters(1).Value = user.winUsr;
    // Without a full name the login name is shown in its place.
    insert.Parameters(2).Value = user.fullname.isEmpty() ? user.winUsr : user.fullname;
    insert.Parameters(3).Value = user.canInsDB;
    insert.Parameters(4).Value = user.canDelDB;
    insert.Parameters(5).Value = user.admin;
    insert.Parameters(6).Value = user.active ? 1 : 0;
    insert.Parameters(7).Value = MemoSchema::RootID;
    // INSERT ... SELECT with no template row inserts nothing and raises no error, so the row count
    // is the only sign of it.
    int inserted = 0;
    insert.Execute(&inserted);
    if (inserted != 1)
        throw ado::DatabaseError(ado::AdoError{ado::E_FAIL,
                                               u"The template user is missing; run init first."_s,
                                               u"02000"_s,
                                               u"quillboxadm"_s,
                                               ado::ErrorKind::Other});
    return id;
}

QString ServerAdmin::AddGroup(const QString &name)
{
    // The ID is made here and not by the database, so it can be returned without reading the row
    // back.
    const QString id = MemoSchema::NewGuid();
    ado::Command insert(m_conn, u"INSERT INTO Gruppen (ID, Bez) VALUES (?, ?)"_s);
    insert.Append(ado::adGUID);
    insert.Append(ado::adVarChar, 255);
    insert.Parameters(0).Value = id;
    insert.Parameters(1).Value = name;
    insert.Execute();
    return id;
}

void ServerAdmin::AddMember(const QString &userId, const QString &groupId)
{
    // Takes IDs, not names. The lookups below return an empty string for an unknown name, so
    // callers should test for that before passing the result on.
    ado::Command insert(m_conn, u"INSERT INTO Benutzer_Gruppen (UserID, GrpID) VALUES (?, ?)"_s);
    insert.Append(ado::adGUID);
    insert.Append(ado::adGUID);
    insert.Parameters(0).Value = userId;
    insert.Parameters(1).Value = groupId;
    insert.Execute();
}

QString ServerAdmin::UserIdOf(const QString &winUsr)
{
    return lookUp(m_conn, u"SELECT ID FROM Benutzer WHERE WinUsr=?"_s, winUsr);
}

QString ServerAdmin::GroupIdOf(const QString &name)
{
    return lookUp(m_conn, u"SELECT ID FROM Gruppen WHERE Bez=?"_s, name);
}

void ServerAdmin::GrantLogin(const QString &role, bool createRole)
{
    // Quoted before the transaction begins, so an unusable name raises its error before any
    // statement runs.
    const QString who = quotedIdentifier(role);
    inTransaction(m_conn, [&] {
        // PostgreSQL has no CREATE ROLE IF NOT EXISTS, hence the lookup. It compares the bare
        // name, because pg_roles stores names without quotes. With createRole false, a missing
        // role makes the first GRANT fail.
        if (createRole
            && lookUp(m_conn, u"SELECT rolname FROM pg_roles WHERE rolname=?"_s, role).isEmpty())
            m_conn.Execute(u"CREATE ROLE "_s + who + u" LOGIN"_s);
        // An existing database may have a name that quotedDatabaseName() refuses, such as my-db,
        // so the wider quoting is used.
        const QString database = quotedIdentifier(
                m_conn.Execute(u"SELECT current_database()"_s).Fields(0).Value.toString());
        // ALL TABLES and ALL SEQUENCES cover only what exists now. The default privileges cover
        // later objects, but only those created by the role that runs these statements. Sequences
        // need their own grants because identity values and nextval() draw on them.
        const QString grants[] = {
                u"GRANT CONNECT ON DATABASE %2 TO %1"_s,
                u"GRANT USAGE ON SCHEMA public TO %1"_s,
                u"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1"_s,
                u"GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1"_s,
                // The tables of catalogue entries the administrator adds later.
                u"ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %1"_s,
                u"ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT ON SEQUENCES TO %1"_s,
        };
        for (const QString &grant : grants) {
            // Only some grants name the database: arg() would warn of the missing %2.
            m_conn.Execute(grant.contains(u"%2"_s) ? grant.arg(who, database) : grant.arg(who));
        }
    });
}

int ServerAdmin::AddCatalogueEntry(const CatalogueSpec &entry)
{
    // Declared outside the lambda so that the number from InsertEntry() is still there once the
    // transaction has ended.
    int id = 0;
    inTransaction(m_conn, [&] {
        id = ServerCatalogue::InsertEntry(m_conn,
                                          {entry.title, entry.info, entry.personal, entry.password},
                                          entry.ownerId,
                                          entry.groupIds,
                                          entry.number);
    });
    return id;
}

void ServerAdmin::CreateDatabase(ado::Connection &maintenance, const QString &name)
{
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, so the connection must have
    // none open. template0 allows an encoding that differs from template1's and carries no local
    // additions.
    maintenance.Execute(u"CREATE DATABASE "_s + quotedDatabaseName(name)
                        + u" ENCODING 'UTF8' TEMPLATE template0"_s);
}

void ServerAdmin::DropDatabase(ado::Connection &maintenance, const QString &name)
{
    // A missing database is no error. FORCE ends other sessions that would block the drop, but the
    // maintenance connection itself must be on a different database.
    maintenance.Execute(u"DROP DATABASE IF EXISTS "_s + quotedDatabaseName(name)
                        + u" WITH (FORCE)"_s);
}

} // namespace qx::admin
