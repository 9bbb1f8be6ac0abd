// The query compiler and the search scope on a memo database of either kind: the hits each
// query finds, never the recycle bin, deleted, protected or (on a server) unreadable elements.
#include <features/search/QueryCompiler.h>

#include <database/MemoDatabases.h>
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>

#include <QDateTime>
#include <QMap>
#include <QSet>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// A memo database holding about twenty elements for searching: folders with a subfolder and a
// Parent cycle, memos of every kind with plain-text copies, keywords, comments, a description,
// an attachment, an entry form, a deleted and a protected memo, and on the server rights rows
// and an archive text.

const QString Reader = QStringLiteral("{AAAAAAAA-0000-4000-8000-000000000001}");
// A user other than the reader. A memo whose only rights row names this user must stay hidden from
// the reader.
const QString Stranger = QStringLiteral("{BBBBBBBB-0000-4000-8000-000000000002}");
// The group the reader belongs to; its read right is what opens "Group plum" to the reader.
const QString ReadersGroup = QStringLiteral("{CCCCCCCC-0000-4000-8000-000000000003}");

// One element of the fixture with its plain text. Fields left out at the end of an initializer
// keep their defaults, and a null mpw and del mean neither protected nor deleted.
struct FixtureElement
{
    QString title;
    QString parent; // a title of an element above, or empty for the root
    int typ = 10;
    QString raw{}; // no plain-text row when empty
    // An invalid time is replaced by the current one when the row is written, and so is an invalid
    // lastEdit.
    QDateTime firstEdit{};
    QDateTime lastEdit{};
    QString kinf{};
    QVariant mpw{};
    QVariant del{};
};

// Fills a memo database for each test and keeps the titles with their IDs and types, so that
// expectations can be written as sets of titles. Titles must stay unique: they are the keys of
// these maps and the only thing hits() returns.
class QueryCompilerHits : public test::EitherMemoDatabase
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in the base only leaves the base's own SetUp. Without the
        // check below, this one would go on and write to a database that may not be there.
        EitherMemoDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The root already exists in the database and is entered here by hand. Under this title
        // add() finds the parent of top-level elements, and visible() counts the root among the
        // possible hits.
        ids[u"Memos"_s] = MemoSchema::RootID;
        // An afternoon hour, so that a search for the day 1.1.2020 has to cover the whole day and
        // not just midnight.
        const QDateTime newYear(QDate(2020, 1, 1), QTime(14, 0));
        // A parent must stand above its children, because add() looks up its ID among the elements
        // already written. Several texts are near misses: "1000 items, a-b and axb" would match
        // 100% and a_b if those characters acted as wildcards.
        const FixtureElement elements[] = {
                {u"Projects"_s, {}, 2},
                {u"Apple pie recipe"_s, u"Projects"_s, 10, u"Bake the apple pie with cinnamon."_s},
                {u"Green tea notes"_s, u"Projects"_s, 10, u"apple and green tea blend"_s},
                {u"Budget"_s, u"Projects"_s, 15, u"pear budget 100% done"_s},
                {u"Archive 2019"_s, u"Projects"_s, 2},
                {u"Old invoice"_s,
                 u"Archive 2019"_s,
                 10,
                 u"paid invoice from O'Neil"_s,
                 QDateTime(QDate(2019, 6, 1), QTime(10, 0)),
                 QDateTime(QDate(2020, 1, 1), QTime(15, 30))},
                {u"Script"_s, u"Archive 2019"_s, 21, u"apple script"_s},
                {u"New year memo"_s, {}, 10, u"fireworks"_s, newYear, newYear.addYears(1)},
                {u"Order form"_s, {}, 10, u"¿Jane Müller¿apple¿"_s},
                {u"Call back"_s, {}, 10, u"pear harvest"_s},
                {u"Report Q1"_s, {}, 10, u"numbers"_s, {}, {}, u"Quarterly report"_s},
                {u"Contract"_s, {}, 10, u"signed"_s},
                {u"100% sure"_s, {}, 10, u"certainly"_s},
                {u"Thousand"_s, {}, 10, u"1000 items, a-b and axb"_s},
                {u"Underscore"_s, {}, 10, u"name a_b"_s},
                {u"Backslash"_s, {}, 10, u"path c:\\temp"_s},
                {u"Braces"_s, {}, 10, u"literal {K:abc} text"_s},
                {u"Deleted apple"_s, {}, 10, u"apple"_s, {}, {}, {}, {}, u"tmpUsrAAAAAAAA"_s},
                {u"Secret apple"_s, {}, 10, u"apple"_s, {}, {}, {}, u"$argon2id$hash"_s},
                {u"Private plum"_s, {}, 10, u"plum"_s},
                {u"Group plum"_s, {}, 10, u"plum"_s},
                {u"Unreadable plum"_s, {}, 10, u"plum"_s},
                {u"Cycle A"_s, {}, 2},
                {u"Cycle B"_s, u"Cycle A"_s, 2},
                {u"Loop memo"_s, u"Cycle B"_s, 10, u"round and round"_s},
        };
        // The two updates after the loop need the IDs that add() hands out. Cycle A in particular
        // can only be hung below Cycle B once both exist.
        for (const FixtureElement &e : elements)
            add(e);
        // Cycle A hangs below Cycle B: a Parent cycle outside the tree.
        run(u"UPDATE %1 SET Parent=? WHERE ID=?"_s.arg(table()),
            {ids[u"Cycle B"_s], ids[u"Cycle A"_s]});
        // The deleted memo sits in the recycle bin, as deleting leaves it.
        run(u"UPDATE %1 SET Parent=? WHERE ID=?"_s.arg(table()),
            {MemoSchema::TrashID, ids[u"Deleted apple"_s]});

        // Old invoice gets both keywords and Call back only Dringend. So {K:Dringend} finds two
        // memos, and adding {K:Invoice} narrows them to one.
        const QString invoice = MemoSchema::NewGuid(), urgent = MemoSchema::NewGuid();
        run(u"INSERT INTO %1_KWList (ID,Bez) VALUES (?,?)"_s.arg(table()), {invoice, u"Invoice"_s});
        run(u"INSERT INTO %1_KWList (ID,Bez) VALUES (?,?)"_s.arg(table()), {urgent, u"Dringend"_s});
        run(u"INSERT INTO %1_Keywords (MemoID,KeyID) VALUES (?,?)"_s.arg(table()),
            {ids[u"Old invoice"_s], invoice});
        run(u"INSERT INTO %1_Keywords (MemoID,KeyID) VALUES (?,?)"_s.arg(table()),
            {ids[u"Old invoice"_s], urgent});
        run(u"INSERT INTO %1_Keywords (MemoID,KeyID) VALUES (?,?)"_s.arg(table()),
            {ids[u"Call back"_s], urgent});
        // O'Neil stands here in a comment and in Old invoice in the text. The plain word must find
        // only the invoice, the comment group only Call back.
        run(u"INSERT INTO %1_Com (ID,MemoID,CInf) VALUES (?,?,?)"_s.arg(table()),
            {MemoSchema::NewGuid(), ids[u"Call back"_s], u"urgent: call O'Neil"_s});
        // A comment without the searched word, on a memo that holds apple: "apple ~pear
        // {C:urgent}" must not accept it merely for having a comment.
        run(u"INSERT INTO %1_Com (ID,MemoID,CInf) VALUES (?,?,?)"_s.arg(table()),
            {MemoSchema::NewGuid(), ids[u"Apple pie recipe"_s], u"tasty"_s});
        // The kinds of database keep attachments in different tables, a server by file name and a
        // file database by path. Both values contain "contract", so {T:contract} has the same hit
        // on either.
        if (isSQL()) {
            run(u"INSERT INTO %1_Arch (ID,MemoID,Datei,AInf) VALUES (?,?,?,?)"_s.arg(table()),
                {u"{A0000000-0000-4000-8000-000000000001}"_s,
                 ids[u"Contract"_s],
                 u"contract.pdf"_s,
                 u"first draft"_s});
            // The archive text refers to the attachment row by its ID, so both statements must use
            // the same one.
            run(u"INSERT INTO %1_ArchRaw (ArchID,ARaw) VALUES (?,?)"_s.arg(table()),
                {u"{A0000000-0000-4000-8000-000000000001}"_s, u"the signed agreement"_s});
            // Three cases of rights: a row for somebody else only hides the memo, a row for the
            // reader's group opens it despite the stranger's row, and a row for the reader with 0
            // denies it.
            addRight(u"Private plum"_s, {}, Stranger, 1);
            addRight(u"Group plum"_s, {}, Stranger, 1);
            addRight(u"Group plum"_s, ReadersGroup, {}, 1);
            addRight(u"Unreadable plum"_s, {}, Reader, 0);
        } else {
            run(u"INSERT INTO %1_Links (ID,MemoID,Pfad) VALUES (?,?,?)"_s.arg(table()),
                {MemoSchema::NewGuid(), ids[u"Contract"_s], u"/home/jane/contract.pdf"_s});
        }
    }

    // The search context of the reader with one group. The node is given by its title; a title not
    // in the fixture serves as its own ID, and an empty one leaves the selection unset.
    SearchContext context(SearchIn scope = SearchIn::FullTree, const QString &node = {})
    {
        SearchContext c;
        c.MemoTable = table();
        c.IsSQLDB = isSQL();
        c.Scope = int(scope);
        c.Reader = {Reader, {ReadersGroup}};
        if (!node.isEmpty())
            c.LastSelectedNode = MemoNode{ids.value(node, node),
                                          ids.value(node, node),
                                          node,
                                          types.value(node)};
        return c;
    }

    // The titles of the hits, each once.
    QSet<QString> hits(const QString &text, const SearchContext &c)
    {
        // A query that does not compile is reported and gives an empty set without running
        // anything. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        const CompiledQuery q = QueryCompiler::CompileQuery(text, c);
        EXPECT_FALSE(q.isEmpty()) << text.toStdString();
        QSet<QString> titles;
        if (q.isEmpty())
            return titles;
        // The set swallows repeated titles, so a row delivered twice would go unnoticed here.
        for (platform::ado::Recordset rs = q.Execute(conn()); !rs.IsEOF(); rs.MoveNext())
            titles.insert(rs.Fields(u"Titel"_s).Value.toString());
        return titles;
    }
    QSet<QString> hits(const QString &text) { return hits(text, context()); }

    // Every element a search may show: all but the bin, the deleted and the protected ones,
    // and on the server those the reader may not read.
    QSet<QString> visible() const
    {
        // Starts from all titles including the root and takes away what must stay hidden. A new
        // element that is deleted, protected or unreadable has to be removed here as well.
        QSet<QString> all;
        for (auto it = ids.cbegin(); it != ids.cend(); ++it)
            all.insert(it.key());
        all.remove(u"Deleted apple"_s);
        all.remove(u"Secret apple"_s);
        // Group plum stays in the set on a server, since the reader's group may read it.
        if (isSQL()) {
            all.remove(u"Private plum"_s);
            all.remove(u"Unreadable plum"_s);
        }
        return all;
    }

    // Runs a statement with its values bound in the order of the question marks. Only the table
    // name is put into the text by the callers.
    void run(const QString &sql, const QVariantList &values)
    {
        platform::ado::Command cmd(conn(), sql);
        for (const QVariant &v : values) {
            // Everything but int and date-time is bound as text, and so is a null value, whose
            // variant has no type of its own. A value of another kind, such as a double, would
            // need a branch here.
            const auto type = v.typeId() == QMetaType::Int         ? platform::ado::adInteger
                              : v.typeId() == QMetaType::QDateTime ? platform::ado::adDate
                                                                   : platform::ado::adVarWChar;
            // Append returns the index of the new parameter, which is then used to set its value.
            cmd.Parameters(cmd.Append(type)).Value = v;
        }
        cmd.Execute();
    }

    // The visible elements of one type.
    QSet<QString> visibleOfType(int typ) const
    {
        // The root has no entry in types and reads as type 0, so it is not taken for a text memo.
        QSet<QString> of;
        for (const QString &title : visible()) {
            if (types.value(title) == typ)
                of.insert(title);
        }
        return of;
    }

    // Title to ID, the root included. Read an uncertain title with value(): the index operator
    // adds a missing title with an empty ID, and visible() would then expect it as a hit.
    QMap<QString, QString> ids;
    QMap<QString, int> types;
    // The titles that have a plain-text row, the only ones a search of the content can list.
    QSet<QString> withRaw;

private:
    // Writes one element and records it in the maps; its parent must have been added before.
    void add(const FixtureElement &e)
    {
        const QString id = MemoSchema::NewGuid();
        ids[e.title] = id;
        types[e.title] = e.typ;
        if (!e.raw.isEmpty())
            withRaw.insert(e.title);
        // Elements without a date of their own count as created and changed today. They pass a
        // filter such as >[1.1.2020] and fail one such as <[1.1.2020].
        const QDateTime now = QDateTime::currentDateTime();
        run(u"INSERT INTO %1 (ID,Parent,Pos,Typ,Titel,KInf,FirstEdit,LastEdit,MPW,Del) "
            "VALUES (?,?,1,?,?,?,?,?,?,?)"_s.arg(table()),
            {id,
             ids.value(e.parent.isEmpty() ? u"Memos"_s : e.parent),
             e.typ,
             e.title,
             e.kinf,
             e.firstEdit.isValid() ? e.firstEdit : now,
             e.lastEdit.isValid() ? e.lastEdit : now,
             e.mpw,
             e.del});
        // Without text there is no row at all rather than an empty one, so folders test that the
        // search copes with a missing plain text.
        if (!e.raw.isEmpty())
            run(u"INSERT INTO %1_Raw (MemoID,Raw) VALUES (?,?)"_s.arg(table()), {id, e.raw});
    }

    // Adds a right for a group or a user; the side left empty is stored as NULL. A read of 1
    // grants and 0 denies.
    void addRight(const QString &title, const QString &group, const QString &user, int read)
    {
        run(u"INSERT INTO %1_Rechte (MemoID,GrpID,UserID,rRead) VALUES (?,?,?,?)"_s.arg(table()),
            {ids[title],
             group.isEmpty() ? QVariant() : group,
             user.isEmpty() ? QVariant() : user,
             read});
    }
};

using Titles = QSet<QString>;

// The titles of a set in order, for readable failures.
QStringList sorted(const Titles &titles)
{
    // A QSet has no fixed order, so two equal sets could print differently; as sorted lists a
    // failure shows the difference at once.
    QStringList list(titles.cbegin(), titles.cend());
    list.sort();
    return list;
}

TEST_P(QueryCompilerHits, QueriesFindTheirElements)
{
    // A date in brackets means the creation, a bare one the last change. Old invoice was created
    // on 1.6.2019 and changed on 1.1.2020, New year memo was created on 1.1.2020 and changed a
    // year later. Thus =[1.1.2020] finds the memo and =1.1.2020 the invoice.
    const struct
    {
        const char *name;
        QString text;
        Titles hits;
    } cases[] = {
            {"AllWordsTogether", u"apple pie"_s, {u"Apple pie recipe"_s}},
            {"NotPhraseAndCreatedAfter",
             u"apple -\"green tea\" >[1.1.2020]"_s,
             {u"Apple pie recipe"_s, u"Script"_s, u"Order form"_s}},
            {"AlternativesWithComment", u"apple ~pear {C:urgent}"_s, {u"Call back"_s}},
            {"KeywordAndWord", u"{K:Invoice} paid"_s, {u"Old invoice"_s}},
            {"WordWithApostrophe", u"O'Neil"_s, {u"Old invoice"_s}},
            {"BarIsApostrophe", u"O|Neil"_s, {u"Old invoice"_s}},
            {"CommentWithApostrophe", u"{C:O'Neil}"_s, {u"Call back"_s}},
            {"CaseIgnoredUmlautsToo", u"MÜLLER"_s, {u"Order form"_s}},
            {"DateThatIsNoDateFindsNothing", u"=abc"_s, {}},
            {"CreatedOnDay", u"=[1.1.2020]"_s, {u"New year memo"_s}},
            {"ModifiedOnDay", u"=1.1.2020"_s, {u"Old invoice"_s}},
            {"OnlyADateStillFilters", u"<[1.1.2020]"_s, {u"Old invoice"_s}},
            {"FutureDateFindsNothing", u">1.1.2099"_s, {}},
            {"DescriptionGroup", u"{D:quarterly}"_s, {u"Report Q1"_s}},
            {"DescriptionAndWord", u"{D:Quarterly} numbers"_s, {u"Report Q1"_s}},
            {"AttachmentGroup", u"{T:contract}"_s, {u"Contract"_s}},
            {"UnknownKeyword", u"{K:Nonexistent}"_s, {}},
            {"KnownAndUnknownKeyword", u"{K:Invoice} {K:Nonexistent}"_s, {}},
            {"SameKeywordTwice", u"{K:invoice} {K:INVOICE}"_s, {u"Old invoice"_s}},
            {"KeywordOfTwoElements", u"{K:Dringend}"_s, {u"Old invoice"_s, u"Call back"_s}},
            {"TwoKeywords", u"{K:Dringend} {K:Invoice}"_s, {u"Old invoice"_s}},
            {"KeywordAndOtherWord", u"{K:Dringend} pear"_s, {u"Call back"_s}},
            {"PercentIsLiteral", u"100%"_s, {u"Budget"_s, u"100% sure"_s}},
            {"UnderscoreIsLiteral", u"a_b"_s, {u"Underscore"_s}},
            {"BackslashIsLiteral", u"c:\\temp"_s, {u"Backslash"_s}},
            {"SqlInAWordIsText", u"') OR 1=1 OR ('"_s, {}},
            {"SqlInAGroupIsText", u"{D:' OR ''='}"_s, {}},
            {"PhraseIsOneText", u"\"green tea\""_s, {u"Green tea notes"_s}},
            {"PhraseNeedsItsOrder", u"\"tea green\""_s, {}},
            {"ProtectedAndDeletedAreNoHits",
             u"apple"_s,
             {u"Apple pie recipe"_s, u"Green tea notes"_s, u"Script"_s, u"Order form"_s}},
    };
    // In "apple ~pear {C:urgent}" the group applies to both alternatives: of the memos with apple
    // or pear only Call back has such a comment.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(hits(c.text)), sorted(c.hits));
    }
}

// first and then words made by word(n) up to 441 words: with the empty token at the end the
// longest query there may be.
QString longestQuery(const QString &first, const std::function<QString(int)> &word)
{
    // The words of the first part count towards the limit, so a longer beginning gets fewer
    // generated words.
    QStringList words = first.split(u' ');
    // The list grows with each pass, which ends the loop one word below the token limit, leaving
    // room for the empty token. The number n starts at 0 whatever the first part holds.
    for (int n = 0; words.size() < QueryParser::TokenLimit - 1; ++n)
        words << word(n);
    return words.join(u' ');
}

TEST_P(QueryCompilerHits, TheLongestQueriesRunAndFindWhatTheirShortFormsFind)
{
    // No element contains zz, so the added alternatives find nothing and the added exclusions
    // remove nothing. Each long query must therefore have the hits of its short form. In the
    // second case every odd n gives ~pear, the last word among them, so a query cut short before
    // its end is not the only thing tested.
    const struct
    {
        const char *name;
        QString text;
        QString shortForm;
    } cases[] = {
            {"Alternatives",
             longestQuery(u"apple"_s, [](int n) { return u"~zz%1"_s.arg(n); }),
             u"apple"_s},
            {"AlternativesToTheLast",
             longestQuery(u"zz"_s, [](int n) { return n % 2 ? u"~pear"_s : u"~zz%1"_s.arg(n); }),
             u"pear"_s},
            {"NotTerms",
             longestQuery(u"apple"_s, [](int n) { return u"-zz%1"_s.arg(n); }),
             u"apple"_s},
            {"EveryKindMixed",
             longestQuery(u"plum"_s,
                          [](int n) {
                              // In turn an alternative, an exclusion, a date and a required word.
                              // All elements are newer than 2000 and none holds zz, so the short
                              // form can leave out the exclusion and the date.
                              const QString block[] = {u"~pear"_s,
                                                       u"-zz%1"_s.arg(n),
                                                       u">[1.1.2000]"_s,
                                                       u"+harvest"_s};
                              return block[n % 4];
                          }),
             u"plum ~pear harvest"_s},
    };
    // Each scope builds other conditions for the same words, so the longest query has to run in
    // each of these.
    for (const SearchIn scope : {SearchIn::FullTree,
                                 SearchIn::MemoContent,
                                 SearchIn::ElementTitle,
                                 SearchIn::TextMemos,
                                 SearchIn::EntryForms}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in scope " + std::to_string(int(scope)));
            const CompiledQuery q = QueryCompiler::CompileQuery(c.text, context(scope));
            // Checked before the hits are compared, so that a refused query is reported by its
            // cause and not as a difference in titles.
            ASSERT_EQ(q.failure, QueryParser::Failure::None);
            EXPECT_EQ(sorted(hits(c.text, context(scope))),
                      sorted(hits(c.shortForm, context(scope))));
        }
    }
}

TEST_P(QueryCompilerHits, NotOnlyQueryFiltersInsteadOfListingEverything)
{
    // Only Apple pie recipe has apple in both title and text. Green tea notes, Script and Order
    // form have it in the text alone and are still expected in the full tree.
    EXPECT_EQ(sorted(hits(u"-apple"_s)), sorted(visible() - Titles{u"Apple pie recipe"_s}));
    // Nothing holds "zzz": every element a search may show, and no other.
    EXPECT_EQ(sorted(hits(u"-zzz"_s)), sorted(visible()));
}

TEST_P(QueryCompilerHits, GroupAfterMinusIsANotTermForItsText)
{
    // Behind a minus the braces are plain text: the memo "Braces", which holds {K:abc} literally,
    // is the one left out. In this scope only elements with a plain text can be hits, hence
    // withRaw.
    EXPECT_EQ(sorted(hits(u"-{K:abc}"_s, context(SearchIn::MemoContent))),
              sorted((withRaw & visible()) - Titles{u"Braces"_s}));
    // Without the minus it is a keyword group again. No such keyword exists, so nothing is found,
    // not even the memo with the literal text.
    EXPECT_EQ(sorted(hits(u"{K:abc}"_s)), QStringList());
}

TEST_P(QueryCompilerHits, ArchiveTextOnlyOnTheServer)
{
    // On a file database {T:contract} alone would find Contract. Together with the archive group
    // it must find nothing there, so the group may not simply be dropped.
    const Titles expected = isSQL() ? Titles{u"Contract"_s} : Titles{};
    EXPECT_EQ(sorted(hits(u"{O:agreement}"_s)), sorted(expected));
    EXPECT_EQ(sorted(hits(u"{T:contract} {O:agreement}"_s)), sorted(expected));
}

TEST_P(QueryCompilerHits, ServerListsOnlyWhatTheReaderMayRead)
{
    // The fixture writes rights rows only on a server, so on a file database all three memos are
    // hits.
    const Titles expected = isSQL() ? Titles{u"Group plum"_s}
                                    : Titles{u"Private plum"_s,
                                             u"Group plum"_s,
                                             u"Unreadable plum"_s};
    EXPECT_EQ(sorted(hits(u"plum"_s)), sorted(expected));
    SearchContext groupless = context();
    // Without the group, Group plum is left with the stranger's right only and disappears on a
    // server, while a file database shows the same hits as before.
    groupless.Reader.groupIds.clear();
    const Titles withoutGroup = isSQL() ? Titles{} : expected;
    EXPECT_EQ(sorted(hits(u"plum"_s, groupless)), sorted(withoutGroup));
}

TEST_P(QueryCompilerHits, ScopesNarrowTheHits)
{
    // Types 10, 15 and 21 are the text, calculation and code memos. An entry form is a text memo
    // whose text has the ¿ form, here only Order form. In the scope of entry forms -apple drops
    // that form but keeps the other text memos, even Green tea notes with apple in its text.
    const struct
    {
        const char *name;
        SearchIn scope;
        QString node;
        QString text;
        Titles hits;
    } cases[] = {
            {"FolderAndItsSubfolders",
             SearchIn::CurrentElement,
             u"Projects"_s,
             u"apple"_s,
             {u"Apple pie recipe"_s, u"Green tea notes"_s, u"Script"_s}},
            {"FolderWithoutTermsListsItsContents",
             SearchIn::CurrentElement,
             u"Archive 2019"_s,
             u"{K:Dringend}"_s,
             {u"Old invoice"_s}},
            {"MemoAlone", SearchIn::CurrentElement, u"Script"_s, u"apple"_s, {u"Script"_s}},
            {"MemoWithoutTheWord", SearchIn::CurrentElement, u"Script"_s, u"pear"_s, {}},
            {"ParentCycleEnds",
             SearchIn::CurrentElement,
             u"Cycle A"_s,
             u"-zzz"_s,
             {u"Cycle A"_s, u"Cycle B"_s, u"Loop memo"_s}},
            {"TitleOnly", SearchIn::ElementTitle, {}, u"recipe"_s, {u"Apple pie recipe"_s}},
            {"ContentOnly", SearchIn::MemoContent, {}, u"recipe"_s, {}},
            {"ContentOnlyFindsContent",
             SearchIn::MemoContent,
             {},
             u"cinnamon"_s,
             {u"Apple pie recipe"_s}},
            {"CodeMemos", SearchIn::CodeMemos, {}, u"apple"_s, {u"Script"_s}},
            {"CodeMemosWithoutTerms", SearchIn::CodeMemos, {}, u"{K:Dringend}"_s, {}},
            {"CalculationMemos", SearchIn::CalculationMemos, {}, u"pear"_s, {u"Budget"_s}},
            {"TextMemos",
             SearchIn::TextMemos,
             {},
             u"apple"_s,
             {u"Apple pie recipe"_s, u"Green tea notes"_s, u"Order form"_s}},
            {"EntryForms", SearchIn::EntryForms, {}, u"apple"_s, {u"Order form"_s}},
            {"EntryFormFieldText", SearchIn::EntryForms, {}, u"jane"_s, {u"Order form"_s}},
            {"EntryFormsNotWordSparesOtherMemos",
             SearchIn::EntryForms,
             {},
             u"-apple"_s,
             visibleOfType(10) - Titles{u"Order form"_s}},
            {"EntryFormsWithoutTermsListTextMemos",
             SearchIn::EntryForms,
             {},
             u"{K:Dringend}"_s,
             {u"Old invoice"_s, u"Call back"_s}},
            {"TitleWithoutTermsHasNoCondition",
             SearchIn::ElementTitle,
             {},
             u"{K:Dringend}"_s,
             {u"Old invoice"_s, u"Call back"_s}},
    };
    // With Projects selected, apple also finds Script in the subfolder Archive 2019, but not Order
    // form beside the folder. On Cycle A the walk has to end although each of the two folders lies
    // below the other.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(hits(c.text, context(c.scope, c.node))), sorted(c.hits));
    }
}

TEST_P(QueryCompilerHits, UnknownGroupsAloneFilterOnNothingAndFindNothing)
{
    // Runs through the scopes because some of them list elements even without a word; an unknown
    // group must not turn into such a list. The selected folder gives CurrentElement something to
    // search.
    for (const SearchIn scope : {SearchIn::FullTree,
                                 SearchIn::CurrentElement,
                                 SearchIn::ElementTitle,
                                 SearchIn::MemoContent,
                                 SearchIn::CodeMemos,
                                 SearchIn::CalculationMemos,
                                 SearchIn::TextMemos,
                                 SearchIn::EntryForms}) {
        for (const QString &text : {u"{X:a}"_s, u"{X:a} {Y:b}"_s}) {
            SCOPED_TRACE(text.toStdString() + " in scope " + std::to_string(int(scope)));
            const CompiledQuery q = QueryCompiler::CompileQuery(text,
                                                                context(scope, u"Archive 2019"_s));
            // Empty but without a failure: the text is well formed, there is just nothing to
            // filter on. The history text is kept even so.
            EXPECT_TRUE(q.isEmpty());
            EXPECT_EQ(q.failure, QueryParser::Failure::None);
            EXPECT_EQ(q.HistoryText, text) << "it was searched all the same";
        }
    }
    // Beside a word the unknown group is left out as before.
    EXPECT_EQ(sorted(hits(u"{X:a} pie"_s)), sorted(hits(u"pie"_s)));
}

TEST_P(QueryCompilerHits, CurrentElementOnTheRootIsTheFullTree)
{
    // One query of each sort: a word, an exclusion, a keyword and a creation date. Each must give
    // the same hits with the root selected as over the whole tree.
    for (const QString &text : {u"apple"_s, u"-zzz"_s, u"{K:Dringend}"_s, u"<[1.1.2020]"_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(sorted(hits(text, context(SearchIn::CurrentElement, u"Memos"_s))),
                  sorted(hits(text, context(SearchIn::FullTree))));
    }
}

TEST_P(QueryCompilerHits, GroupingByDateAddsTheDayOfEachHit)
{
    // Only Old invoice contains "paid", and its two days differ, so a mix-up of creation and last
    // change would show.
    const struct
    {
        HitGrouping grouping;
        QDate day;
    } cases[] = {{HitGrouping::ByDateCreated, QDate(2019, 6, 1)},
                 {HitGrouping::ByDateModified, QDate(2020, 1, 1)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.grouping));
        SearchContext grouped = context();
        grouped.Grouping = c.grouping;
        const CompiledQuery q = QueryCompiler::CompileQuery(u"paid"_s, grouped);
        platform::ado::Recordset rs = q.Execute(conn());
        // An ASSERT, because the values below can only be read while the recordset stands on a
        // row.
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.Value(2).toString(), u"Old invoice"_s);
        // The day follows the title as a fourth column; comparing dates ignores a time of day.
        EXPECT_EQ(rs.Value(3).toDate(), c.day);
    }
    // The context's default grouping adds no day, so the result keeps its three columns.
    const CompiledQuery byType = QueryCompiler::CompileQuery(u"paid"_s, context());
    EXPECT_EQ(byType.Execute(conn()).FieldCount(), 3);
}

TEST_P(QueryCompilerHits, FaultyTextRunsNothing)
{
    // An empty text, a phrase without its closing quote and a group without its closing brace.
    // None may leave a statement or parameters behind.
    for (const QString &text : {u""_s, u"\"abc"_s, u"{K:abc"_s}) {
        SCOPED_TRACE(text.toStdString());
        const CompiledQuery q = QueryCompiler::CompileQuery(text, context());
        EXPECT_TRUE(q.isEmpty());
        EXPECT_TRUE(q.Parameters.empty());
    }
    SearchContext foreign = context();
    // A table name cannot be bound as a parameter and becomes part of the statement, so a name
    // that is not a memo table must give an empty query.
    foreign.MemoTable = u"Memos; DROP TABLE Memos"_s;
    EXPECT_TRUE(QueryCompiler::CompileQuery(u"apple"_s, foreign).isEmpty());
}

TEST_P(QueryCompilerHits, SessionContextReadsTheUsersGroupsOnAServer)
{
    // The session only points to the fixture's connection, which outlives it.
    MemoSession session;
    session.DB = &conn();
    session.MemoTable = table();
    session.IsSQLDB = isSQL();
    session.UserID = Reader;
    session.SuchOption = qint16(SearchIn::MemoContent);
    if (isSQL()) {
        // The IDs are those of the rights rows from SetUp, so the membership entered here is what
        // makes Group plum readable through the session's context.
        run(u"INSERT INTO Benutzer (ID,WinUsr,Fullname) VALUES (?,?,?)"_s,
            {Reader, u"reader"_s, u"Jane Müller"_s});
        run(u"INSERT INTO Gruppen (ID,Bez) VALUES (?,?)"_s, {ReadersGroup, u"Büro"_s});
        run(u"INSERT INTO Benutzer_Gruppen (UserID,GrpID) VALUES (?,?)"_s, {Reader, ReadersGroup});
    }
    // On a server the groups come from the membership table; a file database gives none, and its
    // hits do not depend on them.
    const SearchContext c = SearchContextFor(session);
    EXPECT_EQ(c.Scope, int(SearchIn::MemoContent));
    EXPECT_EQ(c.Reader.userId, Reader);
    EXPECT_EQ(c.Reader.groupIds, isSQL() ? QStringList{ReadersGroup} : QStringList{});
    const Titles plums = isSQL() ? Titles{u"Group plum"_s}
                                 : Titles{u"Private plum"_s, u"Group plum"_s, u"Unreadable plum"_s};
    EXPECT_EQ(sorted(hits(u"plum"_s, c)), sorted(plums));
}

// Runs each test above once per kind of database; isSQL() tells them apart where the expectations
// differ.
QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(QueryCompilerHits);

} // namespace
