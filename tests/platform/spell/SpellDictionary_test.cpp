// The spelling dictionaries: which one a locale gets, what counts as spelled right, and the
// suggestions, in UTF-8 and in Latin-1 dictionaries, and the one kept for a program run.
#include <platform/spell/SpellDictionary.h>
#include <platform/spell/SpellDictionaryKeeper.h>

#include <support/SpellFiles.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using qx::platform::spell::SpellDictionary;

namespace {

// Gives each test a folder with a small English dictionary in UTF-8 and a German one in Latin-1,
// so expected results rest on these few words and not on what the machine has installed.
class SpellDictionaries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qx::test::writeDictionary(dir.path(), u"en_US"_s, "UTF-8", {u"house"_s, u"the"_s});
        qx::test::writeDictionary(dir.path(),
                                  u"de_DE"_s,
                                  "ISO8859-1",
                                  {u"Haus"_s, u"Straße"_s, u"grün"_s});
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SpellDictionaries, TheLocaleChoosesItsLanguageAndFallsBackToEnglish)
{
    const struct
    {
        const char *name;
        QString locale;
        const char *file;
        // False only where English stands in for a language without a dictionary: C takes
        // en_US.dic and still counts as served, fr_FR takes the same file and does not.
        bool ofTheLocale;
    } cases[] = {
            {"exactly the locale", u"de_DE"_s, "de_DE.dic", true},
            {"another country of the language", u"de_AT"_s, "de_DE.dic", true},
            {"English for the plain locale", u"C"_s, "en_US.dic", true},
            {"English when the language has none", u"fr_FR"_s, "en_US.dic", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SpellDictionary dictionary(c.locale, {dir.path()});
        ASSERT_TRUE(dictionary.isOpen());
        EXPECT_TRUE(dictionary.file().endsWith(QString::fromLatin1(c.file)));
        EXPECT_EQ(dictionary.isOfTheLocale(), c.ofTheLocale);
    }
}

TEST_F(SpellDictionaries, AFolderWithoutDictionariesOpensNone)
{
    QTemporaryDir empty;
    const SpellDictionary dictionary(u"de_DE"_s, {empty.path(), dir.path() + u"/missing"_s});
    EXPECT_FALSE(dictionary.isOpen());
    // Without an open dictionary a word counts as wrong and has no suggestions; isOpen() tells
    // this apart from a real misspelling.
    EXPECT_FALSE(dictionary.isSpelledRight(u"Haus"_s));
    EXPECT_TRUE(dictionary.suggestions(u"Hause"_s).isEmpty());
}

TEST_F(SpellDictionaries, WordsInCapitalsPunctuationAndUmlautsAreJudgedAsWords)
{
    const SpellDictionary german(u"de_DE"_s, {dir.path()});
    // Marks around a word do not count: „Haus. is judged as Haus, and 2026, or -- leave no word to
    // fault. A word in capitals passes even when misspelt, so HAIS is right while Hais is wrong.
    // Latin-1 has no ſ, and a word with a character the dictionary cannot hold is wrong.
    const struct
    {
        const char *name;
        QString word;
        bool right;
    } cases[] = {
            {"a known word", u"Haus"_s, true},
            {"sharp s in a Latin-1 dictionary", u"Straße"_s, true},
            {"a trailing stop and a leading quote", u"\u201EHaus."_s, true},
            {"a misspelt word", u"Hais"_s, false},
            {"a misspelt word in capitals", u"HAIS"_s, true},
            {"digits only", u"2026,"_s, true},
            {"marks only", u"--"_s, true},
            {"a letter outside the dictionary's characters", u"Hauſ"_s, false},
            {"a run of letters longer than any word", QString(500, u'a'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(german.isSpelledRight(c.word), c.right);
    }
}

TEST_F(SpellDictionaries, SuggestionsComeBackInTheDictionarysLetters)
{
    const SpellDictionary german(u"de_DE"_s, {dir.path()});
    EXPECT_TRUE(german.suggestions(u"Strase"_s).contains(u"Straße"_s));
    // The stop is not part of the word, so grun. still finds its suggestion, and the Latin-1
    // answer comes back as proper Unicode.
    EXPECT_TRUE(german.suggestions(u"grun."_s).contains(u"grün"_s));
    const SpellDictionary english(u"en_US"_s, {dir.path()});
    ASSERT_FALSE(english.suggestions(u"teh"_s).isEmpty());
    EXPECT_EQ(english.suggestions(u"teh"_s).first(), u"the"_s);
    EXPECT_TRUE(english.suggestions(QString(500, u'x')).isEmpty());
}

// The keeper hands every check of a program run the dictionary it opened for the first, and
// opens anew only when the dictionaries it would choose from changed.
TEST_F(SpellDictionaries, TheKeptDictionaryServesEveryCheckUntilItsFoldersChange)
{
    qx::platform::spell::SpellDictionaryKeeper keeper;
    SpellDictionary::SetFolders({dir.path()});
    // The address is kept to compare: getting the same object again is the sign that it was not
    // opened anew.
    const SpellDictionary *first = &keeper.dictionary(u"de_DE"_s);
    ASSERT_TRUE(first->isOpen());
    EXPECT_EQ(&keeper.dictionary(u"de_DE"_s), first) << "opened again";
    EXPECT_TRUE(keeper.dictionary(u"de_DE"_s).isSpelledRight(u"Straße"_s));

    // Asking for another locale must not leave the wrong dictionary behind, so each answer is
    // checked by its file, there and back.
    EXPECT_TRUE(keeper.dictionary(u"en_US"_s).file().endsWith(u"en_US.dic"_s));
    EXPECT_TRUE(keeper.dictionary(u"de_DE"_s).file().endsWith(u"de_DE.dic"_s));

    QTemporaryDir other;
    // Same locale, other word: Wiese right and Straße wrong can only come from the new folder.
    qx::test::writeDictionary(other.path(), u"de_DE"_s, "UTF-8", {u"Wiese"_s});
    SpellDictionary::SetFolders({other.path()});
    EXPECT_TRUE(keeper.dictionary(u"de_DE"_s).isSpelledRight(u"Wiese"_s));
    EXPECT_FALSE(keeper.dictionary(u"de_DE"_s).isSpelledRight(u"Straße"_s));
    // The folders are a static setting that outlives this test, while the folder it names is
    // deleted at the end, so the setting is cleared.
    SpellDictionary::SetFolders({});
}

TEST_F(SpellDictionaries, AMissingDictionaryIsLookedForAgainByTheNextCheck)
{
    qx::platform::spell::SpellDictionaryKeeper keeper;
    QTemporaryDir later;
    SpellDictionary::SetFolders({later.path()});
    // A failed lookup is not kept as the answer: the same keeper finds the dictionary once it is
    // written, without a new SetFolders call.
    EXPECT_FALSE(keeper.dictionary(u"de_DE"_s).isOpen());
    qx::test::writeDictionary(later.path(), u"de_DE"_s, "UTF-8", {u"Wiese"_s});
    EXPECT_TRUE(keeper.dictionary(u"de_DE"_s).isOpen());
    SpellDictionary::SetFolders({});
}
