// The catalogue of server memo databases: who sees which entry, and who may change it.
#include "ServerInstallation.h"

#include <database/DatabasePassword.h>
#include <database/ServerCatalogue.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using qx::CatalogueProperties;
using qx::ServerCatalogue;
using qx::ServerUser;
using Outcome = qx::ServerCatalogue::Outcome;

namespace {

// Checks what ServerCatalogue lets a user see, create, change and delete, and what each action
// leaves in the tables and in the archive folder. The fixture makes four users, three of them in
// one group, plus a public and a personal entry that are both tied to that group. A test builds a
// catalogue object for the acting user, calls it, and compares the Outcome with the listing or
// with direct queries. Entries made by the fixture go through ServerAdmin, which is given no
// acting user, so they do not depend on the rights under test.
class Catalogue : public qx::test::ServerInstallation
{
protected:
    void SetUp() override
    {
        ServerInstallation::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        team = addGroup(u"Büro"_s);
        // Rights and groups are given twice, once as rows through addUser and once in the
        // ServerUser handed to ServerCatalogue. A test can change the second without touching the
        // first.
        anna = {addUser(u"anna"_s, 3, 3), {team}, 3, 3, false};
        bert = {addUser(u"bert"_s, 3, 3), {team}, 3, 3, false};
        loner = {addUser(u"loner"_s, 3, 3), {}, 3, 3, false};
        boss = {addUser(u"boss"_s, 3, 3, true), {team}, 3, 3, true};
        // loner is left out here and has an empty group list above, so entries tied to the group
        // stay hidden from that user.
        for (const ServerUser *u : {&anna, &bert, &boss})
            addMember(u->id, team);
        // The fixture's entry "Prüfung" has no groups: nobody sees it.
        publicDb = addEntry(u"Öffentlich"_s, {}, false, {team});
        // Personal, but tied to the group as well, so the listing test can show that membership
        // does not reveal a personal database.
        annasDb = addEntry(u"Annas Notizen"_s, anna.id, true, {team}, u"Geheim"_s);
    }

    // Returns the number of the new entry, which is also part of its table names, as in Memos7 and
    // Memos7_Rechte for entry 7.
    int addEntry(const QString &title,
                 const QString &owner,
                 bool personal,
                 const QStringList &groups,
                 const QString &password = {})
    {
        qx::admin::CatalogueSpec entry;
        entry.title = title;
        entry.ownerId = owner;
        entry.personal = personal;
        entry.groupIds = groups;
        entry.password = password;
        return qx::admin::ServerAdmin(conn()).AddCatalogueEntry(entry);
    }

    QStringList titlesFor(const ServerUser &user)
    {
        QStringList titles;
        for (const qx::CatalogueEntry &e : ServerCatalogue(conn(), user).List())
            titles << e.title + u"|"_s + e.ownerName;
        return titles;
    }

    // PostgreSQL folds unquoted names to lower case, so the table created as Memos7 has to be
    // looked up as memos7.
    bool tableExists(const QString &name)
    {
        return count(u"SELECT COUNT(*) FROM information_schema.tables WHERE table_name='%1'"_s.arg(
                       name.toLower()))
               > 0;
    }

    QString team;
    ServerUser anna, bert, loner, boss;
    int publicDb = 0, annasDb = 0;
};

TEST_F(Catalogue, PersonalDatabaseIsListedOnlyForItsOwner)
{
    // The order is part of the check and is not the order of creation: the public entry was made
    // first but is listed second.
    EXPECT_EQ(titlesFor(anna),
              (QStringList{u"Annas Notizen|anna Müller"_s, u"Öffentlich|<none>"_s}));
    EXPECT_EQ(titlesFor(bert), QStringList{u"Öffentlich|<none>"_s});
    EXPECT_EQ(titlesFor(boss), QStringList{u"Öffentlich|<none>"_s}); // administrators see no more
    EXPECT_TRUE(titlesFor(loner).isEmpty());
    // This entry has no groups at all, so being its owner is enough to see it.
    const int lonersDb = addEntry(u"Für mich"_s, loner.id, true, {});
    EXPECT_EQ(titlesFor(loner), QStringList{u"Für mich|loner Müller"_s});
    EXPECT_GT(lonersDb, 0);
}

TEST_F(Catalogue, NonAdminMayMakePersonalPublicButNotBack)
{
    ServerCatalogue annas(conn(), anna);
    // The last argument is the title the entry had before the save. No password is given here, so
    // the stored one is left alone.
    EXPECT_EQ(annas.SaveProperties(annasDb,
                                   {u"Annas Notizen"_s, u"jetzt für alle"_s, false, std::nullopt},
                                   u"Annas Notizen"_s),
              Outcome::Done);
    // Going public also clears the owner, which is why the way back is refused to anna: nothing
    // marks the entry as hers any more.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM DBList WHERE ID=%1 AND Privat=0 AND OwnerID IS NULL"_s
                            .arg(annasDb)),
              1);
    // The link to the group outlived the change, and through it bert now sees the entry.
    EXPECT_TRUE(titlesFor(bert).contains(u"Annas Notizen|<none>"_s));
    EXPECT_EQ(annas.SaveProperties(annasDb,
                                   {u"Annas Notizen"_s, {}, true, std::nullopt},
                                   u"Annas Notizen"_s),
              Outcome::NotAllowed);
    EXPECT_EQ(annas.SaveProperties(publicDb,
                                   {u"Öffentlich"_s, {}, false, u"neu"_s},
                                   u"Öffentlich"_s),
              Outcome::NotAllowed); // nor set a public database's password
    // Reads the row again to show that the refused calls changed nothing.
    EXPECT_EQ(count(u"SELECT Privat FROM DBList WHERE ID=%1"_s.arg(annasDb)), 0);

    // the administrator who makes a public database personal owns it
    EXPECT_EQ(ServerCatalogue(conn(), boss)
                      .SaveProperties(publicDb,
                                      {u"Öffentlich"_s, {}, true, std::nullopt},
                                      u"Öffentlich"_s),
              Outcome::Done);
    EXPECT_EQ(titlesFor(boss),
              (QStringList{u"Annas Notizen|<none>"_s, u"Öffentlich|boss Müller"_s}));
}

TEST_F(Catalogue, SavingKeepsThePasswordUnlessANewOneIsGiven)
{
    ServerCatalogue annas(conn(), anna);
    // Queries anew on each call, so every check sees the value left by the save just before it.
    const auto stored = [&] {
        return conn().Execute(u"SELECT PWD FROM DBList WHERE ID=%1"_s.arg(annasDb)).Fields(0).Value;
    };
    ASSERT_EQ(annas.SaveProperties(annasDb,
                                   {u"Annas Notizen"_s, {}, true, std::nullopt},
                                   u"Annas Notizen"_s),
              Outcome::Done);
    EXPECT_TRUE(qx::DatabasePassword::Matches(stored(),
                                              u"Geheim"_s,
                                              qx::DatabasePassword::Store::Server));
    // A password that is given replaces the old one; the save above passed nullopt and kept it.
    ASSERT_EQ(annas.SaveProperties(annasDb,
                                   {u"Annas Notizen"_s, {}, true, u"Anderes"_s},
                                   u"Annas Notizen"_s),
              Outcome::Done);
    EXPECT_TRUE(qx::DatabasePassword::Matches(stored(),
                                              u"Anderes"_s,
                                              qx::DatabasePassword::Store::Server));
    ASSERT_EQ(annas.SaveProperties(annasDb,
                                   {u"Annas Notizen"_s, {}, true, u""_s},
                                   u"Annas Notizen"_s),
              Outcome::Done);
    EXPECT_TRUE(qx::DatabasePassword::IsNone(stored()));
}

TEST_F(Catalogue, TitlesAreUniquePerKindAndOwner)
{
    ServerCatalogue annas(conn(), anna), berts(conn(), bert);
    EXPECT_EQ(annas.SaveProperties(annasDb,
                                   {u"Öffentlich"_s, {}, true, std::nullopt},
                                   u"Annas Notizen"_s),
              Outcome::Done); // a personal title may equal a public one
    // The old title is now "Öffentlich" because of the save above. As a personal title it was
    // allowed, but going public would put it beside the public entry of the same name.
    EXPECT_EQ(annas.SaveProperties(annasDb,
                                   {u"Öffentlich"_s, {}, false, std::nullopt},
                                   u"Öffentlich"_s),
              Outcome::TitleTaken);
    int id = 0;
    // anna already has a personal database with this title, yet bert may use it too, since
    // personal titles are compared within one owner. His second attempt meets his own entry and
    // fails.
    EXPECT_EQ(berts.Create({u"Öffentlich"_s, {}, true, {}}, &id),
              Outcome::Done); // another owner's title
    EXPECT_EQ(berts.Create({u"Öffentlich"_s, {}, true, {}}), Outcome::TitleTaken);
    // The apostrophe would end an SQL text early if it were put in unescaped, so both creating and
    // looking up the title must cope with it.
    EXPECT_EQ(berts.Create({u"Müller's Liste"_s, {}, false, {}}), Outcome::Done);
    EXPECT_TRUE(berts.TitleTaken(u"Müller's Liste"_s, false));
}

TEST_F(Catalogue, RightsCodesGovernEditingCreatingAndDeleting)
{
    // The code works as two bits, 1 for public and 2 for personal databases. Code 2 therefore
    // refuses a public one and allows a personal one, and 3 allows both.
    const struct
    {
        quint8 code;
        bool publicOk, personalOk;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.code));
        // Only this copy gets the new code; the row in the database still says 3. The results
        // follow the ServerUser passed in.
        ServerUser user = anna;
        user.CanInsDB = user.CanDelDB = c.code;
        ServerCatalogue catalogue(conn(), user);
        EXPECT_EQ(catalogue.MayEdit(false), c.publicOk);
        EXPECT_EQ(catalogue.MayEdit(true), c.personalOk);
        // Without the suffix the round with code 3 would meet the titles from the earlier rounds
        // and fail as TitleTaken.
        const QString suffix = QString::number(c.code);
        EXPECT_EQ(catalogue.Create({u"Neu öffentlich "_s + suffix, {}, false, {}}) == Outcome::Done,
                  c.publicOk);
        EXPECT_EQ(catalogue.Create({u"Neu persönlich "_s + suffix, {}, true, {}}) == Outcome::Done,
                  c.personalOk);
    }
    ServerUser mayNotDelete = anna;
    // Code 1 covers public databases only, and annasDb is personal, so even its owner may not
    // delete it.
    mayNotDelete.CanDelDB = 1;
    EXPECT_EQ(ServerCatalogue(conn(), mayNotDelete).Delete(annasDb, {}), Outcome::NotAllowed);
    // bert has the right to delete, but the entry is not in his list, so the answer is NotFound
    // and does not tell him that it exists.
    EXPECT_EQ(ServerCatalogue(conn(), bert).Delete(annasDb, {}),
              Outcome::NotFound); // not listed for him
    EXPECT_TRUE(tableExists(u"Memos%1"_s.arg(annasDb)));
}

TEST_F(Catalogue, CreatedDatabaseHasItsFamilyAndTheCreatorsGroups)
{
    int id = 0;
    ASSERT_EQ(ServerCatalogue(conn(), bert)
                      .Create({u"Projekt Ä"_s, u"Beschreibung"_s, false, u"x"_s}, &id),
              Outcome::Done);
    // A new memo table already holds two rows.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Memos%1"_s.arg(id)), 2);
    // bert is in one group, so one link row is written. It makes the public entry visible to anna,
    // while loner still does not see it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM DBList_Gruppen WHERE DBListID=%1"_s.arg(id)), 1);
    EXPECT_TRUE(titlesFor(anna).contains(u"Projekt Ä|<none>"_s));
    EXPECT_FALSE(titlesFor(loner).contains(u"Projekt Ä|<none>"_s));
    const QList<qx::CatalogueEntry> listed = ServerCatalogue(conn(), bert).List();
    const auto created = *std::find_if(listed.begin(), listed.end(), [id](const auto &e) {
        return e.id == id;
    });
    EXPECT_TRUE(created.hasPassword);
    EXPECT_EQ(created.description, u"Beschreibung"_s);
}

TEST_F(Catalogue, DeletionRemovesTheEntryItsTablesAndOnlyItsArchiveFolder)
{
    QTemporaryDir archive, outside;
    // The path is passed with a closing slash here and without one further down; both forms have
    // to lead to the same folder.
    const QString folder = ServerCatalogue::ArchiveFolder(archive.path() + u"/"_s, annasDb);
    // The folder is named after the entry number, filled up to five digits: entry 7 gives 00007.
    EXPECT_EQ(QFileInfo(folder).fileName(), u"%1"_s.arg(annasDb, 5, 10, QChar(u'0')));
    // A file in a nested folder makes sure that the removal goes down through all levels.
    ASSERT_TRUE(QDir().mkpath(folder + u"/Unterordner"_s));
    QFile(folder + u"/Unterordner/Beleg.zip"_s).open(QIODevice::WriteOnly);
    QFile keep(outside.path() + u"/bleibt.txt"_s);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // The link inside the archive points to a folder outside it. If the removal followed the link,
    // bleibt.txt would be lost.
    ASSERT_TRUE(QFile::link(outside.path(), folder + u"/Verweis"_s));
    // The neighbouring entry's folder lies in the same archive and must still be there afterwards.
    const QString other = ServerCatalogue::ArchiveFolder(archive.path(), publicDb);
    ASSERT_TRUE(QDir().mkpath(other));
    // BMPng is shared by the databases and tells them apart by DBListID, so the deletion has to
    // clear the matching rows there too.
    conn().Execute(u"INSERT INTO BMPng (MemoID, UsrID, Png, DBListID) VALUES ('{X}', '%1', 1, %2)"_s
                           .arg(anna.id)
                           .arg(annasDb));

    EXPECT_EQ(ServerCatalogue(conn(), anna).Delete(annasDb, archive.path()), Outcome::Done);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM DBList WHERE ID=%1"_s.arg(annasDb)), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM DBList_Gruppen WHERE DBListID=%1"_s.arg(annasDb)), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM BMPng WHERE DBListID=%1"_s.arg(annasDb)), 0);
    EXPECT_FALSE(tableExists(u"Memos%1"_s.arg(annasDb)));
    EXPECT_FALSE(tableExists(u"Memos%1_Rechte"_s.arg(annasDb)));
    EXPECT_TRUE(tableExists(u"Memos%1"_s.arg(publicDb)));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(keep.fileName())); // the link was removed, not followed
    EXPECT_TRUE(QFileInfo::exists(other));
    // Deleting again finds no entry and says so, without an error from the missing tables or
    // folder.
    EXPECT_EQ(ServerCatalogue(conn(), anna).Delete(annasDb, archive.path()), Outcome::NotFound);
}

} // namespace
