/*
 * Checks thesaurus look-ups against small files written into temporary folders; only the last test
 * depends on what is installed. The fixture writes an English and a German thesaurus before each
 * of its tests, a Thesaurus is opened on a folder, and the whole answer for a word is compared,
 * order and notes included. The splitting of a single entry into word and note is also tested
 * directly through parseEntry, whose note format is the one the look-ups return.
 */
#include <platform/thesaurus/Thesaurus.h>

#include <support/ThesaurusFiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using qx::platform::thesaurus::Synonym;
using qx::platform::thesaurus::Thesaurus;
using qx::test::writeThesaurus;

namespace {

class ThesaurusFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that could not be made.
        ASSERT_TRUE(dir.isValid());
        // Each string is one meaning: the part of speech, then the entries, separated by bars. The
        // verb meaning lists house itself, and the look-up is expected to keep it.
        writeThesaurus(dir.path(),
                       u"th_en_US_v2"_s,
                       "UTF-8",
                       {{u"house"_s,
                         {u"(noun)|dwelling (generic term)|home|abode"_s,
                          u"(verb)|house|lodge"_s}},
                        {u"quick"_s, {u"(adj)|fast|rapid"_s}}});
        writeThesaurus(dir.path(),
                       u"th_de_DE_v2"_s,
                       "UTF-8",
                       {{u"haus"_s,
                         {u"-|Haus (Hauptform)|Eigenheim|Bude (ugs.)|(eingeschossiges) Haus"_s}},
                        {u"größe"_s, {u"-|Ausmaß|Umfang"_s}}});
    }

    // Made anew for each test and deleted with its files when the fixture goes.
    QTemporaryDir dir;
};

} // namespace

TEST_F(ThesaurusFiles, LooksTheWordUpInEveryLanguageWithItsNotes)
{
    const Thesaurus thesaurus({dir.path()});
    ASSERT_TRUE(thesaurus.isOpen());
    // Fatal, because first() below needs a list that is not empty.
    ASSERT_EQ(thesaurus.files().size(), 2);
    // English first whatever the system's language here (the tests run in the C locale).
    EXPECT_TRUE(thesaurus.files().first().endsWith(u"th_en_US_v2.idx"_s));

    // The part of speech and an entry's own note are joined by a bar: dwelling (generic term)
    // under (noun) gives noun|generic term, while home gets just noun.
    const QList<Synonym> expected = {{u"dwelling"_s, u"noun|generic term"_s},
                                     {u"home"_s, u"noun"_s},
                                     {u"abode"_s, u"noun"_s},
                                     {u"house"_s, u"verb"_s},
                                     {u"lodge"_s, u"verb"_s}};
    EXPECT_EQ(thesaurus.lookUp(u"house"_s), expected);
    // A capitalised word finds the lower-case entry; leading and trailing blanks do not count.
    EXPECT_EQ(thesaurus.lookUp(u" House "_s), expected);
}

TEST_F(ThesaurusFiles, ReadsNonAsciiWordsAndGermanNotes)
{
    const Thesaurus thesaurus({dir.path()});
    // A part of speech of "-" counts as none, so a trailing note starts with the bar, as in
    // |Hauptform. A parenthesis in front of the word gives a note without a bar. Haus stays in
    // twice.
    const QList<Synonym> haus = {{u"Haus"_s, u"|Hauptform"_s},
                                 {u"Eigenheim"_s, {}},
                                 {u"Bude"_s, u"|ugs."_s},
                                 {u"Haus"_s, u"eingeschossiges"_s}};
    EXPECT_EQ(thesaurus.lookUp(u"Haus"_s), haus);
    const QList<Synonym> groesse = {{u"Ausmaß"_s, {}}, {u"Umfang"_s, {}}};
    EXPECT_EQ(thesaurus.lookUp(u"Größe"_s), groesse);
}

TEST_F(ThesaurusFiles, ReadsAThesaurusInLatin1)
{
    QTemporaryDir latin;
    // In this encoding ß is a single byte that is not valid UTF-8, so the word is found only if
    // the file is decoded by its declared encoding. The name has no _v2 either.
    writeThesaurus(latin.path(),
                   u"th_de_CH"_s,
                   "ISO8859-1",
                   {{u"straße"_s, {u"-|Gasse|Weg (schweizerisch)"_s}}});
    const Thesaurus thesaurus({latin.path()});
    const QList<Synonym> expected = {{u"Gasse"_s, {}}, {u"Weg"_s, u"|schweizerisch"_s}};
    EXPECT_EQ(thesaurus.lookUp(u"Straße"_s), expected);
}

TEST_F(ThesaurusFiles, UnknownWordsAndTextsThatAreNoWordsFindNothing)
{
    const Thesaurus thesaurus({dir.path()});
    // The last word is the beginning of the stored house: a prefix alone is no match.
    for (const QString &word : {u"xyzzy"_s, QString(), u"   "_s, QString(300, u'a'), u"hous"_s}) {
        SCOPED_TRACE(word.left(20).toStdString());
        EXPECT_TRUE(thesaurus.lookUp(word).isEmpty());
    }
}

TEST(Thesaurus, WithoutFilesItIsNotOpenAndFindsNothing)
{
    QTemporaryDir empty;
    // A data file without its index, and a folder that does not exist.
    QFile orphan(empty.path() + u"/th_fr_FR.dat"_s);
    // Opening for writing creates the file on disk, which is all this case needs.
    ASSERT_TRUE(orphan.open(QIODevice::WriteOnly));
    const Thesaurus thesaurus({empty.path(), empty.path() + u"/gone"_s});
    EXPECT_FALSE(thesaurus.isOpen());
    EXPECT_TRUE(thesaurus.lookUp(u"house"_s).isEmpty());
}

TEST(Thesaurus, SplitsAnEntryIntoWordAndNote)
{
    const struct
    {
        const char16_t *entry;
        const char16_t *partOfSpeech;
        Synonym expected;
    } cases[] = {
            {u"home", u"(noun)", {u"home"_s, u"noun"_s}},
            {u"building (generic term)", u"(noun)", {u"building"_s, u"noun|generic term"_s}},
            {u"Bude (ugs.)", u"-", {u"Bude"_s, u"|ugs."_s}},
            {u"(eingeschossiges) Haus", u"-", {u"Haus"_s, u"eingeschossiges"_s}},
            {u"Haus (Hauptform) (Oberbegriff)", u"-", {u"Haus"_s, u"|Hauptform) (Oberbegriff"_s}},
            {u"(Jahreszahl)", u"-", {QString(), u"Jahreszahl"_s}},
            {u"Haus...", u"", {u"Haus..."_s, QString()}},
            {u"anno (...)", u"-", {u"anno"_s, u"|..."_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.entry).toStdString());
        // The note runs from the first opening to the last closing parenthesis, so "Haus
        // (Hauptform) (Oberbegriff)" keeps ") (" inside it. An entry that is all parenthesis
        // leaves an empty word.
        EXPECT_EQ(Thesaurus::parseEntry(QString::fromUtf16(c.entry),
                                        QString::fromUtf16(c.partOfSpeech)),
                  c.expected);
    }
}

TEST(Thesaurus, FindsTheSystemsEnglishAndGermanThesauri)
{
    // Installed with the program's packages; the look-up order is the program's.
    const Thesaurus thesaurus;
    ASSERT_TRUE(thesaurus.isOpen());
    // The installed word lists may differ, so only a non-empty answer is asked for.
    EXPECT_FALSE(thesaurus.lookUp(u"house"_s).isEmpty());
    EXPECT_FALSE(thesaurus.lookUp(u"Haus"_s).isEmpty());
}
