// The thesaurus class: the entries it lists for a word, in the thesaurus's order, and its
// reports when there is no thesaurus.
#include "ThesaurusFolder.h"

#include <features/templates/clsThesaurus.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { AnswerOk = 1 };

using ThesaurusClass = test::ThesaurusFolder;

} // namespace

TEST(clsThesaurusEntries, TheNoteStandsBeforeAndAfterTheWord)
{
    // The note is split at "|": the first part goes before the word and the second after it, each
    // in parentheses. An empty part leaves no parentheses, as in "|ugs.", and a third part is
    // dropped.
    const struct
    {
        QString word;
        QString note;
        QString entry;
    } cases[] = {
            {u"Heim"_s, {}, u"Heim"_s},
            {u"home"_s, u"noun"_s, u"(noun) home"_s},
            {u"building"_s, u"noun|generic term"_s, u"(noun) building (generic term)"_s},
            {u"Bude"_s, u"|ugs."_s, u"Bude (ugs.)"_s},
            {u"Bau"_s, u"a|b|c"_s, u"(a) Bau (b)"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        EXPECT_EQ(clsThesaurus::FormatEntry(c.word, c.note), c.entry);
    }
}

TEST_F(ThesaurusClass, ACapitalisedWordGetsCapitalisedHitsEachOnceWithoutItself)
{
    clsThesaurus thesaurus;
    // Eight words stand under the key. "Haus" and "HAUS" are the word itself, "bude" becomes a
    // second "Bude", and "Gebäude" comes again in the second meaning, so four are left, in the
    // order of the file.
    ASSERT_TRUE(thesaurus.SuchSyn(u"Haus"_s));
    // "Bude" and "bude" become the same capitalised entry; the word itself goes in any case.
    EXPECT_EQ(thesaurus.Ergebnis(),
              (QStringList{u"Gebäude (Oberbegriff)"_s,
                           u"Bude (ugs.)"_s,
                           u"(eingeschossiges) Heim"_s,
                           u"Dynastie"_s}));
    // A word in lower case leaves the hits as they are written, so "Bude" and "bude" both stay and
    // the list has five entries. The second search replaces the first one's result.
    ASSERT_TRUE(thesaurus.SuchSyn(u"haus"_s));
    EXPECT_EQ(thesaurus.Ergebnis(),
              (QStringList{u"Gebäude (Oberbegriff)"_s,
                           u"Bude (ugs.)"_s,
                           u"bude (ugs.)"_s,
                           u"(eingeschossiges) Heim"_s,
                           u"Dynastie"_s}));
    // An unknown word fails without a message, unlike a missing thesaurus.
    EXPECT_FALSE(thesaurus.SuchSyn(u"Unbekannt"_s));
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(ThesaurusClass, WithoutAThesaurusItReportsOnceAndEveryLookUpFails)
{
    // Replaces the folder from SetUp with one that does not exist, before the class is created.
    platform::thesaurus::Thesaurus::SetFolders({dir.path() + u"/gone"_s});
    // One answer for each of the two message boxes expected below.
    answers.answer(AnswerOk).answer(AnswerOk);
    clsThesaurus thesaurus;
    EXPECT_FALSE(thesaurus.SuchSyn(u"Haus"_s));
    // Fatal on purpose: the lines below read both entries by index.
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_TRUE(answers.shown().at(0).prompt.contains(u"The Thesaurus Library was not found."_s));
    EXPECT_TRUE(answers.shown().at(1).title.contains(u"Synonym Search"_s)
                || answers.shown().at(1).prompt.contains(u"Synonym Search"_s));
}
