// Copying an element with its subtree under new ids: within one memo database and between two,
// files and servers in every pairing; what is copied, what is left out, and all or nothing.
#include "MemoTreeFixture.h"

#include <tree/ElementTransfer.h>

#include <platform/runtime/ComError.h>

#include <QSet>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;
namespace ado = qx::platform::ado;

namespace {

// One memo database with a session on it, as a memo window has it.
class Database
{
public:
    // server: a catalogue entry of that server database (several may share one).
    Database(MemoDatabaseKind kind, TempServerDatabase *server, const QString &user)
    {
        // A file database is created and owned here. On a server the session borrows the
        // connection, so the TempServerDatabase must outlive this object.
        if (kind == MemoDatabaseKind::File) {
            m_file = std::make_unique<TempMemoFile>();
            session.DB = &m_file->conn();
        } else {
            admin::CatalogueSpec entry;
            entry.title = u"Kopie "_s + MemoSchema::NewGuid();
            // The new entry's id goes into the table name below, so two databases on one server
            // work on separate tables.
            const int id = admin::ServerAdmin(server->conn()).AddCatalogueEntry(entry);
            session.DB = &server->conn();
            session.IsSQLDB = true;
            session.aktDBID = QString::number(id);
        }
        // Needs IsSQLDB and aktDBID set before it; a file uses 0 in place of a catalogue id.
        session.MemoTable = MemoSchema::FamilyBaseName(session.IsSQLDB ? session.aktDBID.toInt()
                                                                       : 0);
        session.UserID = user;
        PrepareMemoCommands(session, {});
    }

    // Inserts one element and returns its new id, so a subtree is built from the top down by
    // passing that id as the next parent. Entries missing from more become an empty text for KInf
    // and NULL for Clr, Tag and MPW.
    QString add(const QString &parent,
                int pos,
                int typ,
                const QString &title,
                const QVariantList &more = {})
    {
        const QString id = MemoSchema::NewGuid();
        // more: KInf, Clr, Tag, MPW
        run(u"INSERT INTO %1 (ID, Parent, Pos, Typ, Titel, KInf, Clr, Tag, MPW) VALUES (?,?,?,?,?,?,?,?,?)"_s,
            {id,
             parent,
             pos,
             typ,
             title,
             more.value(0, u""_s),
             more.value(1),
             more.value(2),
             more.value(3)});
        return id;
    }
    // Content lies in two tables: the bytes in _Texte and the plain text in _Raw. The bytes need a
    // command of their own, because run has no binary parameter type.
    void addContent(const QString &id, const QByteArray &rtf, const QString &raw)
    {
        ado::Command content(*session.DB,
                             u"INSERT INTO %1_Texte (MemoID, RTF) VALUES (?, ?)"_s.arg(
                                     session.MemoTable));
        content.Parameters(content.Append(ado::adVarChar, 38)).Value = id;
        content.Parameters(content.Append(ado::adLongVarBinary, -1)).Value = rtf;
        content.Execute();
        run(u"INSERT INTO %1_Raw (MemoID, Raw) VALUES (?, ?)"_s, {id, raw});
    }
    // Runs a statement for the session's table family with its values bound in order. An insert
    // into the main table takes its parameter types from the fixed list, since a NULL value has no
    // type to go by. Other statements bind strings as wide text and the rest as integers.
    void run(const QString &sql, const QVariantList &values)
    {
        ado::Command cmd(*session.DB, sql.arg(session.MemoTable));
        // Must keep the order of the column list in add, from ID to MPW.
        const ado::DataType types[] = {ado::adVarChar,
                                       ado::adVarChar,
                                       ado::adSmallInt,
                                       ado::adTinyInt,
                                       ado::adVarWChar,
                                       ado::adVarWChar,
                                       ado::adInteger,
                                       ado::adSmallInt,
                                       ado::adVarChar};
        for (int i = 0; i < values.size(); ++i) {
            const bool text = values.at(i).typeId() == QMetaType::QString;
            // The text is tested before %1 is replaced. "INSERT INTO %1_Raw (" doesn't match,
            // because an underscore follows the placeholder there.
            cmd.Parameters(cmd.Append(sql.startsWith(u"INSERT INTO %1 ("_s) ? types[i]
                                      : text                                ? ado::adVarWChar
                                                                            : ado::adInteger))
                    .Value
                    = values.at(i);
        }
        cmd.Execute();
    }
    // First column of the first row. With no row the result is an invalid QVariant, which outline
    // uses to tell a memo without content from one whose content is there.
    QVariant value(const QString &sql, const QVariantList &ids = {})
    {
        ado::Command cmd(*session.DB, sql.arg(session.MemoTable));
        for (const QVariant &id : ids)
            cmd.Parameters(cmd.Append(ado::adVarChar, 38)).Value = id;
        ado::Recordset rs = cmd.Execute();
        return rs.IsEOF() ? QVariant() : rs.Value(0);
    }
    // The subtree below id as indented lines "title pos [content bytes, raw]", children by position.
    QString outline(const QString &id, int depth = 0)
    {
        QString text;
        ado::Command cmd(*session.DB,
                         u"SELECT ID, Titel, Pos, Typ FROM %1 WHERE Parent=? ORDER BY Pos, Titel"_s
                                 .arg(session.MemoTable));
        cmd.Parameters(cmd.Append(ado::adVarChar, 38)).Value = id;
        // The rows are collected first, so the recordset is gone before the loop below runs
        // further queries on the same connection.
        QList<QStringList> rows;
        for (ado::Recordset rs = cmd.Execute(); !rs.IsEOF(); rs.MoveNext())
            rows.append({rs.Value(0).toString(),
                         rs.Value(1).toString(),
                         rs.Value(2).toString(),
                         rs.Value(3).toString()});
        for (const QStringList &r : rows) {
            text += QString(depth * 2, u' ') + r[1] + u' ' + r[2];
            // Types from 10 up are treated as memos and show their content, or [none] if they have
            // no row in _Texte. Folders, type 2 here, show title and position alone.
            if (r[3].toInt() >= 10) {
                const QVariant rtf = value(u"SELECT RTF FROM %1_Texte WHERE MemoID=?"_s, {r[0]});
                text += rtf.isValid()
                                ? u" ["_s + QString::fromLatin1(rtf.toByteArray().toHex()) + u", "_s
                                          + value(u"SELECT Raw FROM %1_Raw WHERE MemoID=?"_s, {r[0]})
                                                    .toString()
                                          + u"]"_s
                                : u" [none]"_s;
            }
            // Descends depth first with two more blanks a level. It ends only because no element
            // lies below itself.
            text += u'\n' + outline(r[0], depth + 1);
        }
        return text;
    }
    // Includes the rows of the root and the bin, so tests that look for new ids subtract them.
    QSet<QString> ids()
    {
        QSet<QString> all;
        for (ado::Recordset rs = session.DB->Execute(u"SELECT ID FROM "_s + session.MemoTable);
             !rs.IsEOF();
             rs.MoveNext())
            all.insert(rs.Value(0).toString());
        return all;
    }

    MemoSession session;

private:
    // Stays null for a server database.
    std::unique_ptr<TempMemoFile> m_file;
};

struct Pairing
{
    MemoDatabaseKind source, destination;
};

// Gives names such as FileToServer. GoogleTest accepts just letters, digits and underscores in
// them, and they must differ within the suite.
std::string pairingName(const testing::TestParamInfo<Pairing> &info)
{
    const auto name = [](MemoDatabaseKind k) {
        return k == MemoDatabaseKind::File ? std::string("File") : std::string("Server");
    };
    return name(info.param.source) + "To" + name(info.param.destination);
}

// Source and destination with a user each, UserA and UserB, so the copy shows whose session wrote
// it. If both are on a server, they share one temporary server database but have a catalogue entry
// each.
class Transfer : public testing::TestWithParam<Pairing>
{
protected:
    void SetUp() override
    {
        // A pairing of two files runs without a PostgreSQL server.
        if (GetParam().source == MemoDatabaseKind::Server
            || GetParam().destination == MemoDatabaseKind::Server) {
            QX_REQUIRE_PG(pg);
            m_server = std::make_unique<TempServerDatabase>(pg);
        }
        source = std::make_unique<Database>(GetParam().source, m_server.get(), UserA);
        destination = std::make_unique<Database>(GetParam().destination, m_server.get(), UserB);
    }
    bool betweenFiles() const
    {
        return GetParam().source == MemoDatabaseKind::File
               && GetParam().destination == MemoDatabaseKind::File;
    }

    // Declared before the two databases and so destroyed after them, as they borrow its
    // connection.
    std::unique_ptr<TempServerDatabase> m_server;
    std::unique_ptr<Database> source, destination;
};

// The length is given because the zero byte would otherwise end the text: 3 letters, 4 bytes from
// the zero on, 7 for the word with its blanks and 2 for the umlaut make 16. A copy that treats
// content as text would damage it.
const QByteArray SheetBytes = QByteArray("QXG\0\x01\xff\xfe Zelle \xc3\xa4", 16);

} // namespace

TEST_P(Transfer, ASubtreeArrivesFirstInTheFolderUnderNewIdsWithItsContents)
{
    // The -1 and 0 stand for no colour and no tag; the copy is expected to hold NULL for both.
    const QString top = source->add(MemoSchema::RootID, 5, 2, u"Projekt O'Neil"_s, {u""_s, -1, 0});
    const QString text = source->add(top, 3, 10, u"Grüße"_s, {u"Beschreibung"_s, 16777215, 27});
    source->addContent(text, QByteArray("<html>\xc3\xa4</html>"), u"Grüße aus Köln"_s);
    // Three links, so that copying one can be told from copying all of them.
    for (const char *path : {"/a/eins.pdf", "/a/zwei.pdf", "/a/drei.pdf"})
        source->run(u"INSERT INTO %1_Links (ID, MemoID, Pfad) VALUES (?, ?, ?)"_s,
                    {MemoSchema::NewGuid(), text, QString::fromLatin1(path)});
    const QString sub = source->add(top, 7, 2, u"Unterordner"_s);
    const QString sheet = source->add(sub, 1, 15, u"Tabelle"_s);
    source->addContent(sheet, SheetBytes, u"Zelle"_s);
    // A memo without content rows must arrive without them instead of stopping the copy.
    source->add(sub, 2, 21, u"Nie gespeichert"_s);
    // The password in MPW keeps this folder back, and with it the memo below, which has none of
    // its own.
    const QString locked = source->add(top,
                                       9,
                                       2,
                                       u"Geheim"_s,
                                       {u""_s, QVariant(), QVariant(), u"hash"_s});
    source->add(locked, 1, 10, u"Unter dem Passwort"_s);
    // Taken before the transfer, to show afterwards that copying changes nothing in the source.
    const QString before = source->outline(top);
    const QSet<QString> sourceIds = source->ids();

    const QString folder = destination->add(MemoSchema::RootID, 1, 2, u"Ziel"_s);
    destination->add(folder, 1, 10, u"X"_s);
    destination->add(folder, 2, 10, u"Y"_s);

    ElementTransfer transfer(source->session, destination->session);
    QStringList shown;
    transfer.progress = [&](const QString &titel) {
        shown << titel;
    };
    const QString copy = transfer.TransferMemos(top, folder);

    // The copy takes the first child's position, 1, and pushes X and Y to 2 and 3; its own 5 from
    // the source is dropped. Elements further down keep their positions, 3 and 7 here, and the hex
    // text proves the content equal byte for byte.
    EXPECT_EQ(destination->outline(folder),
              u"Projekt O'Neil 1\n"
              u"  Grüße 3 [3c68746d6c3ec3a43c2f68746d6c3e, Grüße aus Köln]\n"
              u"  Unterordner 7\n"
              u"    Tabelle 1 ["_s
                      + QString::fromLatin1(SheetBytes.toHex())
                      + u", Zelle]\n"
                        u"    Nie gespeichert 2 [none]\n"
                        u"X 2 [none]\n"
                        u"Y 3 [none]\n"_s);
    // Progress comes once for an element, parents before children and siblings by position. The
    // folder with the password isn't announced.
    EXPECT_EQ(shown,
              (QStringList{u"Projekt O'Neil"_s,
                           u"Grüße"_s,
                           u"Unterordner"_s,
                           u"Tabelle"_s,
                           u"Nie gespeichert"_s}));
    // New ids; the source stays as it was.
    for (const QString &id :
         destination->ids() - QSet<QString>{folder, MemoSchema::RootID, MemoSchema::TrashID})
        EXPECT_FALSE(sourceIds.contains(id));
    EXPECT_EQ(source->outline(top), before);
    EXPECT_EQ(source->ids(), sourceIds);
    // None becomes NULL, white stays white; the copy belongs to nobody's bin and has no password.
    const QString copiedText
            = destination->value(u"SELECT ID FROM %1 WHERE Titel=?"_s, {u"Grüße"_s}).toString();
    EXPECT_TRUE(destination->value(u"SELECT KInf FROM %1 WHERE ID=?"_s, {copy}).isNull());
    EXPECT_TRUE(destination->value(u"SELECT Clr FROM %1 WHERE ID=?"_s, {copy}).isNull());
    EXPECT_TRUE(destination->value(u"SELECT Tag FROM %1 WHERE ID=?"_s, {copy}).isNull());
    EXPECT_EQ(destination->value(u"SELECT Clr FROM %1 WHERE ID=?"_s, {copiedText}).toInt(),
              16777215);
    EXPECT_EQ(destination->value(u"SELECT Tag FROM %1 WHERE ID=?"_s, {copiedText}).toInt(), 27);
    EXPECT_EQ(destination->value(u"SELECT KInf FROM %1 WHERE ID=?"_s, {copiedText}).toString(),
              u"Beschreibung"_s);
    // The creator is the user of the destination's session, not the one of the source.
    EXPECT_EQ(destination->value(u"SELECT FirstUsr FROM %1 WHERE ID=?"_s, {copiedText}).toString(),
              UserB);
    EXPECT_EQ(destination
                      ->value(u"SELECT COUNT(*) FROM %1 WHERE Del IS NOT NULL OR MPW IS NOT NULL"_s)
                      .toInt(),
              0);
    // Attachment links only between two files, and only the first.
    EXPECT_EQ(destination->value(u"SELECT COUNT(*) FROM %1_Links WHERE MemoID=?"_s, {copiedText})
                      .toInt(),
              betweenFiles() ? 1 : 0);
}

TEST_P(Transfer, AnElementWithAMemoPasswordIsNotCopied)
{
    const QString locked = source->add(MemoSchema::RootID,
                                       1,
                                       10,
                                       u"Geheim"_s,
                                       {u""_s, QVariant(), QVariant(), u"hash"_s});
    const QString folder = destination->add(MemoSchema::RootID, 1, 2, u"Ziel"_s);
    ElementTransfer transfer(source->session, destination->session);
    // Asked for directly, a protected element raises an error, whereas one met inside a subtree is
    // left out silently. The folder stays empty.
    EXPECT_THROW(transfer.TransferMemos(locked, folder), platform::ComError);
    EXPECT_EQ(destination->outline(folder), QString());
}

TEST_P(Transfer, AFailureHalfWayLeavesNoPartOfTheCopy)
{
    const QString top = source->add(MemoSchema::RootID, 1, 2, u"Viele"_s);
    for (int i = 1; i <= 24; ++i) {
        const QString memo = source->add(top, i, 10, u"Notiz "_s + QString::number(i));
        source->addContent(memo, "inhalt", u"Inhalt"_s);
    }
    const QString folder = destination->add(MemoSchema::RootID, 1, 2, u"Ziel"_s);
    // An element already there, so that a shift of the folder's children would show if it weren't
    // undone.
    destination->add(folder, 4, 10, u"Schon da"_s);
    const QString before = destination->outline(folder);
    const QSet<QString> idsBefore = destination->ids();
    ElementTransfer transfer(source->session, destination->session);
    int copied = 0;
    // The disk fills up, the connection breaks: here the destination raises half-way.
    transfer.progress = [&](const QString &) {
        // The count includes the top folder, so the error comes at the 11th of 24 notes, in the
        // middle of the work.
        if (++copied == 12)
            throw platform::ComError(-2147467259, u"Disk full"_s);
    };
    // The error must reach the caller as well as undo the copy.
    EXPECT_THROW(transfer.TransferMemos(top, folder), platform::ComError);
    EXPECT_EQ(destination->outline(folder), before);
    EXPECT_EQ(destination->ids(), idsBefore);
    // The ids cover the main table only, so contents left behind need a check of their own. The
    // destination had none before.
    EXPECT_EQ(destination->value(u"SELECT COUNT(*) FROM %1_Texte"_s).toInt(), 0);
}

// With a server on both sides, the two databases are separate table families in the same server
// database.
INSTANTIATE_TEST_SUITE_P(Pairings,
                         Transfer,
                         testing::Values(Pairing{MemoDatabaseKind::File, MemoDatabaseKind::File},
                                         Pairing{MemoDatabaseKind::File, MemoDatabaseKind::Server},
                                         Pairing{MemoDatabaseKind::Server, MemoDatabaseKind::File},
                                         Pairing{MemoDatabaseKind::Server,
                                                 MemoDatabaseKind::Server}),
                         pairingName);

namespace {

// One session serves as source and destination, so what the copy writes lies among the rows it
// reads.
class TransferWithinOneDatabase : public testing::TestWithParam<MemoDatabaseKind>
{
protected:
    void SetUp() override
    {
        if (GetParam() == MemoDatabaseKind::Server) {
            QX_REQUIRE_PG(pg);
            m_server = std::make_unique<TempServerDatabase>(pg);
        }
        db = std::make_unique<Database>(GetParam(), m_server.get(), UserA);
    }
    std::unique_ptr<TempServerDatabase> m_server;
    std::unique_ptr<Database> db;
};

} // namespace

TEST_P(TransferWithinOneDatabase, AFolderCopiedIntoItsOwnSubtreeIsCopiedOnce)
{
    const QString top = db->add(MemoSchema::RootID, 1, 2, u"Oben"_s);
    const QString inner = db->add(top, 1, 2, u"Innen"_s);
    db->add(inner, 1, 10, u"Notiz"_s);
    // The target lies inside the subtree being copied. If the copy were read as part of the
    // source, it would contain itself and never end.
    ElementTransfer(db->session, db->session).TransferMemos(top, inner);
    // The copy of Oben takes position 1 and moves the note in Innen to 2. The copied note has 2 as
    // well, because the original is read after that shift.
    EXPECT_EQ(db->outline(top),
              u"Innen 1\n"
              u"  Oben 1\n"
              u"    Innen 1\n"
              u"      Notiz 2 [none]\n"
              u"  Notiz 2 [none]\n"_s);
}

// Both children may be read, but just one may be exported. The top folder has no rights row and is
// copied nevertheless.
TEST_P(TransferWithinOneDatabase, ChildrenWithoutTheExportRightStayBehindOnAServer)
{
    const QString top = db->add(MemoSchema::RootID, 1, 2, u"Oben"_s);
    const QString open = db->add(top, 1, 10, u"Offen"_s);
    const QString closed = db->add(top, 2, 10, u"Geschlossen"_s);
    db->run(u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rExp) VALUES (?, ?, 1, 0)"_s,
            {closed, UserA});
    db->run(u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rExp) VALUES (?, ?, 1, 1)"_s,
            {open, UserA});
    const QString folder = db->add(MemoSchema::RootID, 2, 2, u"Ziel"_s);
    // The target folder is empty, so the copy starts at 0 and not at the 1 it has in the source.
    ElementTransfer(db->session, db->session).TransferMemos(top, folder);
    // A file has no access control: everything goes.
    EXPECT_EQ(db->outline(folder),
              db->session.IsSQLDB ? u"Oben 0\n  Offen 1 [none]\n"_s
                                  : u"Oben 0\n  Offen 1 [none]\n  Geschlossen 2 [none]\n"_s);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(TransferWithinOneDatabase);

TEST(TransferToServer, FiveHundredElementsFromAFileArriveCompleteUnderNewIds)
{
    QX_REQUIRE_PG(pg);
    // Declared before target, which borrows its connection, and so destroyed after it.
    TempServerDatabase server(pg);
    Database file(MemoDatabaseKind::File, nullptr, UserA);
    Database target(MemoDatabaseKind::Server, &server, UserB);
    // One transaction around the 501 elements and their contents; SQLite would otherwise commit
    // after every single insert, which is slow.
    file.session.DB->BeginTrans();
    const QString top = file.add(MemoSchema::RootID, 1, 2, u"Archiv"_s);
    QSet<QString> sourceIds{top};
    for (int f = 1; f <= 20; ++f) {
        const QString folder = file.add(top, f, 2, u"Jahr "_s + QString::number(2000 + f));
        sourceIds.insert(folder);
        for (int m = 1; m <= 24; ++m) {
            const QString memo = file.add(folder,
                                          m,
                                          m % 2 ? 10 : 15,
                                          u"Eintrag "_s + QString::number(m));
            // The number differs from memo to memo, as m stays below 100: folder 2, memo 5 gives
            // 205. The zero byte after it would reveal contents cut off at the first zero.
            file.addContent(memo,
                            QByteArray::number(f * 100 + m) + QByteArray(1, '\0') + "ä",
                            u"Text "_s + QString::number(m));
            sourceIds.insert(memo);
        }
    }
    file.session.DB->CommitTrans();
    // 1 + 20 + 480 = 501. The set would be smaller if two ids were equal.
    ASSERT_EQ(sourceIds.size(), 1 + 20 + 20 * 24);
    const QString folder = target.add(MemoSchema::RootID, 1, 2, u"Übernahme"_s);

    const QString copy = ElementTransfer(file.session, target.session).TransferMemos(top, folder);

    // The copy's own line is written out because its position changes from 1 to 0. The rest must
    // equal the source's outline, started at depth 1 so that the indents match.
    EXPECT_EQ(target.outline(folder), u"Archiv 0\n"_s + file.outline(top, /*depth*/ 1));
    const QSet<QString> arrived = target.ids()
                                  - QSet<QString>{folder, MemoSchema::RootID, MemoSchema::TrashID};
    // Together with the next check this shows that no element is missing or doubled and that none
    // kept its old id.
    EXPECT_EQ(arrived.size(), sourceIds.size());
    EXPECT_FALSE(arrived.intersects(sourceIds));
    EXPECT_EQ(target.value(u"SELECT COUNT(*) FROM %1_Texte"_s).toInt(), 20 * 24);
    EXPECT_EQ(target.value(u"SELECT COUNT(*) FROM %1_Raw"_s).toInt(), 20 * 24);
    // The returned id belongs to the copied top folder, with the 20 year folders directly below
    // it.
    EXPECT_EQ(target.value(u"SELECT COUNT(*) FROM %1 WHERE Parent=?"_s, {copy}).toInt(), 20);
}
