// The search box's history: most recent first, each text once, twenty at most.
#include <features/search/SearchHistory.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::SearchHistory::AddToSearchHistory;
using qx::SearchHistory::FromSettingText;
using qx::SearchHistory::SettingText;

namespace {

TEST(SearchHistory, NewestFirstEachTextOnceAtMostTwenty)
{
    // Counting down from 20 puts "query 20" at index 0 and "query 1" at index 19, so the list is
    // newest first and already full.
    QStringList twenty;
    for (int i = 20; i >= 1; --i)
        twenty << u"query %1"_s.arg(i);
    // The first nineteen entries leave out "query 1", the oldest one, and the prepend below brings
    // the list back to twenty with "query 21" on top.
    QStringList pushed = twenty.mid(0, 19);
    pushed.prepend(u"query 21"_s);
    QStringList repeated = twenty;
    // "query 7" stands at index 13. The move shifts the thirteen newer entries down by one and
    // keeps the length at twenty, so a repeated text must not cost the oldest entry its place.
    repeated.move(repeated.indexOf(u"query 7"_s), 0);

    const struct
    {
        const char *name;
        QStringList before;
        QString text;
        QStringList after;
    } cases[] = {
            {"IntoEmpty", {}, u"apple"_s, {u"apple"_s}},
            {"SameTextMovesToTheTop",
             {u"pear"_s, u"apple"_s, u"plum"_s},
             u"apple"_s,
             {u"apple"_s, u"pear"_s, u"plum"_s}},
            {"CaseMakesAnotherText", {u"Apple"_s}, u"apple"_s, {u"apple"_s, u"Apple"_s}},
            {"EveryDuplicateGoes", {u"a"_s, u"b"_s, u"a"_s}, u"a"_s, {u"a"_s, u"b"_s}},
            {"TwentyFirstPushesTheOldestOut", twenty, u"query 21"_s, pushed},
            {"RepeatedTextKeepsTwenty", twenty, u"query 7"_s, repeated},
            {"NullTextChangesNothing", {u"a"_s}, QString(), {u"a"_s}},
            {"EmptyTextIsAText", {u"a"_s}, u""_s, {u""_s, u"a"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AddToSearchHistory(c.before, c.text), c.after);
    }
}

TEST(SearchHistory, EveryListComesBackFromItsSetting)
{
    // The entries are chosen to break a plain join and split: some hold the joining mark "¿"
    // themselves, and some look like the bracketed form that the setting can also take.
    const struct
    {
        const char *name;
        QStringList entries;
    } cases[] = {
            {"Nothing", {}},
            {"Words", {u"apple"_s, u"pear ~plum"_s}},
            {"InvertedQuestionMark", {u"¿Qué tal?"_s, u"apple"_s}},
            {"MarksOnly", {u"¿"_s, u"¿¿"_s}},
            {"EmptyText", {u""_s}},
            {"EmptyTextFirst", {u""_s, u"a"_s}},
            {"LooksLikeTheNewForm", {u"[\"a\"]"_s, u"¿[\"b\"]"_s}},
            {"QuotesAndBackslashes", {u"\"a b\" c:\\temp"_s, u"{K:x}"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison goes through both functions, so these cases hold whatever form the
        // setting text has in between. The exact form is fixed only by the next test.
        EXPECT_EQ(FromSettingText(SettingText(c.entries)), c.entries);
    }
}

TEST(SearchHistory, ListsWithoutTheMarkAreKeptJoinedAsBeforeAndOldSettingsStillRead)
{
    // Entries without "¿" have to be written as a plain join. Another form here would change how
    // ordinary lists are stored.
    EXPECT_EQ(SettingText({u"apple"_s, u"pear"_s}), u"apple¿pear"_s);
    // A leading "¿" alone does not make the text an array. "¿[1,2]" holds numbers instead of
    // strings, so it is split at the mark like any joined text, and the piece before the mark
    // becomes an entry of its own.
    const struct
    {
        const char *name;
        QString setting;
        QStringList entries;
    } cases[] = {
            {"Empty", u""_s, {}},
            {"One", u"apple"_s, {u"apple"_s}},
            {"Joined", u"apple¿pear ~plum"_s, {u"apple"_s, u"pear ~plum"_s}},
            {"LeadingMarkWithoutArray", u"¿apple"_s, {u""_s, u"apple"_s}},
            {"ArrayOfNumbersIsNoList", u"¿[1,2]"_s, {u""_s, u"[1,2]"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromSettingText(c.setting), c.entries);
    }
}

} // namespace
