#include <platform/ado/UnicodeLike.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::ado::unicodeLike;

TEST(UnicodeLike, MatchesWildcardsIgnoringCaseOfEveryLetter)
{
    const struct
    {
        QString pattern, text;
        bool match;
    } cases[] = {
            {u"%müller%"_s, u"Herr MÜLLER aus Köln"_s, true},
            {u"ÉTÉ"_s, u"été"_s, true},
            {u"a_c"_s, u"aßc"_s, true},
            {u"a_c"_s, u"abbc"_s, false},
            {u"%"_s, u""_s, true},
            {u"_"_s, u""_s, false},
            {u"%a%b%"_s, u"xxAyyBzz"_s, true},
            {u"%a%b"_s, u"xxAyyBzz"_s, false},
            {u"Straße"_s, u"STRASSE"_s, false}, // simple folding: ß is no "ss"
            {u"abc"_s, u"abcd"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.pattern + u" ~ "_s + c.text).toStdString());
        EXPECT_EQ(unicodeLike(c.pattern, c.text), c.match);
    }
}

TEST(UnicodeLike, EscapedWildcardsMatchThemselves)
{
    EXPECT_TRUE(unicodeLike(u"100\\%"_s, u"100%"_s, U'\\'));
    EXPECT_FALSE(unicodeLike(u"100\\%"_s, u"1000"_s, U'\\'));
    EXPECT_TRUE(unicodeLike(u"a\\_b"_s, u"A_B"_s, U'\\'));
    EXPECT_FALSE(unicodeLike(u"a\\_b"_s, u"axb"_s, U'\\'));
}
