/*
 * Runs the catalogue's SQL for one user, whose identity and rights are fixed when the object is
 * built. SaveProperties and Delete start with listedEntry, so an entry the user cannot see is
 * treated as missing, and then test the rights against the stored kind, personal or public. Create
 * tests the rights for the requested kind and the title, then lets InsertEntry write the row, the
 * table family and the group rows inside one transaction. Values are bound by position, so the
 * order of the Append calls must match the question marks.
 */
#include "ServerCatalogue.h"

#include "DatabasePassword.h"
#include "InTransaction.h"
#include "ServerSchema.h"
#include "SqlDialect.h"

#include <core/FileHandling.h>
#include <platform/ado/AdoError.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;

namespace {

// Both question marks take the user's ID. EXISTS is used instead of a join so that an entry shared
// with several of his groups appears once. The outer parentheses keep a condition put in for %1
// valid for both halves of the OR. The LEFT JOIN keeps entries whose owner has no user row.
// Administrators get no exception here.
const QString ListQuery = uR"sql(
SELECT D.ID, D.Bez, D.PWD, D.Privat, D.Created, COALESCE(B.Fullname, '<None>') AS Fullname, D.MInf
FROM DBList D LEFT JOIN Benutzer B ON B.ID = D.OwnerID
WHERE ((D.Privat = 0 AND EXISTS (SELECT 1 FROM DBList_Gruppen G
                                 INNER JOIN Benutzer_Gruppen M ON M.GrpID = G.GrpID
                                 WHERE G.DBListID = D.ID AND M.UserID = ?))
       OR D.OwnerID = ?) %1
ORDER BY D.Bez)sql"_s;

// Needs rs to stand on a row. The stored password stays behind; the entry just tells whether there
// is one.
CatalogueEntry entryOf(const ado::Recordset &rs)
{
    CatalogueEntry e;
    e.id = rs.Fields(u"ID"_s).Value.toInt();
    e.title = rs.Fields(u"Bez"_s).Value.toString();
    e.personal = rs.Fields(u"Privat"_s).Value.toInt() != 0;
    e.ownerName = e.personal ? rs.Fields(u"Fullname"_s).Value.toString() : u"<none>"_s;
    e.hasPassword = !DatabasePassword::IsNone(rs.Fields(u"PWD"_s).Value);
    e.created = rs.Fields(u"Created"_s).Value.toDateTime();
    e.description = rs.Fields(u"MInf"_s).Value.toString();
    return e;
}

} // namespace

// The connection is held by reference and must outlive this object.
ServerCatalogue::ServerCatalogue(ado::Connection &conn, ServerUser user)
    : m_conn(conn)
    , m_user(std::move(user))
{}

QList<CatalogueEntry> ServerCatalogue::List()
{
    ado::Command select(m_conn, ListQuery.arg(QString()));
    select.Parameters(select.Append(ado::adGUID)).Value = m_user.id;
    select.Parameters(select.Append(ado::adGUID)).Value = m_user.id;
    QList<CatalogueEntry> entries;
    for (ado::Recordset rs = select.Execute(); !rs.IsEOF(); rs.MoveNext())
        entries.append(entryOf(rs));
    return entries;
}

// Uses the same visibility rule as List, so an empty result means either that the row is gone or
// that this user may not see it. Callers answer NotFound for both.
std::optional<CatalogueEntry> ServerCatalogue::listedEntry(int id)
{
    ado::Command select(m_conn, ListQuery.arg(u"AND D.ID = ?"_s));
    select.Parameters(select.Append(ado::adGUID)).Value = m_user.id;
    select.Parameters(select.Append(ado::adGUID)).Value = m_user.id;
    select.Parameters(select.Append(ado::adInteger)).Value = id;
    const ado::Recordset rs = select.Execute();
    if (rs.IsEOF())
        return std::nullopt;
    return entryOf(rs);
}

// Personal titles compete only with the user's other personal ones, so two users may each own a
// "Notes". A public title is compared with all public entries, including those not listed for this
// user.
bool ServerCatalogue::TitleTaken(const QString &title, bool personal)
{
    ado::Command select(m_conn,
                        personal
                                ? u"SELECT Bez FROM DBList WHERE Bez=? AND Privat=1 AND OwnerID=?"_s
                                : u"SELECT Bez FROM DBList WHERE Bez=? AND Privat=0"_s);
    select.Parameters(select.Append(ado::adVarChar, 255)).Value = title;
    if (personal)
        select.Parameters(select.Append(ado::adGUID)).Value = m_user.id;
    return !select.Execute().IsEOF();
}

ServerCatalogue::Outcome ServerCatalogue::SaveProperties(int id,
                                                         const CatalogueProperties &properties,
                                                         const QString &loadedTitle)
{
    const std::optional<CatalogueEntry> entry = listedEntry(id);
    if (!entry)
        return Outcome::NotFound;
    // The details tab opens only for what the user may edit; checked here again because the
    // tab's state is no proof.
    if (!MayEdit(entry->personal))
        return Outcome::NotAllowed;
    // Turning a public database personal takes it away from its groups, since the saving user
    // becomes the owner.
    if (properties.personal && !entry->personal && !m_user.IsAdmin)
        return Outcome::NotAllowed;
    if (properties.password && !entry->personal && !m_user.IsAdmin)
        return Outcome::NotAllowed;
    // An unchanged title of the same kind is not looked up, because the entry's own row would be
    // found and the save refused. After a change of kind the lookup is needed, and the own row
    // does not match, as it still carries the old Privat value.
    const bool typeChanged = properties.personal != entry->personal;
    if ((properties.title != loadedTitle || typeChanged)
        && TitleTaken(properties.title, properties.personal))
        return Outcome::TitleTaken;

    const QString description = properties.description.trimmed();
    // Without a new password the PWD column is left out of the statement, which is what keeps the
    // stored one. An engaged but empty password does write the column.
    ado::Command update(
            m_conn,
            properties.password
                    ? u"UPDATE DBList SET Bez=?, Privat=?, OwnerID=?, MInf=?, PWD=? WHERE ID=?"_s
                    : u"UPDATE DBList SET Bez=?, Privat=?, OwnerID=?, MInf=? WHERE ID=?"_s);
    update.Parameters(update.Append(ado::adVarChar, 255)).Value = properties.title;
    update.Parameters(update.Append(ado::adSmallInt)).Value = properties.personal ? 1 : 0;
    // A public entry has no owner, so OwnerID becomes NULL when a personal database is made
    // public.
    update.Parameters(update.Append(ado::adGUID)).Value = properties.personal ? QVariant(m_user.id)
                                                                              : QVariant();
    // MInf is NOT NULL on our server: an empty description is stored as the empty text.
    update.Parameters(update.Append(ado::adLongVarWChar)).Value = description;
    if (properties.password)
        update.Parameters(update.Append(ado::adVarChar, 128)).Value
                = DatabasePassword::StoredForm(*properties.password,
                                               DatabasePassword::Store::Server);
    // Has to be appended last, after the optional password, since ID is the last mark in both
    // statements.
    update.Parameters(update.Append(ado::adInteger)).Value = id;
    int updated = 0;
    update.Execute(&updated);
    // The row can disappear between the check above and the update; then no row is counted.
    return updated == 1 ? Outcome::Done : Outcome::NotFound;
}

// Number 12 below "D:\Archive" gives "D:/Archive/00012". A blank root gives an empty result, which
// Delete takes as having no folder to remove.
QString ServerCatalogue::ArchiveFolder(const QString &archiveRoot, int id)
{
    QString root = archiveRoot;
    root.replace(u'\\', u'/');
    if (root.trimmed().isEmpty())
        return {};
    // The name is five digits: joined with a separator it can only name a child of the root.
    return QDir(root).filePath(u"%1"_s.arg(id, 5, 10, QChar(u'0')));
}

ServerCatalogue::Outcome ServerCatalogue::Delete(int id, const QString &archiveRoot)
{
    const std::optional<CatalogueEntry> entry = listedEntry(id);
    if (!entry)
        return Outcome::NotFound;
    if (!MayDelete(entry->personal))
        return Outcome::NotAllowed;
    int deleted = 0;
    inTransaction(m_conn, [&] {
        ado::Command remove(m_conn, u"DELETE FROM DBList WHERE ID=?"_s);
        remove.Parameters(remove.Append(ado::adInteger)).Value = id;
        remove.Execute(&deleted);
        // Leaves just the lambda, so the same count is tested again after the transaction.
        // Stopping here avoids dropping tables for an entry that someone else has already deleted.
        if (deleted == 0)
            return;
        // Group assignments and settings go with the row (ON DELETE CASCADE).
        ado::Command pngs(m_conn, u"DELETE FROM BMPng WHERE DBListID=?"_s);
        pngs.Parameters(pngs.Append(ado::adInteger)).Value = id;
        pngs.Execute();
        // PostgreSQL can roll back dropped tables, so rows and tables go together or stay
        // together.
        m_conn.ExecuteScript(ServerSchema::DropFamilyTables(id));
    });
    if (deleted == 0)
        return Outcome::NotFound;

    const QString folder = ArchiveFolder(archiveRoot, id);
    if (folder.isEmpty() || !QFileInfo(folder).exists())
        return Outcome::Done;
    // ShellDelete removes links inside the folder, never what they point to.
    return FileHandling::ShellDelete(folder, /*toRecycleBin*/ false) ? Outcome::Done
                                                                     : Outcome::ArchiveRemains;
}

// Checks neither rights nor the title; Create does that before it calls. The caller's transaction
// is needed because a failure after the first insert would otherwise leave a row without its
// tables or groups.
int ServerCatalogue::InsertEntry(ado::Connection &conn,
                                 const CatalogueProperties &properties,
                                 const QString &ownerId,
                                 const QStringList &groupIds,
                                 int number)
{
    ado::Command insert(conn,
                        u"INSERT INTO DBList (ID, Bez, MInf, OwnerID, PWD, Privat) VALUES "
                        "(COALESCE(?, nextval(pg_get_serial_sequence('dblist', 'id'))), ?, ?, ?, ?, ?)"_s
                                + SqlDialect::ReturningIdentity(u"ID"_s, /*isSQL*/ true));
    // NULL makes COALESCE fall through to the sequence. A number above 0 is used as it is and does
    // not draw from the sequence.
    insert.Parameters(insert.Append(ado::adInteger)).Value = number > 0 ? QVariant(number) : QVariant();
    insert.Parameters(insert.Append(ado::adVarChar, 255)).Value = properties.title;
    insert.Parameters(insert.Append(ado::adLongVarWChar)).Value = properties.description;
    insert.Parameters(insert.Append(ado::adGUID)).Value = ownerId.isEmpty() ? QVariant()
                                                                            : QVariant(ownerId);
    // For a new entry a missing password counts as an empty one, since there is no stored password
    // to keep.
    insert.Parameters(insert.Append(ado::adVarChar, 128)).Value
            = DatabasePassword::StoredForm(properties.password.value_or(QString()),
                                           DatabasePassword::Store::Server);
    insert.Parameters(insert.Append(ado::adSmallInt)).Value = properties.personal ? 1 : 0;
    const int id = insert.Execute().Fields(0).Value.toInt();
    // A chosen number moves the sequence past it, so that the next free number is free.
    if (number > 0)
        conn.Execute(u"SELECT setval(pg_get_serial_sequence('dblist', 'id'), (SELECT MAX(ID) FROM DBList))"_s);
    // Comes after the insert because the tables belong to the number the server has just returned.
    conn.ExecuteScript(ServerSchema::FamilyTables(id));
    ado::Command group(conn, u"INSERT INTO DBList_Gruppen (DBListID, GrpID) VALUES (?, ?)"_s);
    group.Append(ado::adInteger);
    group.Append(ado::adGUID);
    for (const QString &groupId : groupIds) {
        group.Parameters(0).Value = id;
        group.Parameters(1).Value = groupId;
        group.Execute();
    }
    return id;
}

ServerCatalogue::Outcome ServerCatalogue::Create(const CatalogueProperties &properties, int *newId)
{
    if (!MayEdit(properties.personal))
        return Outcome::NotAllowed;
    if (TitleTaken(properties.title, properties.personal))
        return Outcome::TitleTaken;
    int id = 0;
    inTransaction(m_conn, [&] {
        // The creator's groups as the server holds them now, so the entry is listed for them.
        QStringList groups;
        ado::Command select(m_conn, u"SELECT GrpID FROM Benutzer_Gruppen WHERE UserID=?"_s);
        select.Parameters(select.Append(ado::adGUID)).Value = m_user.id;
        for (ado::Recordset rs = select.Execute(); !rs.IsEOF(); rs.MoveNext())
            groups << rs.Fields(0).Value.toString();
        id = InsertEntry(m_conn, properties, properties.personal ? m_user.id : QString(), groups);
    });
    // Set after the transaction has finished, so the caller does not receive a number from a
    // creation that failed.
    if (newId)
        *newId = id;
    return Outcome::Done;
}

} // namespace qx
