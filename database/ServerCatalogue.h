// The catalogue of server memo databases (DBList) as one user sees and changes it: the list
// he may open, the properties he may edit, deleting an entry with its tables and archive
// folder, and creating one with its table family. Every change checks the user's rights itself.
#pragma once

#include "ServerUser.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace qx::platform::ado {
class Connection;
}

namespace qx {

struct CatalogueEntry
{
    int id = 0;
    QString title;         // DBList.Bez
    bool personal = false; // DBList.Privat
    QString ownerName; // the owner's full name, "<None>" without a user row; "<none>" when public
    bool hasPassword = false;
    QDateTime created;
    QString description; // DBList.MInf, empty for NULL
};

// What the details tab saves; password empty = none, std::nullopt = keep the stored one.
struct CatalogueProperties
{
    QString title;
    QString description;
    bool personal = false;
    std::optional<QString> password;
};

class ServerCatalogue final
{
public:
    enum class Outcome {
        Done,
        TitleTaken,     // another database of that kind already has the title
        NotAllowed,     // the user's rights do not cover the change
        NotFound,       // the entry is gone (or not listed for the user)
        ArchiveRemains, // deleted, but the archive folder could not be removed completely
    };

    ServerCatalogue(platform::ado::Connection &conn, ServerUser user);

    // The databases the user may open, by title: public ones assigned to one of his groups and
    // every one he owns. Raises DatabaseError.
    QList<CatalogueEntry> List();

    // Is title used by a public database (personal false) or by one of the user's personal ones?
    bool TitleTaken(const QString &title, bool personal);

    // May the user edit (CanInsDB) or delete (CanDelDB) a database of this kind?
    bool MayEdit(bool personal) const { return ServerUser::Covers(m_user.CanInsDB, personal); }
    bool MayDelete(bool personal) const { return ServerUser::Covers(m_user.CanDelDB, personal); }

    // The details tab's save of entry id. Making a public database personal, and setting the
    // password of a public one, are for administrators; whoever makes it personal owns it.
    Outcome SaveProperties(int id,
                           const CatalogueProperties &properties,
                           const QString &loadedTitle);

    // Deletes entry id with its group assignments, settings, table family and, below
    // archiveRoot, its archive folder (the number with five digits). One transaction for the
    // rows and tables; the folder goes only after the commit.
    Outcome Delete(int id, const QString &archiveRoot);

    // A new entry of the user with its table family, assigned to all of the user's groups;
    // the new number in *newId.
    Outcome Create(const CatalogueProperties &properties, int *newId = nullptr);

    // The archive folder of entry id below archiveRoot; empty without a root.
    static QString ArchiveFolder(const QString &archiveRoot, int id);

    // Inserts a catalogue row with its family and group rows inside the caller's transaction;
    // returns the new number. Shared with the administration program, which may choose the
    // number (0: the next free one).
    static int InsertEntry(platform::ado::Connection &conn,
                           const CatalogueProperties &properties,
                           const QString &ownerId,
                           const QStringList &groupIds,
                           int number = 0);

private:
    std::optional<CatalogueEntry> listedEntry(int id);

    platform::ado::Connection &m_conn;
    ServerUser m_user;
};

} // namespace qx
