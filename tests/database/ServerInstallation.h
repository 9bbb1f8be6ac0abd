// A fresh server installation for tests: users and groups made with the administration code,
// one catalogue entry with its table family, and helpers that add elements and rights rows.
#pragma once

#include <database/ElementRights.h>
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <platform/ado/Command.h>

#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <memory>

namespace qx::test {

// Gives each test its own temporary PostgreSQL server database that already holds one catalogue
// entry. SetUp keeps the number of that entry in aktDBID and derives the base name of its tables
// from it. The row helpers put that name into their SQL, so they work only after SetUp has run.
// Accounts go through a ServerAdmin built for the call, and the ids it returns are the ones addRow
// expects for a group or user.
class ServerInstallation : public testing::Test
{
protected:
    void SetUp() override
    {
        // The macro introduces pg, which the next line hands to the temporary database, so it has
        // to come first.
        QX_REQUIRE_PG(pg);
        m_server = std::make_unique<TempServerDatabase>(pg);
        admin::ServerAdmin adm(conn());
        admin::CatalogueSpec entry;
        entry.title = QStringLiteral("Prüfung");
        aktDBID = adm.AddCatalogueEntry(entry);
        table = MemoSchema::FamilyBaseName(aktDBID);
    }

    platform::ado::Connection &conn() { return m_server->conn(); }

    // With the defaults the account is active, has no database rights and is no administrator. The
    // full name is derived from the login: "anna" becomes "anna Müller".
    QString addUser(const QString &login,
                    quint8 canInsDB = 0,
                    quint8 canDelDB = 0,
                    bool isAdmin = false,
                    bool active = true)
    {
        admin::UserSpec user;
        user.winUsr = login;
        user.fullname = login + QStringLiteral(" Müller");
        user.canInsDB = canInsDB;
        user.canDelDB = canDelDB;
        user.admin = isAdmin;
        user.active = active;
        return admin::ServerAdmin(conn()).AddUser(user);
    }
    QString addGroup(const QString &name) { return admin::ServerAdmin(conn()).AddGroup(name); }
    void addMember(const QString &user, const QString &group)
    {
        admin::ServerAdmin(conn()).AddMember(user, group);
    }

    QString addElement(const QString &parent, const QString &title, int typ = 10)
    {
        const QString id = MemoSchema::NewGuid();
        platform::ado::Command insert(conn(),
                                      QStringLiteral("INSERT INTO %1 (ID, Parent, Pos, Typ, Titel) "
                                                     "VALUES (?, ?, 1, ?, ?)")
                                              .arg(table));
        // Parameters are bound by position. Pos is the literal 1 in the SQL and takes no slot, so
        // index 2 is Typ and not Pos.
        insert.Append(platform::ado::adGUID);
        insert.Append(platform::ado::adGUID);
        insert.Append(platform::ado::adSmallInt);
        insert.Append(platform::ado::adVarChar, 255);
        insert.Parameters(0).Value = id;
        insert.Parameters(1).Value = parent;
        insert.Parameters(2).Value = typ;
        insert.Parameters(3).Value = title;
        insert.Execute();
        return id;
    }

    // A rights row; bits in the order edit, read, delete, export, change.
    void addRow(const QString &element,
                const QString &groupId,
                const QString &userId,
                const ElementRights::UserRights &r)
    {
        platform::ado::Command
                insert(conn(),
                       QStringLiteral("INSERT INTO %1_Rechte (MemoID,GrpID,UserID,rEdit,rRead,"
                                      "rDel,rExp,rChg) VALUES (?,?,?,?,?,?,?,?)")
                               .arg(table));
        for (int i = 0; i < 3; ++i)
            insert.Append(platform::ado::adGUID);
        for (int i = 0; i < 5; ++i)
            insert.Append(platform::ado::adSmallInt);
        // The order must match the column list, with three ids before five numbers. An empty group
        // or user id becomes an invalid QVariant instead of an empty string, so a row can name
        // just one of the two.
        const QVariant values[] = {element,
                                   groupId.isEmpty() ? QVariant() : QVariant(groupId),
                                   userId.isEmpty() ? QVariant() : QVariant(userId),
                                   int(r.rEdit),
                                   int(r.rRead),
                                   int(r.rDel),
                                   int(r.rExp),
                                   int(r.rChg)};
        for (int i = 0; i < 8; ++i)
            insert.Parameters(i).Value = values[i];
        insert.Execute();
    }

    int count(const QString &sql) { return conn().Execute(sql).Fields(0).Value.toInt(); }

    std::unique_ptr<TempServerDatabase> m_server;
    int aktDBID = 0;
    QString table;
};

// Rights written as five letters in the order of the rights table: e r d x c ("er..." = edit
// and read). Keeps the tables of cases readable.
inline ElementRights::UserRights rightsOf(const char *bits)
{
    // A letter counts only in its own place: "er---" sets edit and read, while "re---" sets
    // neither. The text needs five characters, because all five positions are read without a
    // length check.
    ElementRights::UserRights r;
    r.rEdit = bits[0] == 'e';
    r.rRead = bits[1] == 'r';
    r.rDel = bits[2] == 'd';
    r.rExp = bits[3] == 'x';
    r.rChg = bits[4] == 'c';
    r.rEditTestObOK = r.rEdit;
    return r;
}

} // namespace qx::test
