// The administration of a server installation: its central database, users, groups and the
// catalogue of memo databases. Used by quillboxadm and by the server test fixture.
#pragma once

#include <platform/ado/Connection.h>

#include <QString>
#include <QStringList>

namespace qx::admin {

struct UserSpec
{
    QString winUsr;      // the operating-system login name
    QString fullname;    // empty: the login name
    quint8 canInsDB = 0; // 0 none, 1 public, 2 personal, 3 both
    quint8 canDelDB = 0;
    bool admin = false;
    bool active = true;
};

struct CatalogueSpec
{
    QString title;
    QString info;
    QString ownerId; // empty: public
    bool personal = false;
    QString password;     // empty: none; stored as a salted hash
    QStringList groupIds; // groups that may open a public database
    int number = 0;       // the catalogue number; 0: the next free one
};

class ServerAdmin
{
public:
    explicit ServerAdmin(platform::ado::Connection &conn);

    // Creates the central tables, the configuration row (build 203) and the template user.
    // Raises DatabaseError; nothing is left half-made.
    void Init(bool usersAutoReg = false,
              const QString &archNetPath = {},
              const QString &updNetPath = {});

    // Brings an installation made by an older quillboxadm up to date (the archive password and
    // the archive tables of every catalogue entry); running it again changes nothing.
    void Upgrade();

    // A new archive password: 32 random bytes as base64 text.
    static QString NewArchivePassword();

    QString AddUser(const UserSpec &user); // the new user's ID
    QString AddGroup(const QString &name); // the new group's ID
    void AddMember(const QString &userId, const QString &groupId);
    QString UserIdOf(const QString &winUsr); // empty when there is no such user

    // Lets the server login role (the user's identity: Benutzer.WinUsr is matched against it)
    // use this database: the tables there are now and those the administrator makes later.
    // createRole: make it a login role first when it does not exist; how it authenticates
    // (peer, GSSAPI, a password) is the server's pg_hba.conf.
    void GrantLogin(const QString &role, bool createRole);
    QString GroupIdOf(const QString &name);

    // A catalogue entry with its table family Memos<ID> and root and recycle-bin rows; returns
    // the entry's number.
    int AddCatalogueEntry(const CatalogueSpec &entry);

    // On a maintenance connection (database "postgres"): create or drop a whole database.
    // name: letters, digits and "_" only.
    static void CreateDatabase(platform::ado::Connection &maintenance, const QString &name);
    static void DropDatabase(platform::ado::Connection &maintenance, const QString &name);

private:
    platform::ado::Connection &m_conn;
};

} // namespace qx::admin
