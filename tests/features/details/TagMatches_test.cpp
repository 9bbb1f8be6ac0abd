// The elements the tags panel lists for a tag, on a memo database of either kind: tags from 25
// on only, never the recycle bin, and on a server only what the user may read.
#include <features/details/TagMatches.h>

#include <database/MemoDatabases.h>
#include <memosession/MemoSession.h>

#include <QSet>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Checks which elements TagMatches::Read returns for one tag or for all of them. SetUp stores a
// fixed set of elements around the tag limit and, on a server, a user, a group and read rights; it
// then fills a session that reads as Reader. The tests compare titles, with separate expectations
// where the rights on a server hide an element.
const QString Reader = u"{AAAAAAAA-0000-4000-8000-000000000001}"_s;
const QString Stranger = u"{BBBBBBBB-0000-4000-8000-000000000002}"_s;
const QString ReadersGroup = u"{CCCCCCCC-0000-4000-8000-000000000003}"_s;

using Titles = QSet<QString>;

class TagMatchesOfADatabase : public test::EitherMemoDatabase
{
protected:
    void SetUp() override
    {
        EitherMemoDatabase::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so this one has to
        // stop by itself before it uses the connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tags 8, 24 and 25 lie on both sides of the limit, and one element has no tag at all.
        // Titles must stay unique, since ids is keyed by them.
        const struct
        {
            QString title;
            int typ;
            QVariant tag;
            bool inBin;
        } elements[] = {
                {u"Angebot Müller"_s, 10, 178, false},
                {u"Kostenplan"_s, 15, 178, false},
                {u"Brief an O'Neil"_s, 21, 26, false},
                {u"Erste eigene Marke"_s, 10, 25, false},
                {u"Passwortzeichen"_s, 10, 8, false}, // the tree's own picture, no tag
                {u"Grenze"_s, 10, 24, false},         // the last of them
                {u"Ohne"_s, 10, QVariant(), false},
                {u"Im Papierkorb"_s, 10, 178, true},
                {u"Nur für Fremde"_s, 10, 178, false}, // on the server: unreadable
                {u"Für die Gruppe"_s, 10, 26, false},  // on the server: the group may read
        };
        for (const auto &e : elements) {
            const QString id = MemoSchema::NewGuid();
            ids[e.title] = id;
            // An element in the bin gets the bin as its parent and a user in Del; for the others
            // Del receives an empty QVariant.
            run(u"INSERT INTO %1 (ID,Parent,Pos,Typ,Titel,Tag,Del) VALUES (?,?,1,?,?,?,?)"_s.arg(
                        table()),
                {id,
                 e.inBin ? MemoSchema::TrashID : MemoSchema::RootID,
                 e.typ,
                 e.title,
                 e.tag,
                 e.inBin ? QVariant(Reader) : QVariant()});
        }
        if (isSQL()) {
            run(u"INSERT INTO Benutzer (ID,WinUsr,Fullname) VALUES (?,?,?)"_s,
                {Reader, u"reader"_s, u"Zoë"_s});
            run(u"INSERT INTO Gruppen (ID,Bez) VALUES (?,?)"_s, {ReadersGroup, u"Büro"_s});
            run(u"INSERT INTO Benutzer_Gruppen (UserID,GrpID) VALUES (?,?)"_s,
                {Reader, ReadersGroup});
            // Elements without a row in the rights table stay readable for Reader. One whose only
            // row names Stranger drops out, and a further row for Reader's group brings it back.
            addReadRight(u"Nur für Fremde"_s, {}, Stranger);
            addReadRight(u"Für die Gruppe"_s, {}, Stranger);
            addReadRight(u"Für die Gruppe"_s, ReadersGroup, {});
        }
        // The session is filled by hand, so a setting that TagMatches::Read comes to need has to
        // be added here too.
        session.DB = &conn();
        session.MemoTable = table();
        session.IsSQLDB = isSQL();
        session.UserID = Reader;
    }

    // Collects the titles into a set, so the order of the matches plays no part in the
    // comparisons.
    Titles titles(int tag)
    {
        Titles found;
        for (const TagMatches::Match &m : TagMatches::Read(session, tag))
            found.insert(m.title);
        return found;
    }

    void run(const QString &sql, const QVariantList &values)
    {
        platform::ado::ExecuteWith(conn(), sql, values);
    }

    // A right belongs to either a group or a user; the caller passes an empty QVariant for the
    // other. The element must already be in ids.
    void addReadRight(const QString &title, const QVariant &group, const QVariant &user)
    {
        run(u"INSERT INTO %1_Rechte (MemoID,GrpID,UserID,rRead) VALUES (?,?,?,1)"_s.arg(table()),
            {ids[title], group, user});
    }

    MemoSession session;
    QMap<QString, QString> ids;
};

TEST_P(TagMatchesOfADatabase, AllTagsAreTheTagsFrom25OnOutsideTheRecycleBin)
{
    Titles all{u"Angebot Müller"_s,
               u"Kostenplan"_s,
               u"Brief an O'Neil"_s,
               u"Erste eigene Marke"_s,
               u"Für die Gruppe"_s};
    if (!isSQL())
        all.insert(u"Nur für Fremde"_s);
    // Tag 0 asks for every tag. Of the ten elements, those with 8, 24 or no tag and the one in the
    // bin drop out, which leaves six in a file and five on a server.
    EXPECT_EQ(titles(0), all);
}

TEST_P(TagMatchesOfADatabase, OneTagListsItsElementsWithTypeAndTag)
{
    // Tag 178 is stored four times: the bin takes one away everywhere and the missing right
    // another on a server. No element has tag 237, so its result is empty.
    const struct
    {
        int tag;
        Titles file;
        Titles server;
    } cases[] = {
            {178,
             {u"Angebot Müller"_s, u"Kostenplan"_s, u"Nur für Fremde"_s},
             {u"Angebot Müller"_s, u"Kostenplan"_s}},
            {26,
             {u"Brief an O'Neil"_s, u"Für die Gruppe"_s},
             {u"Brief an O'Neil"_s, u"Für die Gruppe"_s}},
            {237, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(titles(c.tag), isSQL() ? c.server : c.file);
    }
    for (const TagMatches::Match &m : TagMatches::Read(session, 26)) {
        EXPECT_EQ(m.tag, 26);
        EXPECT_EQ(m.id, ids[m.title]);
        // Two elements carry tag 26, with types 21 and 10, so a type taken from the wrong row is
        // noticed.
        EXPECT_EQ(m.type, m.title == u"Brief an O'Neil" ? 21 : 10);
    }
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(TagMatchesOfADatabase);

} // namespace
