// The search box's history: most recent first, each text once, twenty at most.
#include <features/search/SearchHistory.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::SearchHistory::AddToSearchHistory;

namespace {

TEST(SearchHistory, NewestFirstEachTextOnceAtMostTwenty)
{
    QStringList twenty;
    for (int i = 20; i >= 1; --i)
        twenty << u"query %1"_s.arg(i);
    QStringList pushed = twenty.mid(0, 19);
    pushed.prepend(u"query 21"_s);
    QStringList repeated = twenty;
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

} // namespace
